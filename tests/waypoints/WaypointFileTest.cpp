// The waypoint-database file: images written down from the layout
// (WaypointFileBytes.h, made by scripts/gen_waypoint_files.py), bad files,
// batches of files that refer to each other, and saving with failures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "lib/bitmap/Bmp32.h"
#include "lib/foundation/core/ErrorCodes.h"
#include "lib/foundation/files/FileFaults.h"
#include "lib/foundation/files/FileSystem.h"
#include "lib/foundation/display/Progress.h"
#include "lib/waypoints/WaypointFile.h"
#include "lib/waypoints/WaypointFixup.h"
#include "lib/waypoints/WaypointSelfTest.h"
#include "tests/CaseScope.h"
#include "tests/foundation/RuntimeTestFiles.h"
#include "tests/waypoints/WaypointFileBytes.h"
#include "tests/waypoints/WaypointFileSupport.h"

namespace {

// Tests how waypoint databases are read from and written to their file format: fixed images are
// compared byte for byte, broken and cut images must be refused, files loaded in one batch must
// resolve references to each other, and saves must cope with write and file-step failures. Most
// tests load or save through the LoadImage and SaveImage helpers. Batch tests call BeginLoad, then
// OpenDatabaseFrom for each file, then EndLoad; references across files wait as fix-ups until
// EndLoad. kIdAt and kModifiedAt are the image offsets of the 16-byte database identifier and the
// modified time, which tests patch into expected images.
constexpr size_t kIdAt = 24, kModifiedAt = 44;

// Each test gets a fresh manager with the language set to English; TearDown frees whatever manager
// the field points to, so a test that frees it must put a new one back.
class WaypointFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(kLangEnglish);
    manager = NewManager();
  }
  void TearDown() override { td::Free(manager); }

  CWaypointManager* manager = nullptr;
  // 0xDEAD is a sentinel: a test that expects success can tell the call really wrote 0 rather than
  // leaving the value alone.
  uint32_t error = 0xDEAD;
};

TEST_F(WaypointFileTest, AnEmptyDatabaseSavesAsItsSixtyFourBytes) {
  CStr name("Test");
  // The identifier is fresh for every database, so only the bytes at kIdAt differ from the 64-byte
  // empty image.
  CWaypointDatabase* db = manager->CreateDatabase(&name, 0x01020304, 1);
  TBytes saved = SaveImage(db, &error);
  ASSERT_EQ(error, 0u);
  TBytes expected = Bytes(kEmptyTest);
  // Copies the fresh identifier into the expected image so the whole-image comparison can pass.
  std::memcpy(expected.data() + kIdAt, db->GetId(), 16);
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(saved.size(), 64u);
}

// Loads the hand-made image and checks every field the file holds, for the database, its one type,
// waypoints, group and route.
TEST_F(WaypointFileTest, TheHandMadeFileReadsBackEveryValue) {
  CWaypointDatabase* db = LoadImage(manager, Bytes(kHandMade), &error);
  ASSERT_NE(db, nullptr) << std::hex << error;
  EXPECT_EQ(std::memcmp(db->GetId(), IdOf(0x11).bytes, 16), 0);
  EXPECT_EQ(db->GetContentVersion(), 0x01020304u);
  EXPECT_EQ(db->GetModifiedTime(), 1000u);
  EXPECT_STREQ(db->GetName().c_str(), "Hand");
  EXPECT_FALSE(db->IsLocked());
  EXPECT_FALSE(db->IsModified());

  CWaypointType* type = db->GetType(0);
  EXPECT_EQ(type->GetCreatedSeconds(), 10u);
  EXPECT_EQ(type->GetModifiedSeconds(), 11u);
  EXPECT_EQ(type->GetDayColor(), 0x80000000u);
  EXPECT_EQ(type->GetCommentDayColor(), 0xFF123456u);
  EXPECT_EQ(type->GetFontStyle(), 1u);
  EXPECT_EQ(type->GetCommentFontStyle(), 2u);
  EXPECT_EQ(type->GetFontSize(), 12);
  EXPECT_EQ(type->GetCommentFontSize(), 9);
  EXPECT_TRUE(type->GetShowOverlay());
  ASSERT_NE(type->GetPlainIcon(), nullptr);
  EXPECT_EQ(type->GetPlainIcon()->Row(1)[1], 0x000A0B0Cu);
  EXPECT_EQ(type->GetPlainIcon()->Row(0)[0], 0xFF010203u);
  EXPECT_EQ(type->GetOverlay()->Row(0)[0], 0x7F0D0E0Fu);
  EXPECT_STREQ(type->GetName()->c_str(), "Tp");

  // Identifier order: W2 (0x31), W3 (0x32), Full (0x33).
  ASSERT_EQ(db->GetWaypointCount(), 3);
  CWaypoint* plain = db->GetWaypoint(0);
  CWaypoint* untyped = db->GetWaypoint(1);
  CWaypoint* full = db->GetWaypoint(2);
  EXPECT_STREQ(full->GetName()->c_str(), "Full");
  EXPECT_EQ(full->GetPosition()->lat, 0.5);
  EXPECT_EQ(full->GetPosition()->lon, -0.25);
  EXPECT_EQ(full->GetPosition()->h, 12.5);
  EXPECT_STREQ(full->GetComment()->c_str(), "c");
  EXPECT_EQ(full->GetLabelPlacement(), 2);
  EXPECT_EQ(full->GetFloatAttribute1(), 1.5f);
  EXPECT_EQ(full->GetFloatAttribute2(), 0.0f);
  EXPECT_EQ(full->GetRadius(), 50.0f);
  EXPECT_EQ(full->GetIntAttribute(), 7u);
  EXPECT_STREQ(full->GetDescription()->c_str(), "desc");
  // A waypoint whose file type is the database's own type resolves to that same object.
  EXPECT_EQ(full->GetType(), type);
  ASSERT_EQ(full->GetLinkCount(), 2);
  EXPECT_STREQ(full->GetLink(1)->GetText2()->c_str(), "d");
  EXPECT_EQ(full->GetChosenLink1(), full->GetLink(1));
  EXPECT_EQ(full->GetChosenLink2(), full->GetLink(0));

  EXPECT_STREQ(plain->GetName()->c_str(), "W2");
  EXPECT_EQ(plain->GetLabelPlacement(), 5);
  EXPECT_EQ(plain->GetFloatAttribute2(), -1.0f);
  // Waypoints without a type of their own fall back to the manager's default type.
  EXPECT_EQ(plain->GetType(), manager->GetDefaultType());
  EXPECT_EQ(plain->GetLinkCount(), 0);
  EXPECT_EQ(untyped->GetType(), manager->GetDefaultType());

  CWaypointGroup* group = db->GetGroup(0);
  ASSERT_EQ(group->GetCount(), 3);
  EXPECT_EQ(group->GetWaypoint(0), plain);
  EXPECT_EQ(group->GetWaypoint(2), full);
  EXPECT_EQ(full->GetGroupCount(), 1);
  EXPECT_EQ(untyped->GetGroupCount(), 1);
  // All three waypoints belong to the file's group, so the default group gets none of them.
  EXPECT_EQ(manager->GetDefaultGroup()->GetCount(), 0);

  CWaypointRoute* route = db->GetRoute(0);
  ASSERT_EQ(route->GetPointCount(), 3);
  EXPECT_EQ(route->GetPoint(1)->GetWaypoint(), plain);
  EXPECT_EQ(route->GetPoint(1)->GetPosition()->lat, plain->GetPosition()->lat);
  EXPECT_EQ(route->GetPoint(2)->GetAltitude(), 100.0);
  EXPECT_EQ(route->GetPoint(2)->GetRadius(), 3.0f);
  EXPECT_EQ(route->GetPoint(0)->GetDistance(), 0.0);
  // Distances add up along the route: point 2's value is exactly twice point 1's, so both legs are
  // the same length, and point 0 starts at 0.
  EXPECT_NEAR(route->GetPoint(1)->GetDistance(), 111132.0948, 1e-3);
  EXPECT_NEAR(route->GetPoint(2)->GetDistance(), 222264.1896, 1e-3);
}

