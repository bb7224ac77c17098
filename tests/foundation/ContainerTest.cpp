/*
 * Checks the foundation containers, strings and memory stream against their contracts: growth
 * steps, exact sizing, sorting, duplicate modes, item ownership and destruction order, and refusal
 * of byte sizes that would wrap in 32-bit arithmetic. Probe objects write their id into a log
 * vector when destroyed, so a test reads destruction order from the log. ChangeRows pairs a maker
 * of a fresh object with one change and a picture of its contents. WalkChanges runs each row with
 * each allocation refused in turn and compares pictures. The growth rows count the bytes a loop of
 * single adds allocates and expect them to grow linearly with the count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/foundation/containers/Array.h"
#include "lib/foundation/containers/LinkList.h"
#include "lib/foundation/containers/List.h"
#include "lib/foundation/files/FileSystem.h"
#include "lib/foundation/format/Convert.h"
#include "lib/foundation/format/Numeric.h"
#include "lib/foundation/streams/MemoryStream.h"
#include "lib/foundation/text/Str.h"
#include "lib/foundation/text/StrList.h"
#include "tests/ChangeWalk.h"

// The native build runs under AddressSanitizer, whose leak check a test can
// call.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// Defined only under AddressSanitizer; elsewhere the later #if sees an undefined name, which
// counts as 0, so the leak check is skipped.
#define TD_LEAK_CHECK 1
#endif
#endif

namespace {

TEST(Array, GrowthSteps) {
  CArray<int32_t> a;
  std::vector<int32_t> capacities;
  // Each distinct capacity is recorded once, when it first appears.
  for (int32_t i = 0; i < 118; ++i) {
    a.Add(i);
    if (capacities.empty() || capacities.back() != a.GetCapacity())
      capacities.push_back(a.GetCapacity());
  }
  // The steps fit a rule of +4 up to 8, +16 up to 64, then a quarter of the capacity: 60 + 16 =
  // 76, 76 + 19 = 95, 95 + 23 = 118.
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
  // The contents must survive every one of those reallocations.
  for (int32_t i = 0; i < 118; ++i) EXPECT_EQ(a[i], i);
}

TEST(Array, SetCountAllocatesExactlyAndZeroFills) {
  CArray<int64_t> a;
  // On an empty array SetCount allocates exactly the count, with no growth step, and the new items
  // read as zero.
  a.SetCount(5);
  EXPECT_EQ(a.GetCapacity(), 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(a[i], 0);
  // A capacity below the count lowers the count with it, here from 5 to 2.
  a.SetCapacity(2);
  EXPECT_EQ(a.GetCount(), 2);
  // A copy sizes its block to the source's count.
  CArray<int64_t> copy(a);
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetCapacity(), 2);
}

TEST(Array, SortAndIndexOf) {
  CArray<int64_t> a;
  // 1 << 40 needs the full 64 bits, so the comparison must not reduce it to a 32-bit int.
  for (int64_t v : {5LL, -3LL, 9LL, 0LL, -3LL, 1LL << 40}) a.Add(v);
  a.Sort(CompareInt64);
  // Reads the sorted items as one run, since the array keeps them contiguous from ElementAt(0).
  std::vector<int64_t> sorted(a.ElementAt(0), a.ElementAt(0) + a.GetCount());
  EXPECT_EQ(sorted, (std::vector<int64_t>{-3, -3, 0, 5, 9, 1LL << 40}));
  // After sorting, 9 sits at index 4; an absent value gives -1.
  EXPECT_EQ(a.IndexOf(9), 4);
  EXPECT_EQ(a.IndexOf(7), -1);
}

TEST(Array, SortIsShallowOnSortedAndEqualInput) {
  // A quicksort that recursed into its larger side would nest 200000 deep here.
  CArray<int64_t> a;
  // Every third value is 7 and the rest ascend, so the input is mostly sorted and full of equal
  // keys.
  for (int64_t i = 0; i < 200000; ++i) a.Add(i % 3 == 0 ? 7 : i);
  a.Sort(CompareInt64);
  // ASSERT stops at the first pair out of order instead of reporting thousands of them.
  for (int32_t i = 1; i < a.GetCount(); ++i) ASSERT_LE(a[i - 1], a[i]);
}

TEST(Block16Array, CountsBeyondTwoGigabytesAreRefusedBeforeAllocating) {
  // 0x10000001 x 16 wraps to 16 bytes in 32-bit arithmetic.
  EXPECT_THROW(CBlock16Array(0x10000001u), std::bad_alloc);
  // 0x08000000 x 16 is exactly 0x80000000, which is refused as well, so the largest accepted size
  // is 0x7FFFFFFF bytes.
  EXPECT_THROW(CBlock16Array(0x08000000u), std::bad_alloc);
  CBlock16Array block(3);
  // Two items on, ElementAt's addresses differ by 32, that is 2 x 16.
  EXPECT_EQ(block.ElementAt(2) - block.ElementAt(0), 32);
}

// Three-way result from the difference: negative, zero or positive.
int CompareInts(const int32_t* a, const int32_t* b) { return *a - *b; }

// The byte size of count items, as the containers size their blocks. The
// refused rows wrap to a small size in 32-bit arithmetic (the i686 size_t).
TEST(BlockBytes, ProductsAboveTwoGigabytesAreRefused) {
  struct Case {
    int64_t count;
    uint64_t itemSize;
    bool fits;
    size_t bytes;
  };
  // A product fits only when it is at most 0x7FFFFFFF. A zero count or zero item size gives 0
  // bytes and fits. A negative count is refused, and so is a product that overflows even 64 bits,
  // as INT64_MAX x 2 does.
  const Case cases[] = {
      {0, 40, true, 0},
      {3, 40, true, 120},
      {5, 0, true, 0},
      {0x7FFFFFFF, 1, true, 0x7FFFFFFF},
      {0x07FFFFFF, 16, true, 0x7FFFFFF0},
      {0x80000000LL, 1, false, 0},
      {0x08000000, 16, false, 0},    // 2 GB exactly
      {107411865, 40, false, 0},     // 65,535 x 1,639 tiles: 1,507,304 bytes once wrapped
      {0x20000001, 8, false, 0},     // wraps to 8
      {0x40000001, 4, false, 0},     // wraps to 4
      {0x100000001LL, 1, false, 0},  // wraps to 1
      {-1, 1, false, 0},
      {INT64_MAX, 2, false, 0},
  };
  for (const Case& c : cases) {
    // 12345 marks the output, so a refused case can show that CheckedBlockBytes left it untouched.
    size_t bytes = 12345;
    EXPECT_EQ(td::CheckedBlockBytes(c.count, c.itemSize, bytes), c.fits)
        << c.count << " x " << c.itemSize;
    if (c.fits) {
      EXPECT_EQ(bytes, c.bytes);
      // BlockBytes is the throwing form and must agree with the checked form.
      EXPECT_EQ(td::BlockBytes(c.count, c.itemSize), c.bytes);
    } else {
      EXPECT_EQ(bytes, 12345u);
      EXPECT_THROW(td::BlockBytes(c.count, c.itemSize), std::bad_alloc)
          << c.count << " x " << c.itemSize;
    }
  }
}

// 40 bytes, the item size of the tile row in the table above.
struct STileRecord {
  uint8_t bytes[40];
};

TEST(Array, CountsWhoseBytesDoNotFitAreRefusedAndLeaveTheArray) {
  CArray<STileRecord> tiles;
  tiles.SetCount(3);
  tiles[2].bytes[39] = 7;
  // 107411865 x 40 bytes passes 2^32 and would wrap to a small block if it were not refused.
  EXPECT_THROW(tiles.SetCount(107411865), std::bad_alloc);  // 65,535 x 1,639 tiles
  EXPECT_THROW(tiles.SetCapacity(107411865), std::bad_alloc);
  // A refused request leaves the count, the capacity and the items as they were.
  EXPECT_EQ(tiles.GetCount(), 3);
  EXPECT_EQ(tiles.GetCapacity(), 3);
  EXPECT_EQ(tiles[2].bytes[39], 7);
  CArray<int64_t> values;
  // 0x20000001 x 8 wraps to 8 bytes; an empty array that refuses it keeps no block at all.
  EXPECT_THROW(values.SetCapacity(0x20000001), std::bad_alloc);
  EXPECT_EQ(values.GetCapacity(), 0);
  EXPECT_EQ(values.ElementAt(0), nullptr);
}

TEST(SortedArray, DuplicateModes) {
  CSortedArray<int32_t> a(CompareInts);
  for (int32_t v : {5, 1, 3}) a.Add(v);
  // {5, 1, 3} is kept as 1, 3, 5, so the second 3 goes to index 1; Add answers the index where the
  // item ended up.
  EXPECT_EQ(a.Add(3), 1);  // mode 0: inserted beside its equal
  EXPECT_EQ(a.GetCount(), 4);
  a.SetDuplicates(kDupIgnore);
  // In ignore mode Add answers the index of the equal item already held (3 in 1, 3, 3, 5) and adds
  // nothing.
  EXPECT_EQ(a[a.Add(5)], 5);
  EXPECT_EQ(a.GetCount(), 4);
  a.SetDuplicates(kDupError);
  try {
    a.Add(1);
    FAIL();
  } catch (const CArrayError& e) {
    EXPECT_STREQ(e.what(), "CSortedArray.Add: Duplicate items are not allowed.");
  }
  // The throwing Add also leaves the count as it was.
  EXPECT_EQ(a.GetCount(), 4);
  // A sorted array cannot gain items without adding them, so raising the count throws; lowering it
  // to 0 below is allowed.
  EXPECT_THROW(a.SetCount(5), CArrayError);
  a.SetDirection(-1);
  a.SetCount(0);
  for (int32_t v : {2, 8, 4}) a.Add(v);
  // Direction -1 keeps the array descending: 8, 4, 2.
  EXPECT_EQ(a[0], 8);
  EXPECT_EQ(a[2], 2);
}

// TD_DELETE_THIS gives Probe the slot 0 that td::FillsSlotZero checks, and owning lists destroy
// their items through it.
struct Probe : CObject {
  TD_DELETE_THIS(Probe)
  Probe(int id, std::vector<int>* log) : id(id), log(log) {}
  ~Probe() { log->push_back(id); }
  int id;
  std::vector<int>* log;
};

// A subclass without its own slot 0 would be destroyed as a Probe: td::Create
// refuses to compile for it.
struct ForgetfulProbe : Probe {
  using Probe::Probe;
  std::vector<int> extra;
};
static_assert(td::FillsSlotZero<Probe>());
static_assert(!td::FillsSlotZero<ForgetfulProbe>());
static_assert(td::FillsSlotZero<CStr>());
static_assert(td::FillsSlotZero<int>());  // not an object hosts free

TEST(List, OwningListDestroysLastFirstThroughSlotZero) {
  // The log is declared first so it outlives the owning list, whose destructor logs every probe it
  // still holds.
  std::vector<int> log;
  CList<Probe> list(true);
  for (int i = 0; i < 5; ++i) list.Add(new Probe(i, &log));
  // Capacity 2 with five items destroys items 4, 3 and 2, last first.
  list.SetCapacity(2);
  EXPECT_EQ(log, (std::vector<int>{4, 3, 2}));
  EXPECT_EQ(list.GetCount(), 2);
  // Delete destroys probe 0 and moves probe 1 down to index 0.
  list.Delete(0);
  EXPECT_EQ(log.back(), 0);
  EXPECT_EQ(list.GetAt(0)->id, 1);
}

TEST(List, NonOwningListLeavesItems) {
  std::vector<int> log;
  Probe item(1, &log);
  {
    CList<Probe> list(false);
    list.Add(&item);
    // A null item is accepted.
    list.Add(nullptr);
    // Remove answers the index it took the item from, and -1 once the item is gone.
    EXPECT_EQ(list.Remove(&item), 0);
    EXPECT_EQ(list.Remove(&item), -1);
  }
  // Neither Remove nor the list's end destroyed the item, which the list never owned.
  EXPECT_TRUE(log.empty());
}

TEST(List, CapacityWhoseBytesDoNotFitIsRefusedAndLeavesTheList) {
  std::vector<int> log;
  CList<Probe> list(true);
  for (int i = 0; i < 3; ++i) list.Add(new Probe(i, &log));
  EXPECT_THROW(list.SetCapacity(0x40000001), std::bad_alloc);  // 4 bytes once wrapped
  EXPECT_THROW(list.SetCount(0x7FFFFFFF), std::bad_alloc);
  EXPECT_EQ(list.GetCount(), 3);
  // Three adds left capacity 4, the first growth step, and the refused requests keep it.
  EXPECT_EQ(list.GetCapacity(), 4);
  EXPECT_EQ(list.GetAt(2)->id, 2);
  // No probe was destroyed by the refused requests.
  EXPECT_TRUE(log.empty());
}

int CompareStr(const CStr* a, const CStr* b) { return a->Compare(*b); }

TEST(SortedList, InsertsInOrderAndRejectsDuplicates) {
  CSortedList<CStr> list(true, CompareStr);
  for (const char* s : {"m", "c", "x"}) list.Add(new CStr(s));
  // "a" sorts ahead of c, m and x, so it lands at index 0.
  EXPECT_EQ(list.Add(new CStr("a")), 0);  // every pointer moves up by one
  EXPECT_EQ(*list.GetAt(1), "c");
  EXPECT_EQ(*list.GetAt(3), "x");
  list.SetDuplicates(kDupIgnore);
  CStr* duplicate = new CStr("m");
  // In ignore mode the list answers the index of the "m" it already holds and does not take the
  // new one, which the caller therefore frees.
  EXPECT_EQ(list.Add(duplicate), 2);
  EXPECT_EQ(list.GetCount(), 4);
  td::Free(duplicate);
  list.SetDuplicates(kDupError);
  CStr other("c");
  try {
    // other lives on the stack; the refused Add must neither store nor free it.
    list.Add(&other);
    FAIL();
  } catch (const CListError& e) {
    EXPECT_STREQ(e.what(), "CSortedList.Add: Duplicate items are not allowed.");
  }
  try {
    list.SetCount(9);
    FAIL();
  } catch (const CListError& e) {
    EXPECT_STREQ(e.what(), "Cannot increase count of a sorted list without adding items.");
  }
  int32_t index;
  // Find answers true and the index of the equal item.
  EXPECT_TRUE(list.Find(&other, &index));
  EXPECT_EQ(index, 1);
  CStr missing("d");
  EXPECT_FALSE(list.Find(&missing, &index));
  // For a missing item Find answers false and the index where it would go: "d" falls between c and
  // m, at 2.
  EXPECT_EQ(index, 2);
}

// Probes in order of their last digit: probe 12 equals probe 2.
int CompareLastDigits(const Probe* a, const Probe* b) { return a->id % 10 - b->id % 10; }

// An owning list of probes 0 to 3 adopts probe 12: a list that does not take
// it destroys it, and a sorted list that ignores it answers with probe 2.
TEST(List, AdoptDestroysAnItemTheListDoesNotTake) {
  constexpr int32_t kPlain = -1;
  const struct {
    const char* name;
    int32_t duplicates;  // of a sorted list, or kPlain
    bool taken, throws;
  } cases[] = {
      {"plain list", kPlain, true, false},
      {"sorted list, duplicates accepted", kDupAccept, true, false},
      {"sorted list, duplicates ignored", kDupIgnore, false, false},
      {"sorted list, duplicates refused", kDupError, false, true},
  };
  for (const auto& c : cases) {
    std::vector<int> log;
    // A sorted list is held through its CList base, so each case runs the same calls below.
    std::unique_ptr<CList<Probe>> list;
    if (c.duplicates == kPlain) {
      list = std::make_unique<CList<Probe>>(true);
    } else {
      auto sorted = std::make_unique<CSortedList<Probe>>(true, CompareLastDigits);
      sorted->SetDuplicates(c.duplicates);
      list = std::move(sorted);
    }
    for (int id = 0; id < 4; ++id) list->Add(new Probe(id, &log));
    Probe* answer = nullptr;
    bool threw = false;
    try {
      // Called through the CList base, yet the sorted cases get the sorted list's duplicate
      // handling, as the expectations show. In the refusing case the exception still leaves probe
      // 12 destroyed.
      answer = list->Adopt(td::TObjectPtr<Probe>(new Probe(12, &log)));
    } catch (const CListError&) {
      threw = true;
    }
    EXPECT_EQ(threw, c.throws) << c.name;
    EXPECT_EQ(list->GetCount(), c.taken ? 5 : 4) << c.name;
    EXPECT_EQ(log, c.taken ? std::vector<int>{} : std::vector<int>{12}) << c.name;
    if (!c.throws) {
      // Ignore mode answers the equal item the list already holds: probe 2, whose last digit
      // matches 12.
      EXPECT_EQ(answer->id, c.taken ? 12 : 2) << c.name;
    }
  }
}

TEST(List, InsertExchangeAndOwnershipSwitch) {
  std::vector<int> log;
  CList<Probe> list(false);
  for (int id : {1, 3}) list.Add(new Probe(id, &log));
  // Insert at 1 and at 0 shift later items up; index 4, equal to the count, appends.
  list.Insert(1, new Probe(2, &log));
  list.Insert(0, new Probe(0, &log));
  list.Insert(4, new Probe(4, &log));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.GetAt(i)->id, i);
  list.Exchange(0, 4);
  // Exchanging an index with itself leaves the list unchanged.
  list.Exchange(2, 2);
  EXPECT_EQ(list.GetAt(0)->id, 4);
  EXPECT_EQ(list.GetAt(2)->id, 2);
  EXPECT_EQ(list.GetAt(4)->id, 0);
  // The list did not own the probes, so nothing was destroyed yet.
  EXPECT_TRUE(log.empty());
  list.SetOwnsItems(true);
  EXPECT_TRUE(list.OwnsItems());
  // After the switch Clear destroys last first: the order 4, 1, 2, 3, 0 is logged as 0, 3, 2, 1,
  // 4.
  list.Clear();
  EXPECT_EQ(log, (std::vector<int>{0, 3, 2, 1, 4}));
}

// Compares ids directly instead of subtracting them.
int CompareProbe(const Probe* a, const Probe* b) {
  return a->id < b->id ? -1 : (a->id > b->id ? 1 : 0);
}

TEST(List, SortOrdersLikeTheStandardSort) {
  std::vector<int> log;
  std::vector<int> ids;
  // A fixed seed makes the 500 ids, each from 0 to 96, the same on every run.
  uint32_t seed = 12345;
  CList<Probe> list(true);
  for (int i = 0; i < 500; ++i) {
    seed = seed * 1103515245u + 12345u;
    ids.push_back(static_cast<int>(seed >> 16) % 97);
    list.Add(new Probe(ids.back(), &log));
  }
  list.Sort(CompareProbe);
  std::sort(ids.begin(), ids.end());
  // Only ids are compared: equal ids cannot be told apart, so the order among them is not checked.
  for (int i = 0; i < 500; ++i) EXPECT_EQ(list.GetAt(i)->id, ids[static_cast<size_t>(i)]);
  CList<Probe> one(false);
  Probe lone(7, &log);
  one.Add(&lone);
  // A one-item sort must leave that same pointer in place.
  one.Sort(CompareProbe);
  EXPECT_EQ(one.GetAt(0), &lone);
}

TEST(Array, AddNewIsZeroAndRemoveAtMovesDown) {
  CArray<int64_t> array;
  for (int64_t v : {10, 20, 30}) array.Add(v);
  // AddNew appends a zeroed item and answers its address in the block.
  int64_t* fresh = array.AddNew();
  EXPECT_EQ(*fresh, 0);
  EXPECT_EQ(fresh, array.ElementAt(3));
  *fresh = 40;
  // Removing index 1 moves 30 and 40 down one place.
  array.RemoveAt(1);
  EXPECT_EQ(array.GetCount(), 3);
  EXPECT_EQ(array[0], 10);
  EXPECT_EQ(array[1], 30);
  EXPECT_EQ(array[2], 40);
  // Removing the last item moves nothing.
  array.RemoveAt(2);
  EXPECT_EQ(array.GetCount(), 2);
}

}  // namespace

TEST(List, MoveShiftsTheItemsBetween) {
  struct SCase {
    int32_t from, to;
    std::vector<int> ids;
  } cases[] = {
      {0, 4, {1, 2, 3, 4, 0}}, {4, 0, {4, 0, 1, 2, 3}}, {1, 3, {0, 2, 3, 1, 4}},
      {3, 1, {0, 3, 1, 2, 4}}, {2, 2, {0, 1, 2, 3, 4}},
  };
  // Move takes the item out at from and puts it back at to: 1 to 3 turns 0,1,2,3,4 into 0,2,3,1,4.
  for (const SCase& c : cases) {
    std::vector<int> log;
    CList<Probe> list(true);
    for (int id = 0; id < 5; ++id) list.Add(new Probe(id, &log));
    list.Move(c.from, c.to);
    std::vector<int> ids;
    for (int32_t i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetAt(i)->id);
    EXPECT_EQ(ids, c.ids) << c.from << " to " << c.to;
    // Moving never destroys an item.
    EXPECT_TRUE(log.empty());
  }
}

namespace {

// What a walk compares: the contents of an object as text.
std::string Picture(const CStr& s) {
  // The memory size tells whether the wide copy is there.
  return std::string(s.c_str(), static_cast<size_t>(s.GetLength())) + "/" +
         std::to_string(s.GetMemSize(false));
}

// Each string's picture ends in ";", so the boundaries between items show.
std::string Picture(const CStrList& list) {
  std::string picture;
  for (int32_t i = 0; i < list.GetCount(); ++i) picture += Picture(list.GetString(i)) + ";";
  return picture;
}

std::string Picture(const CArray<int64_t>& array) {
  std::string picture;
  for (int32_t i = 0; i < array.GetCount(); ++i) picture += std::to_string(array[i]) + ";";
  return picture;
}

// A null item shows as "null;".
std::string Picture(const CList<CStr>& list) {
  std::string picture;
  for (int32_t i = 0; i < list.GetCount(); ++i)
    picture += list[i] ? Picture(*list[i]) + ";" : "null;";
  return picture;
}

// The bytes and the position after "@", so a change that moves the position shows.
std::string Picture(CMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()),
                     static_cast<size_t>(stream.GetSize())) +
         "@" + std::to_string(stream.GetPosition());
}

// A memory stream of ten bytes grown by SetSize: the bytes beyond the ten
// are undefined, so only their count shows.
std::string GrownPicture(CMemoryStream& stream) {
  // rfind, not find: the undefined bytes may hold an '@', but the appended position contains none.
  const std::string picture = Picture(stream);
  return picture.substr(0, 10) + "+" + std::to_string(stream.GetSize() - 10) +
         picture.substr(picture.rfind('@'));
}

// A row that makes its object, then changes it with allocation n refused; a
// change answers whether it succeeded, and an exception is a failure. The
// picture shows what the change defines.
template <class Object, class Make>
std::function<td::test::SChangeRun(int32_t)> Change(
    Make make, std::function<bool(Object&)> change,
    std::string (*picture)(Object&) = [](Object& object) { return Picture(object); }) {
  // Returns a row runner: given n, RunChange makes the object, refuses allocation n during the
  // change and pictures the result.
  return
      [make, change, picture](int32_t n) { return td::test::RunChange(n, make, change, picture); };
}

std::unique_ptr<CStr> Text() {
  auto text = std::make_unique<CStr>("a text");
  // Makes the wide copy up front, so its memory is part of the picture.
  text->GetWide();
  return text;
}

std::unique_ptr<CStrList> FourStrings() {
  auto list = std::make_unique<CStrList>();
  // Left in the order added, so a change that reorders shows.
  for (const char* s : {"d", "b", "c", "a"}) list->Add(s);
  return list;
}

template <class Array, class... Order>
std::unique_ptr<Array> FourNumbers(Order... order) {
  // Order is forwarded to the constructor: nothing for a plain array, the comparison for a sorted
  // one.
  auto array = std::make_unique<Array>(order...);
  for (int64_t v : {4, 2, 3, 1}) array->Add(v);
  return array;
}

std::unique_ptr<CArray<int64_t>> FourPlainNumbers() { return FourNumbers<CArray<int64_t>>(); }

std::unique_ptr<CSortedArray<int64_t>> FourSortedNumbers() {
  return FourNumbers<CSortedArray<int64_t>>(CompareInt64);
}

int CompareTexts(const CStr* a, const CStr* b) { return a->Compare(*b); }

// Owned strings, four of them: the capacity is full.
template <class List, class... Order>
std::unique_ptr<List> FourOwned(Order... order) {
  auto list = std::make_unique<List>(true, order...);
  for (const char* s : {"d", "b", "c", "a"}) list->Add(new CStr(s));
  return list;
}

std::unique_ptr<CList<CStr>> FourOwnedStrings() { return FourOwned<CList<CStr>>(); }

std::unique_ptr<CSortedList<CStr>> FourSortedStrings() {
  return FourOwned<CSortedList<CStr>>(CompareTexts);
}

// The position is left at 4, mid-stream, so a change must keep it or show moving it.
td::TObjectPtr<CMemoryStream> TenBytes() {
  td::TObjectPtr<CMemoryStream> stream(new CMemoryStream());
  stream->Write("0123456789", 10);
  stream->Seek(4, kSeekBegin);
  return stream;
}

// Adds an owned string: the list takes it only when the add succeeds.
bool AddOwned(CList<CStr>& list, const char* text, int32_t index = -1) {
  // The unique_ptr frees the string if Add or Insert throws; only after they return does the list
  // own it.
  std::unique_ptr<CStr> item(new CStr(text));
  if (index < 0)
    list.Add(item.get());
  else
    list.Insert(index, item.get());
  item.release();
  return true;
}

// Runs a change that answers nothing: success unless it throws.
template <class Object, class Body>
std::function<bool(Object&)> Do(Body body) {
  return [body](Object& object) {
    // Failure is signalled only by an exception.
    body(object);
    return true;
  };
}

std::vector<td::test::SChangeRow> ChangeRows() {
  using TNumbers = CArray<int64_t>;
  using TOwned = CList<CStr>;
  // Each row holds a name, a flag and its runner.
  return {
      {"text: assign", true, Change<CStr>(Text, Do<CStr>([](CStr& s) { s = "other"; }))},
      {"text: append", false, Change<CStr>(Text, Do<CStr>([](CStr& s) { s += "more"; }))},
      {"text: delete", false, Change<CStr>(Text, Do<CStr>([](CStr& s) { s.Delete(1, 2); }))},
      {"text: set length", false,
       Change<CStr>(Text, Do<CStr>([](CStr& s) { s.SetLength(3, true); }))},
      {"text: wide copy made again", true,
       Change<CStr>(Text, Do<CStr>([](CStr& s) { s.GetWide(); }))},
      {"strings: add", false,
       Change<CStrList>(FourStrings, Do<CStrList>([](CStrList& l) { l.Add("e"); }))},
      {"strings: count raised", true,
       Change<CStrList>(FourStrings, Do<CStrList>([](CStrList& l) { l.SetCount(7); }))},
      {"strings: capacity below the count", true,
       Change<CStrList>(FourStrings, Do<CStrList>([](CStrList& l) { l.SetCapacity(2); }))},
      {"numbers: add", false,
       Change<TNumbers>(FourPlainNumbers, Do<TNumbers>([](TNumbers& a) { a.Add(5); }))},
      {"numbers: count raised", false,
       Change<TNumbers>(FourPlainNumbers, Do<TNumbers>([](TNumbers& a) { a.SetCount(9); }))},
      {"numbers: capacity below the count", true,
       Change<TNumbers>(FourPlainNumbers, Do<TNumbers>([](TNumbers& a) { a.SetCapacity(2); }))},
      {"sorted numbers: add an equal one", false,
       Change<TNumbers>(FourSortedNumbers, Do<TNumbers>([](TNumbers& a) { a.Add(3); }))},
      {"owned strings: insert", false,
       Change<TOwned>(FourOwnedStrings, Do<TOwned>([](TOwned& l) { AddOwned(l, "e", 1); }))},
      {"owned strings: count raised", false,
       Change<TOwned>(FourOwnedStrings, Do<TOwned>([](TOwned& l) { l.SetCount(6); }))},
      {"owned strings: capacity below the count", true,
       Change<TOwned>(FourOwnedStrings, Do<TOwned>([](TOwned& l) { l.SetCapacity(2); }))},
      {"sorted strings: add an equal one", false,
       Change<TOwned>(FourSortedStrings, Do<TOwned>([](TOwned& l) { AddOwned(l, "b"); }))},
      {"memory stream: write beyond the end", false,
       Change<CMemoryStream>(TenBytes, std::function<bool(CMemoryStream&)>([](CMemoryStream& m) {
                               const std::string bytes(2000, 'x');  // beyond the first block
                               // Writing 2000 bytes from position 4 ends far past the ten bytes
                               // held.
                               return m.Write(bytes.data(), 2000) == 2000;
                             }))},
      {"memory stream: size raised", false,
       Change<CMemoryStream>(TenBytes, std::function<bool(CMemoryStream&)>([](CMemoryStream& m) {
                               return m.SetSize(5000);
                             }),
                             GrownPicture)},
      {"memory stream: size lowered", false,
       Change<CMemoryStream>(TenBytes, std::function<bool(CMemoryStream&)>(
                                           [](CMemoryStream& m) { return m.SetSize(2); }))},
  };
}

// Each change, with each of its allocations refused in turn, either reports
// a failure and leaves its object as it was or completes; it keeps nothing
// it made (the native build's leak check sees every block).
TEST(Containers, EachChangeOutOfMemoryIsWholeOrNothing) {
  // Refused allocations here must leave no block behind for the leak check below.
  td::test::WalkChanges(ChangeRows());
#if TD_LEAK_CHECK
  // __lsan_do_recoverable_leak_check answers 0 when it finds no leak, and unlike the check at exit
  // it lets the run continue.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

// Containers filled one item at a time, each way a container gets room for
// the next: the bytes they allocate grow like the count.
template <class Container, class Add>
uint64_t BytesOfAdds(int32_t n, Add add) {
  // Made before counting starts, so only the adds count.
  Container container;
  return td::test::CountAllocatedBytes([&] {
    for (int32_t i = 0; i < n; ++i) add(container, i);
  });
}

uint64_t ListAdds(int32_t n) {
  return BytesOfAdds<CList<int>>(n, [](CList<int>& list, int32_t) { list.Add(nullptr); });
}

uint64_t ListReservesAndAdds(int32_t n) {
  return BytesOfAdds<CList<int>>(n, [](CList<int>& list, int32_t) {
    // Asks for exactly one more slot each time. For the total to stay linear, Reserve cannot grow
    // to exactly count + 1 on every call, which would copy the whole block on each add.
    list.Reserve(list.GetCount() + 1);
    list.Add(nullptr);
  });
}

uint64_t ArrayAdds(int32_t n) {
  return BytesOfAdds<CArray<int64_t>>(n, [](CArray<int64_t>& array, int32_t i) { array.Add(i); });
}

uint64_t ArrayNewElements(int32_t n) {
  return BytesOfAdds<CArray<int64_t>>(n, [](CArray<int64_t>& array, int32_t) { array.AddNew(); });
}

uint64_t ArrayInsertsAtFront(int32_t n) {
  // Each insert moves every item up, which must not add allocations.
  return BytesOfAdds<CArray<int64_t>>(
      n, [](CArray<int64_t>& array, int32_t i) { array.Insert(0, i); });
}

uint64_t StringListAdds(int32_t n) {
  return BytesOfAdds<CStrList>(n, [](CStrList& list, int32_t) { list.Add("x"); });
}

// One new link merged at a time; the names are made before counting.
uint64_t LinkListMerges(int32_t n) {
  std::vector<std::unique_ptr<TLinkList>> single;
  for (int32_t i = 0; i < n; ++i) {
    // Each one-link list is filled here, outside the counted part.
    single.push_back(std::make_unique<TLinkList>());
    single.back()->Add(1, CStr("chart") + IntToStr(i), CStr("d"));
  }
  TLinkList links;
  return td::test::CountAllocatedBytes([&] {
    for (const auto& one : single) links.Merge(*one);
  });
}

constexpr td::test::SGrowthRow kContainerAdds[] = {
    {"list: add", ListAdds},
    {"list: room for one more, then add", ListReservesAndAdds},
    {"array: add", ArrayAdds},
    {"array: new element", ArrayNewElements},
    {"array: insert at the front", ArrayInsertsAtFront},
    {"string list: add", StringListAdds},
    {"link list: merge one new link", LinkListMerges},
};

TEST(Containers, AddingOneAtATimeAllocatesInProportionToTheCount) {
  for (const td::test::SGrowthRow& row : kContainerAdds)
    td::test::ExpectBytesGrowLinearly(row, 300);
}

}  // namespace