// Loading and saving again must give kHandMadeSaved, which the test keeps separate from the
// kHandMade input image.
TEST_F(WaypointFileTest, TheHandMadeFileSavedAgainGivesTheBytesOfTheLayout) {
  CWaypointDatabase* db = LoadImage(manager, Bytes(kHandMade), &error);
  ASSERT_NE(db, nullptr);
  TBytes saved = SaveImage(db, &error);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(saved, Bytes(kHandMadeSaved));
}

// Version 1 files carry no stored identifiers, so each load makes new ones. Because of that, the
// same file loads twice in one manager, which a version 2 file would not.
TEST_F(WaypointFileTest, AVersion1FileOpensLockedWithFreshIdentifiers) {
  CWaypointDatabase* first = LoadImage(manager, Bytes(kVersion1), &error);
  ASSERT_NE(first, nullptr) << std::hex << error;
  CWaypointDatabase* second = LoadImage(manager, Bytes(kVersion1), &error);
  ASSERT_NE(second, nullptr) << std::hex << error;
  EXPECT_NE(std::memcmp(first->GetId(), second->GetId(), 16), 0);
  EXPECT_NE(std::memcmp(first->GetWaypoint(0)->GetId(), second->GetWaypoint(0)->GetId(), 16), 0);
  EXPECT_TRUE(first->IsLocked());
  EXPECT_FALSE(first->IsReadOnly());
  EXPECT_EQ(first->GetContentVersion(), 0u);
  EXPECT_EQ(first->GetTypeCount(), 0);
  EXPECT_EQ(first->GetGroupCount(), 0);
  ASSERT_EQ(first->GetWaypointCount(), 1);
  CWaypoint* alive = first->GetWaypoint(0);
  EXPECT_STREQ(alive->GetName()->c_str(), "Alive");
  EXPECT_EQ(alive->GetCreatedSeconds(), 108000u);
  EXPECT_STREQ(alive->GetDescription()->c_str(), "Described");
  EXPECT_EQ(alive->GetLinkCount(), 1);
  EXPECT_EQ(alive->GetFloatAttribute2(), -1.0f);
  CWaypointRoute* route = first->GetRoute(0);
  EXPECT_EQ(route->GetCreatedSeconds(), 108000u);
  ASSERT_EQ(route->GetPointCount(), 3);
  // A route point with no waypoint keeps its own latitude, longitude and radius.
  EXPECT_EQ(route->GetPoint(0)->GetWaypoint(), nullptr);
  EXPECT_EQ(route->GetPoint(0)->GetLatitude(), 0.1);
  EXPECT_EQ(route->GetPoint(0)->GetLongitude(), 0.2);
  EXPECT_EQ(route->GetPoint(0)->GetRadius(), 5.0f);
  EXPECT_EQ(route->GetPoint(1)->GetWaypoint(), alive);
  EXPECT_EQ(route->GetPoint(2)->GetLatitude(), 0.5);
  EXPECT_EQ(route->GetPoint(2)->GetRadius(), 7.0f);
}

// One bad-file case: a label shown on failure, a maker for the image, and the error code the load
// must give.
struct SBadFile {
  const char* what;
  std::function<TBytes()> make;
  uint32_t code;
};

// Overwrites bytes of a copy, starting at offset at. The caller must keep at + values.size()
// within the image.
TBytes Patched(TBytes bytes, size_t at, std::initializer_list<uint8_t> values) {
  std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

// The file start of version 1.0.0.0, the given bytes and room for a few
// records, so that the counts pass their size check.
TBytes Version1Start(std::initializer_list<uint8_t> rest) {
  // Sixteen header bytes, the patched bytes, then 64 zero bytes; for example, a 4-byte rest gives
  // an 84-byte image.
  TBytes bytes(16 + rest.size() + 64);
  std::copy_n(kVersion1, 16, bytes.begin());
  return Patched(std::move(bytes), 16, rest);
}

TEST_F(WaypointFileTest, EachBadFileGivesItsCodeAndLeavesTheManagerAsItWas) {
  const TBytes hand = Bytes(kHandMade);
  // As the case labels show, the image starts with an identifier, offset 12 holds the version, and
  // offset 48 holds the waypoint count. Counts that are too large or negative give 0x10015. Counts
  // that claim more data than the file has (the "bomb" cases) fail as a short read, 0x10005.
  const SBadFile cases[] = {
      {"identifier", [&] { return Patched(hand, 0, {'X'}); }, 0x10016},
      {"version 2.0.0.1",
       [&] {
         return Patched(hand, 12, {1, 0, 0, 2});
       },
       0x10018},
      {"version 1.0.0.1",
       [&] {
         return Patched(hand, 12, {1, 0, 0, 1});
       },
       0x10017},
      {"version 0",
       [&] {
         return Patched(hand, 12, {0, 0, 0, 0});
       },
       0x10017},
      {"empty file", [&] { return TBytes(); }, 0x10005},
      {"count bomb", [&] { return Bytes(kCountBomb); }, 0x10005},
      {"waypoint count 2^24",
       [&] {
         return Patched(hand, 48, {0, 0, 0, 1});
       },
       0x10015},
      {"waypoint count signed",
       [&] {
         return Patched(hand, 48, {3, 0, 0, 0x80});
       },
       0x10015},
      {"icon width 0", [&] { return Patched(hand, kHandMadeAtIconSize, {0}); }, 0x80014},
      {"icon width 65", [&] { return Patched(hand, kHandMadeAtIconSize, {65}); }, 0x80015},
      {"icon origin", [&] { return Patched(hand, kHandMadeAtTypeOrigin + 3, {0x42}); }, 0x80016},
      {"name font 0", [&] { return Patched(hand, kHandMadeAtNameFontSize, {0}); }, 0x8001E},
      {"placement 9", [&] { return Patched(hand, kHandMadeAtPlacement, {9}); }, 0x10015},
      {"negative float", [&] { return Patched(hand, kHandMadeAtFloat1 + 3, {0xBF}); }, 0x10015},
      {"chosen link 2 of 2", [&] { return Patched(hand, kHandMadeAtChosen1, {2}); }, 0x10015},
      {"members 2^24",
       [&] {
         return Patched(hand, kHandMadeAtMemberCount, {0, 0, 0, 1});
       },
       0x10015},
      {"member bomb",
       [&] {
         return Patched(hand, kHandMadeAtMemberCount, {0xFF, 0xFF, 0xFF});
       },
       0x10005},
      {"zero type identifier",
       [&] {
         return Patched(hand, kHandMadeAtType, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
       },
       0x10015},
      {"repeated waypoint identifier",
       [&] {
         return Patched(
             hand, kHandMadeAtWaypoints,
             std::initializer_list<uint8_t>({0x31, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31,
                                             0x31, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31}));
       },
       0x10015},
      {"v1 negative type count",
       [] {
         return Version1Start({0xFF, 0xFF, 0xFF, 0xFF});
       },
       0x10015},
      {"v1 type count 65536",
       [] {
         return Version1Start({0, 0, 1, 0});
       },
       0x10015},
      {"v1 missing marker",
       [] {
         return Version1Start({1, 0, 0, 0, 0xAB});
       },
       0x10015},
      {"v1 type pixel bomb",
       [] {
         return Version1Start({1, 0, 0, 0, 0xAA, 0,    0,    0,    0,    0,    0,    0,
                               0, 0, 0, 0, 0,    0,    0,    0,    0,    0,    0,    0,
                               0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
       },
       0x10005},
      {"v1 waypoint kind 2",
       [] {
         return Version1Start({0, 0, 0, 0, 1, 0, 0, 0, 0xAA, 2, 0, 0, 0});
       },
       0x10015},
      {"v1 waypoint count 2^24",
       [] {
         return Version1Start({0, 0, 0, 0, 0, 0, 0, 1});
       },
       0x10015},
      {"v1 waypoint bomb",
       [] {
         return Version1Start({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});
       },
       0x10005},
  };
  // Besides the code, each failed load must leave the manager's counts unchanged and no fix-ups
  // pending.
  for (const SBadFile& bad : cases) {
    const td::test::CaseScope caseScope(bad.what);
    auto before = Counts(manager);
    error = 0;
    EXPECT_EQ(LoadImage(manager, bad.make(), &error), nullptr);
    EXPECT_EQ(error, bad.code) << std::hex << error;
    EXPECT_EQ(Counts(manager), before);
    EXPECT_EQ(manager->GetPendingFixups(), nullptr);
  }
}

TEST_F(WaypointFileTest, AFileCutAnywhereGivesAShortRead) {
  const TBytes hand = Bytes(kHandMade);
  // Every prefix of the hand-made image, from empty up to one byte short, must give the short-read
  // code 0x10005.
  for (size_t size = 0; size < hand.size(); ++size) {
    const td::test::CaseScope caseScope(size);
    error = 0;
    EXPECT_EQ(
        LoadImage(manager, TBytes(hand.begin(), hand.begin() + static_cast<long>(size)), &error),
        nullptr);
    EXPECT_EQ(error, 0x10005u);
  }
  const TBytes v1 = Bytes(kVersion1);
  // Version 1 prefixes start at the full 16-byte header. A cut there may also give 0x10015, so
  // either code is accepted.
  for (size_t size = 16; size < v1.size(); ++size) {
    error = 0;
    EXPECT_EQ(LoadImage(manager, TBytes(v1.begin(), v1.begin() + static_cast<long>(size)), &error),
              nullptr);
    EXPECT_TRUE(error == 0x10005u || error == 0x10015u) << size;
  }
  // After all these failed loads, the manager still holds the same counts it started with.
  EXPECT_EQ(Counts(manager), (std::array<int32_t, 5>{1, 0, 1, 0, 0}));
}

TEST_F(WaypointFileTest, TheSameDatabaseTwiceIsRefused) {
  ASSERT_NE(LoadImage(manager, Bytes(kHandMade), &error), nullptr);
  auto before = Counts(manager);
  // A second load of the same image is refused with 0x80001 and adds nothing.
  EXPECT_EQ(LoadImage(manager, Bytes(kHandMade), &error), nullptr);
  EXPECT_EQ(error, 0x80001u);
  EXPECT_EQ(Counts(manager), before);
}

// Two databases whose items refer to each other's, read in one batch.
TEST_F(WaypointFileTest, FilesOfOneBatchResolveEachOthersReferences) {
  // Sets up references both ways: a waypoint of A uses a type of B, a group of A holds a waypoint
  // of B, and a route of B goes through a waypoint of A.
  CStr a("A"), b("B");
  CWaypointDatabase* dbA = manager->CreateDatabase(&a, 0, 0);
  CWaypointDatabase* dbB = manager->CreateDatabase(&b, 0, 0);
  CBmp32 icon(4, 4, false);
  CWaypointType* typeB =
      dbB->AddType(&icon, nullptr, 0, 1.0f, 1.0f, 10, 0, 0xFF000000u, 8, 0, 0xFF000000u);
  SGeo3D p = Deg(1, 1);
  CWaypoint* wa = dbA->AddWaypoint(&p, typeB);
  CWaypoint* wb = dbB->AddWaypoint(&p, nullptr);
  CWaypointGroup* groupA = dbA->AddGroup();
  groupA->AddWaypoint(wb, &error);
  CWaypointRoute* routeB = dbB->AddRoute();
  routeB->AddWaypoint(wa, 3.0f, &error);
  TBytes imageA = SaveImage(dbA, &error), imageB = SaveImage(dbB, &error);
  ASSERT_EQ(error, 0u);

  CWaypointManager* other = NewManager();
  // The batch size is 2 with no progress record. References that point into the other file wait
  // until EndLoad.
  other->BeginLoad(2, nullptr);
  CConstPointerStream sa(imageA.data(), static_cast<int64_t>(imageA.size()));
  CConstPointerStream sb(imageB.data(), static_cast<int64_t>(imageB.size()));
  CWaypointDatabase* readA = other->OpenDatabaseFrom(sa, &error);
  CWaypointDatabase* readB = other->OpenDatabaseFrom(sb, &error);
  ASSERT_TRUE(readA && readB);
  // Saved before EndLoad: the waiting references are written as they were read.
  EXPECT_EQ(SaveImage(readA, &error), imageA);
  other->EndLoad();
  CWaypoint* readWb = readB->GetWaypoint(0);
  EXPECT_EQ(readA->GetWaypoint(0)->GetType(), readB->GetType(0));
  EXPECT_TRUE(readA->GetGroup(0)->Contains(readWb));
  // B's waypoint is a member of A's group, so it stays out of the default group. A's waypoint is
  // in no group, so it lands in the default group.
  EXPECT_FALSE(other->GetDefaultGroup()->Contains(readWb));
  EXPECT_TRUE(other->GetDefaultGroup()->Contains(readA->GetWaypoint(0)));
  EXPECT_EQ(readB->GetRoute(0)->GetPoint(0)->GetWaypoint(), readA->GetWaypoint(0));
  td::Free(other);
}

// An item deleted before EndLoad takes the references waiting on it along.
TEST_F(WaypointFileTest, AnItemDeletedBeforeEndLoadDropsItsFixups) {
  // Loads the hand-made image inside a batch, so its group and route references are still pending
  // fix-ups.
  manager->BeginLoad(1, nullptr);
  TBytes hand = Bytes(kHandMade);
  CConstPointerStream stream(hand.data(), static_cast<int64_t>(hand.size()));
  CWaypointDatabase* db = manager->OpenDatabaseFrom(stream, &error);
  ASSERT_NE(db, nullptr);
  db->GetGroup(0)->Delete(&error);
  db->GetRoute(0)->Delete(&error);
  db->GetWaypoint(2)->Delete(&error);
  db->GetWaypoint(1)->Delete(&error);
  // Once the group, the route and two waypoints are deleted, no fix-up is left pending.
  EXPECT_EQ(manager->GetPendingFixups(), nullptr);
  manager->EndLoad();
  // Only waypoint 0 is left, and it has no group now, so it goes to the default group.
  EXPECT_EQ(manager->GetDefaultGroup()->GetCount(), 1);
}

// A manager deleted before EndLoad frees the waiting references with the items.
TEST_F(WaypointFileTest, AManagerDeletedMidBatchFreesEverything) {
  manager->BeginLoad(1, nullptr);
  TBytes hand = Bytes(kHandMade);
  CConstPointerStream stream(hand.data(), static_cast<int64_t>(hand.size()));
  ASSERT_NE(manager->OpenDatabaseFrom(stream, &error), nullptr);
  // The fix-ups are still pending when the manager is freed; freeing it mid-batch must release
  // them too. The new manager keeps TearDown's Free valid.
  EXPECT_NE(manager->GetPendingFixups(), nullptr);
  td::Free(manager);
  manager = NewManager();
}

// A fix-up that counts the fix-ups alive when it is resolved.
class CCountedFixup final : public CFixup {
 public:
  // Every live instance adds 1 to *alive and takes it off when destroyed, so Resolve can record
  // how many are still alive at that moment.
  CCountedFixup(const void* waiting, int* alive, std::vector<int>* aliveAtResolve)
      : CFixup(SItemId{}, waiting), alive_(alive), aliveAtResolve_(aliveAtResolve) {
    ++*alive_;
  }
  ~CCountedFixup() override { --*alive_; }
  void Resolve(CWaypointManager*) override { aliveAtResolve_->push_back(*alive_); }

 private:
  int* alive_;
  std::vector<int>* aliveAtResolve_;
};

// A batch's fix-ups go one by one as they are resolved, so that what
// resolving makes (group members) can take their memory; the index by
// waiting item follows.
TEST(FixupList, EachFixupGoesOnceResolved) {
  // Only the three addresses matter; each one stands for a waiting item.
  const int waiting[3] = {};
  int alive = 0;
  std::vector<int> aliveAtResolve, aliveAtReport;
  std::vector<bool> firstWaits;
  CFixupList fixups;
  for (const int& item : waiting)
    fixups.Add(std::make_unique<CCountedFixup>(&item, &alive, &aliveAtResolve));
  ASSERT_TRUE(fixups.IsWaiting(&waiting[0]));
  // The callback runs after each resolve. It records the live count and whether the first item is
  // still indexed as waiting.
  fixups.ResolveAll(nullptr, [&](int32_t, int32_t) {
    aliveAtReport.push_back(alive);
    firstWaits.push_back(fixups.IsWaiting(&waiting[0]));
  });
  // 3, 2, 1 at resolve time and 2, 1, 0 at report time show that each fix-up is destroyed right
  // after it resolves, before the next one runs.
  EXPECT_EQ(aliveAtResolve, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(aliveAtReport, (std::vector<int>{2, 1, 0}));
  // The first item is gone from the waiting index by the first report, so the index is kept up to
  // date as entries go.
  EXPECT_EQ(firstWaits, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(fixups.HasWaiting());
}

// A stream that writes short from its n-th write on.
class CFailingStream : public CMemoryStream {
 public:
  explicit CFailingStream(int32_t failAt) : failAt_(failAt) {}
  // Counts every call. From call failAt on, it returns 0 bytes written; before that, it writes
  // normally.
  int32_t TD_STDCALL Write(const void* buffer, int32_t count) override {
    return ++writes_ >= failAt_ ? 0 : CMemoryStream::Write(buffer, count);
  }
  int32_t writes_ = 0;

 private:
  int32_t failAt_;
};

TEST_F(WaypointFileTest, AWriteFailingAtAnyPointStopsTheSaveWithItsCode) {
  CWaypointDatabase* db = LoadImage(manager, Bytes(kHandMade), &error);
  ASSERT_NE(db, nullptr);
  // With a limit of 1 << 30, no write fails, so this run only counts how many writes a full save
  // makes.
  CFailingStream counter(1 << 30);
  ASSERT_TRUE(db->WriteTo(counter, 0, error));
  // Makes each write of the save fail in turn. Every one must stop the save with 0x10006.
  for (int32_t k = 1; k <= counter.writes_; ++k) {
    CFailingStream stream(k);
    error = 0;
    EXPECT_FALSE(db->WriteTo(stream, 0, error)) << k;
    EXPECT_EQ(error, 0x10006u) << k;
  }
}

TEST_F(WaypointFileTest, AFileStepFailingKeepsTheOldFileAndTheDatabaseModified) {
  CWaypointDatabase* db = LoadImage(manager, Bytes(kHandMade), &error);
  ASSERT_NE(db, nullptr);
  // Changing a radius marks the database modified, so the test can check whether a failed save
  // keeps that flag.
  db->GetWaypoint(0)->SetRadius(12.0f, &error);
  ASSERT_TRUE(db->IsModified());
  CStr target = ScratchPath("waypoints.wpt");
  WriteBytes(target, "old database");
  CStr temp = MakeTempFileName(target);
  // Arms the n-th file step to fail, then tries the save. If fewer than n steps were counted, the
  // armed fault never fired and the save is taken as a success, which ends the loop.
  for (int32_t n = 1;; ++n) {
    const td::test::CaseScope caseScope(n);
    td::FileFaultArm(n);
    error = 0;
    db->Save(&target, &error);
    bool passed = td::FileFaultCount() < n;
    td::FileFaultArm(0);
    if (passed) {
      EXPECT_EQ(error, 0u);
      break;
    }
    EXPECT_NE(error, 0u);
    // Each failed step must leave the old file as it was, leave no temp file behind, and keep the
    // database modified.
    EXPECT_EQ(ReadBytes(target), "old database");
    EXPECT_FALSE(FileExists(temp));
    EXPECT_TRUE(db->IsModified());
  }
  EXPECT_FALSE(db->IsModified());
  TBytes expected = SaveImage(db, &error);
  // Save writes the database's modified time at kModifiedAt, which SaveImage's image does not
  // hold, so it is patched in before the comparison.
  Put(expected, kModifiedAt, db->GetModifiedTime());
  std::string written = ReadBytes(target);
  EXPECT_EQ(TBytes(written.begin(), written.end()), expected);
  RemoveFile(target);
}

// A database holding more links than the file can count: the save is
// refused with its code, and neither the file nor the modified flag change.
TEST_F(WaypointFileTest, SaveRefusesWhatTheFileCannotHoldWhole) {
  const CStr shortName("Refused");
  CWaypointDatabase* db = manager->CreateDatabase(&shortName, 0, 0);
  SGeo3D p = Deg(1, 1);
  CWaypoint* w = db->AddWaypoint(&p, nullptr);
  // Adds 256 links to one waypoint, which is the count this test expects the file to refuse.
  for (int32_t i = 0; i < 256; ++i) w->AddLink(&shortName, &shortName, &error);
  CStr target = ScratchPath("refused.wpt");
  db->Save(&target, &error);
  EXPECT_EQ(error, 0x10015u);
  EXPECT_FALSE(FileExists(target));
  // The refused save creates no file and clears no flag.
  EXPECT_TRUE(db->IsModified());
}

// An empty database named by 300 characters: the file of the layout with the
// first 255 of them, 12 + 4 + 43 + 1 + 255 bytes, which opens again.
TEST_F(WaypointFileTest, ANameOf300CharactersIsSavedAsItsFirst255) {
  const std::string longName(300, 'n');
  CStr name(longName.c_str());
  CWaypointDatabase* db = manager->CreateDatabase(&name, 0x01020304, 1);
  CStr target = ScratchPath("long-name.wpt");
  db->Save(&target, &error);
  ASSERT_EQ(error, 0u);
  EXPECT_FALSE(db->IsModified());
  // The first 59 bytes of the empty image come before the name. With its 1-byte length and the 4
  // bytes of "Test", the empty image makes 59 + 1 + 4 = 64 bytes.
  TBytes expected(kEmptyTest, kEmptyTest + 59);
  std::memcpy(expected.data() + kIdAt, db->GetId(), 16);
  Put(expected, kModifiedAt, db->GetModifiedTime());
  // The length byte is 255, not 300, and only 255 characters follow it, which gives 315 bytes in
  // all.
  expected.push_back(255);
  expected.insert(expected.end(), 255, 'n');
  const std::string written = ReadBytes(target);
  EXPECT_EQ(TBytes(written.begin(), written.end()), expected);
  EXPECT_EQ(written.size(), 12u + 4 + 43 + 1 + 255);
  // A second manager reopens the file, so the database already open in this one does not get it
  // refused.
  CWaypointManager* other = NewManager();
  CWaypointDatabase* again = other->OpenDatabase(&target, &error);
  ASSERT_NE(again, nullptr) << std::hex << error;
  EXPECT_EQ(again->GetName(), CStr(longName.substr(0, 255).c_str()));
  td::Free(other);
  RemoveFile(target);
}

// Version 1.0.0.0 names are long strings: a waypoint named by 300 characters
// converts to version 2.0.0.0 with the first 255, and so does a waypoint that
// took the name over by Assign.
TEST_F(WaypointFileTest, AVersion1NameOf300CharactersConvertsCut) {
  CWaypointDatabase* converted = LoadImage(manager, Bytes(kVersion1LongName), &error);
  ASSERT_NE(converted, nullptr) << std::hex << error;
  // After conversion the name in memory still has all 300 characters; it is only cut when saved.
  ASSERT_EQ(converted->GetWaypoint(0)->GetName()->GetLength(), 300);
  CStr name("Copy");
  CWaypointDatabase* copy = manager->CreateDatabase(&name, 0, 0);
  SGeo3D p = Deg(1, 1);
  CWaypoint* assigned = copy->AddWaypoint(&p, nullptr);
  assigned->Assign(converted->GetWaypoint(0), &error);
  ASSERT_EQ(error, 0u);
  const CStr cut(std::string(255, 'L').c_str());
  // Both the converted database and the one whose waypoint took the name by Assign are saved to
  // the same path and reopened in a new manager. Each must give the 255-character name.
  for (CWaypointDatabase* db : {converted, copy}) {
    CStr target = ScratchPath("converted.wpt");
    // Reset to the sentinel so that the save's 0 really shows success.
    error = 0xDEAD;
    db->Save(&target, &error);
    ASSERT_EQ(error, 0u);
    CWaypointManager* other = NewManager();
    CWaypointDatabase* again = other->OpenDatabase(&target, &error);
    ASSERT_NE(again, nullptr) << std::hex << error;
    EXPECT_EQ(*again->GetWaypoint(0)->GetName(), cut);
    td::Free(other);
    RemoveFile(target);
  }
}

// A comment is refused where it enters: the waypoint keeps the comment it
// had and is not touched, and the database saves.
TEST_F(WaypointFileTest, ACommentOver255CharactersIsRefusedAndTheDatabaseSaves) {
  CStr name("Comments");
  CWaypointDatabase* db = manager->CreateDatabase(&name, 0, 0);
  SGeo3D p = Deg(1, 1);
  CWaypoint* w = db->AddWaypoint(&p, nullptr);
  const CStr kept("kept");
  w->SetComment(&kept, &error);
  ASSERT_EQ(error, 0u);
  const uint32_t modified = w->GetModifiedSeconds();
  // Moves the modified time back by 100 seconds, so that any touch by the refused call would show,
  // even within the same second.
  w->SetModifiedSeconds(modified - 100);
  const CStr longText(std::string(256, 'c').c_str());
  w->SetComment(&longText, &error);
  // A 256-character comment is refused with 0x80028, and the stored comment and time stay as they
  // were.
  EXPECT_EQ(error, 0x80028u);
  EXPECT_EQ(*w->GetComment(), kept);
  EXPECT_EQ(w->GetModifiedSeconds(), modified - 100);
  CStr target = ScratchPath("comments.wpt");
  db->Save(&target, &error);
  EXPECT_EQ(error, 0u);
  CWaypointManager* other = NewManager();
  CWaypointDatabase* again = other->OpenDatabase(&target, &error);
  ASSERT_NE(again, nullptr) << std::hex << error;
  EXPECT_EQ(*again->GetWaypoint(0)->GetComment(), kept);
  td::Free(other);
  RemoveFile(target);
}

// 255 characters is the longest comment that survives a save and load whole.
TEST_F(WaypointFileTest, AComment255CharactersLongReadsBackWhole) {
  CStr name("Kept");
  CWaypointDatabase* db = manager->CreateDatabase(&name, 0, 0);
  SGeo3D p = Deg(1, 1);
  const CStr comment(std::string(255, 'c').c_str());
  db->AddWaypoint(&p, nullptr)->SetComment(&comment, &error);
  const TBytes image = SaveImage(db, &error);
  ASSERT_EQ(error, 0u);
  CWaypointManager* other = NewManager();
  CWaypointDatabase* again = LoadImage(other, image, &error);
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(again->GetWaypoint(0)->GetComment()->c_str(), comment.c_str());
  td::Free(other);
}

}  // namespace

namespace {

TEST(WaypointSelfTest, PassesAndLeavesNoFile) {
  CStr target = ScratchPath("selftest.wpt");
  uint32_t error = 0xDEAD;
  // The self-test is given a path. It must pass and leave no file at that path.
  EXPECT_TRUE(td::ValidateWaypointDB(target, &error));
  EXPECT_EQ(error, 0u);
  EXPECT_FALSE(FileExists(target));
}

TEST(WaypointSelfTest, InAMissingFolderFailsWithTheSaveCodeAndMakesNoFile) {
  // The folder does not exist, so the save inside the self-test fails. It must give a nonzero code
  // and create no file.
  CStr target = ScratchPath("no-such-folder/selftest.wpt");
  uint32_t error = 0;
  EXPECT_FALSE(td::ValidateWaypointDB(target, &error));
  EXPECT_NE(error, 0u);
  EXPECT_FALSE(FileExists(target));
}

}  // namespace

namespace {

// One progress callback as recorded: the stage id, the fraction within that stage, and the overall
// position.
struct SReport {
  uint32_t stage;
  float fraction;
  float position;
};

// Records every report; cancels at report cancelAt (counted from 1).
struct SProgressLog {
  std::vector<SReport> reports;
  size_t cancelAt = 0;
  // The progress record handed to BeginLoad. The constructor sets it up to call Call with this
  // log.
  SProgress record{};

  SProgressLog() { td::ProgressStageInit1(&record, 1.0f, 1, &SProgressLog::Call, this, 0); }
  static void TD_STDCALL Call(void* self, TdProgressInfo* info) {
    auto* log = static_cast<SProgressLog*>(self);
    log->reports.push_back({info->stageId, info->fraction, info->position});
    // Cancels only on the cancelAt-th report. With cancelAt at 0 it never cancels, because the
    // size is at least 1 after the push.
    if (log->reports.size() == log->cancelAt) info->cancel = 1;
  }
  std::vector<float> Fractions(uint32_t stage) const {
    std::vector<float> out;
    for (const SReport& r : reports)
      if (r.stage == stage) out.push_back(r.fraction);
    return out;
  }
};

// count waypoints; grouped puts them all in one group, so that loading has
// as many fix-ups.
TBytes ImageWithWaypoints(int32_t count, bool grouped = false) {
  // Uses its own manager, freed before returning, so the image can then be loaded into any other
  // manager without being refused as already open.
  CWaypointManager* manager = NewManager();
  CStr name("Many");
  CWaypointDatabase* db = manager->CreateDatabase(&name, 0, 0);
  CWaypointGroup* group = grouped ? db->AddGroup() : nullptr;
  uint32_t error;
  for (int32_t i = 0; i < count; ++i) {
    // Latitudes step by 0.001 degrees per waypoint, so no two positions are the same.
    SGeo3D p = Deg(i * 0.001, 0);
    CWaypoint* waypoint = db->AddWaypoint(&p, nullptr);
    if (group) group->AddWaypoint(waypoint, &error);
  }
  TBytes image = SaveImage(db, &error);
  td::Free(manager);
  return image;
}

CWaypointDatabase* LoadWithProgress(CWaypointManager* manager, const TBytes& image,
                                    SProgressLog& log, uint32_t* error) {
  CConstPointerStream stream(image.data(), static_cast<int64_t>(image.size()));
  // A batch of one file. EndLoad is called even when the open fails.
  manager->BeginLoad(1, &log.record);
  CWaypointDatabase* db = manager->OpenDatabaseFrom(stream, error);
  manager->EndLoad();
  return db;
}

TEST(WaypointLoadProgress, AThousandItemsReportEveryFifthAndTheEnd) {
  CWaypointManager* manager = NewManager();
  SProgressLog log;
  uint32_t error;
  ASSERT_NE(LoadWithProgress(manager, ImageWithWaypoints(1000), log, &error), nullptr);
  std::vector<float> reader = log.Fractions(6);
  // Stage 6 gets a start report of 0, one report every 5th item (1000 / 5 = 200), and one more 1.0
  // at the end: 1 + 200 + 1 = 202. The second report is 5 / 1000 = 0.005.
  ASSERT_EQ(reader.size(), 202u);
  EXPECT_EQ(reader[0], 0.0f);
  EXPECT_FLOAT_EQ(reader[1], 0.005f);
  EXPECT_FLOAT_EQ(reader[2], 0.010f);
  EXPECT_EQ(reader[200], 1.0f);
  EXPECT_EQ(reader[201], 1.0f);
  td::Free(manager);
}

TEST(WaypointLoadProgress, FewerThan400ItemsReportEach) {
  CWaypointManager* manager = NewManager();
  SProgressLog log;
  uint32_t error;
  ASSERT_NE(LoadWithProgress(manager, ImageWithWaypoints(399), log, &error), nullptr);
  // Under 400 items, every item reports: 1 start + 399 items + 1 end = 401.
  EXPECT_EQ(log.Fractions(6).size(), 1u + 399u + 1u);
  td::Free(manager);
}

TEST(WaypointLoadProgress, ACancelStopsWithCode2AndLeavesTheManager) {
  CWaypointManager* manager = NewManager();
  SProgressLog log;
  // Cancels on the third report. The load must then fail with code 2 and leave the manager's
  // counts unchanged.
  log.cancelAt = 3;
  auto before = Counts(manager);
  uint32_t error = 0;
  EXPECT_EQ(LoadWithProgress(manager, ImageWithWaypoints(50), log, &error), nullptr);
  EXPECT_EQ(error, 2u);
  EXPECT_EQ(Counts(manager), before);
  td::Free(manager);
}

// The highest file count a host can give still makes one stage per file and
// one for the references; the batch loads as usual.
TEST(WaypointLoadProgress, TheHighestFileCountStillLoads) {
  CWaypointManager* manager = NewManager();
  SProgressLog log;
  TBytes image = ImageWithWaypoints(10, true);
  CConstPointerStream stream(image.data(), static_cast<int64_t>(image.size()));
  uint32_t error;
  // With INT32_MAX files announced, each stage is such a small share of the whole that the
  // position after one file and its references stays below 1e-6.
  manager->BeginLoad(INT32_MAX, &log.record);
  ASSERT_NE(manager->OpenDatabaseFrom(stream, &error), nullptr);
  manager->EndLoad();
  EXPECT_EQ(manager->GetWaypointCount(), 10);
  ASSERT_FALSE(log.reports.empty());
  EXPECT_LT(log.reports.back().position, 1e-6f);
  td::Free(manager);
}

TEST(WaypointLoadProgress, TwoFilesMoveThroughThirds) {
  CWaypointManager* manager = NewManager();
  SProgressLog log;
  TBytes one = ImageWithWaypoints(10, true), two = ImageWithWaypoints(10, true);
  CConstPointerStream s1(one.data(), static_cast<int64_t>(one.size()));
  CConstPointerStream s2(two.data(), static_cast<int64_t>(two.size()));
  uint32_t error;
  // Two files plus the reference stage make three stages, so each opened file moves the position
  // on by one third.
  manager->BeginLoad(2, &log.record);
  ASSERT_NE(manager->OpenDatabaseFrom(s1, &error), nullptr);
  float afterFirst = log.reports.back().position;
  ASSERT_NE(manager->OpenDatabaseFrom(s2, &error), nullptr);
  float afterSecond = log.reports.back().position;
  manager->EndLoad();
  EXPECT_NEAR(afterFirst, 1.0f / 3, 1e-5);
  EXPECT_NEAR(afterSecond, 2.0f / 3, 1e-5);
  std::vector<float> fixups = log.Fractions(2);
  // Both images are grouped with 10 waypoints, which gives 20 fix-ups. Stage 2 reports 0 first,
  // then each fix-up, so the second fraction is 1 / 20 = 0.05 and the last is 1.0.
  ASSERT_EQ(fixups.size(), 20u + 1u);
  EXPECT_EQ(fixups.front(), 0.0f);
  EXPECT_FLOAT_EQ(fixups[1], 0.05f);
  EXPECT_EQ(fixups.back(), 1.0f);
  EXPECT_NEAR(log.reports.back().position, 1.0f, 1e-5);
  td::Free(manager);
}

}  // namespace
