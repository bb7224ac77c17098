/*
 * Checks the order of 16-byte item ids, conversion between seconds since 2000 and fractional
 * day-number dates, default names that take the lowest free number after a base, and sorted lists
 * searched and edited by id. Lowest-free numbering is checked two ways: by a one-off count over a
 * list (MakeUniqueName), and by CNameNumbers, which follows adds, removes and renames. A random
 * walk compares CNameNumbers against a brute-force count of the names in use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "lib/foundation/format/Convert.h"
#include "lib/waypoints/ItemId.h"
#include "lib/waypoints/ItemList.h"
#include "lib/waypoints/NameNumbers.h"

namespace {

// Builds a zero id with only the given bytes set; {{15, 1}} sets byte 15 alone, and a later pair
// for the same byte overwrites an earlier one.
SItemId IdWith(std::initializer_list<std::pair<int, uint8_t>> bytes) {
  SItemId id{};
  for (auto [at, value] : bytes) id.bytes[at] = value;
  return id;
}

TEST(ItemId, WordThreeIsTheMostSignificant) {
  EXPECT_EQ(CompareItemId(IdWith({{15, 1}}), IdWith({{15, 2}})), -1);
  // Bytes 12..15 decide first: byte 0 is larger on the left, yet word three is smaller, so the
  // answer stays -1.
  EXPECT_EQ(CompareItemId(IdWith({{0, 9}, {15, 1}}), IdWith({{0, 1}, {15, 2}})), -1);
  EXPECT_EQ(CompareItemId(IdWith({{12, 1}}), IdWith({{11, 0xFF}, {3, 0xFF}})), 1);
  // Within a word the bytes are little-endian: byte 3 outweighs byte 0.
  EXPECT_EQ(CompareItemId(IdWith({{3, 1}}), IdWith({{0, 0xFF}})), 1);
  EXPECT_EQ(CompareItemId(IdWith({{5, 4}}), IdWith({{5, 4}})), 0);
}

TEST(ItemId, DayNumbersOfSeconds) {
  // Dates count days, so 43200 s, half of 86400, adds .5 to the date of second 0.
  EXPECT_EQ(SecondsSince2000ToDate(0), 36526.0);
  EXPECT_EQ(SecondsSince2000ToDate(43200), 36526.5);
  EXPECT_EQ(DateToSecondsSince2000(36527.25), 86400u + 21600u);
  // Results clamp: a date before second 0 gives 0, a date at or past the last uint32 second gives
  // 4294967295, and NaN gives 0.
  EXPECT_EQ(DateToSecondsSince2000(30000.0), 0u);
  EXPECT_EQ(DateToSecondsSince2000(86236.26961805555), 4294967295u);
  EXPECT_EQ(DateToSecondsSince2000(90000.0), 4294967295u);
  EXPECT_EQ(DateToSecondsSince2000(std::nan("")), 0u);
  // Rounded to the nearest second.
  EXPECT_EQ(DateToSecondsSince2000(36526.0 + 0.6 / 86400.0), 1u);
}

// The least item shape that MakeUniqueName and the id-list helpers call; GetName and GetId return
// pointers into the item itself.
struct Named {
  CStr name;
  CStr* GetName() { return &name; }
  SItemId id;
  SItemId* GetId() { return &id; }
};

struct NamedList {
  std::vector<Named> items;
  int32_t GetCount() const { return static_cast<int32_t>(items.size()); }
  Named* GetAt(int32_t i) { return &items[static_cast<size_t>(i)]; }
};

TEST(ItemNames, FirstFreeNumber) {
  struct Case {
    std::vector<const char*> names;
    const char* expected;
  } cases[] = {
      {{"B1", "B01", "B2", "Bx"}, "B3"},
      {{"B0"}, "B1"},
      {{"B2"}, "B1"},
      {{"B"}, "B1"},
      {{"B1", "B2", "B4"}, "B3"},
      {{}, "B1"},
      {{"B1", "B1", "B2"}, "B3"},
      {{"B1", "B99999999999", "B-2", "B+2", "B 2", "b2"}, "B2"},
      {{"B3", "B2", "B1"}, "B4"},
      {{"B2147483647"}, "B1"},
      {{"B1", "B2147483647", "B2147483646", "B2147483648"}, "B2"},
  };
  // The expected names show the rule: the lowest number from 1 not in use. Duplicates count once,
  // order does not matter, and suffixes with signs, spaces, another case or values beyond int32
  // take no number.
  for (const Case& c : cases) {
    NamedList list;
    for (const char* n : c.names) list.items.push_back(Named{CStr(n), {}});
    EXPECT_STREQ(MakeUniqueName(list, CStr("B")).c_str(), c.expected);
  }
}

TEST(ItemNames, NumbersFollowAddsRemovalsAndRenames) {
  CNameNumbers numbers;
  numbers.Reset(CStr("Group "));
  for (const char* n : {"Group 1", "Group 2", "Group 3", "Group 5", "Other 4"})
    numbers.AddName(CStr(n));
  EXPECT_EQ(numbers.LowestFree(), 4);
  numbers.RemoveName(CStr("Group 2"));
  EXPECT_EQ(numbers.LowestFree(), 2);
  numbers.Rename(CStr("Group 1"), CStr("Group 2"));
  EXPECT_EQ(numbers.LowestFree(), 1);
  numbers.AddName(CStr("Group 1"));
  numbers.AddName(CStr("Group 4"));
  EXPECT_EQ(numbers.LowestFree(), 6);
  // Names count with multiplicity: "Group 4" added twice stays taken after one removal, so 6 is
  // still the lowest free.
  numbers.AddName(CStr("Group 4"));
  numbers.RemoveName(CStr("Group 4"));
  EXPECT_EQ(numbers.LowestFree(), 6);
  numbers.RemoveName(CStr("Group 4"));
  EXPECT_STREQ(numbers.MakeName().c_str(), "Group 4");
}

// Numbers taken, let go and renamed at random, a few at a time, so that runs
// are joined and split every way: the lowest free number is always the one
// that a plain count of the names in use gives.
TEST(ItemNames, TheLowestFreeNumberFollowsEveryJoinAndSplitOfRuns) {
  CNameNumbers numbers;
  numbers.Reset(CStr("R"));
  std::vector<int32_t> used;
  auto name = [](int32_t n) { return CStr("R") + IntToStr(n); };
  auto lowestUnused = [&] {
    int32_t n = 1;
    while (std::count(used.begin(), used.end(), n) > 0) ++n;
    return n;
  };
  // The fixed seed repeats the 20000 steps exactly; numbers 1..40 collide often, and an empty list
  // forces an add because remove and rename need an entry.
  std::mt19937 random(7);
  for (int step = 0; step < 20000; ++step) {
    const int32_t n = static_cast<int32_t>(random() % 40) + 1;
    const uint32_t what = random() % 3;
    if (what == 0 || used.empty()) {
      numbers.AddName(name(n));
      used.push_back(n);
    } else {
      const size_t at = random() % used.size();
      if (what == 1) {
        numbers.RemoveName(name(used[at]));
        used.erase(used.begin() + static_cast<std::ptrdiff_t>(at));
      } else {
        numbers.Rename(name(used[at]), name(n));
        used[at] = n;
      }
    }
    ASSERT_EQ(numbers.LowestFree(), lowestUnused()) << "step " << step;
  }
}

TEST(ItemLists, SearchSortInsertAndRemoveByIdentity) {
  NamedList ids;
  CList<Named> list(false);
  int32_t index = 5;
  // An empty list reports not found and sets the index to 0, overwriting the 5.
  EXPECT_FALSE(FindItemById(list, SItemId{}, &index));
  EXPECT_EQ(index, 0);
  Named a{CStr("a"), IdWith({{15, 3}})}, b{CStr("b"), IdWith({{15, 1}})},
      c{CStr("c"), IdWith({{15, 2}})};
  Named twin{CStr("twin"), IdWith({{15, 2}})};
  for (Named* n : {&a, &b, &c}) list.Add(n);
  SortItemsById(list);
  EXPECT_EQ(list.GetAt(0), &b);
  EXPECT_EQ(list.GetAt(2), &a);
  // twin's id equals c's and twin goes before c, at 1; FindItemById then lands on twin at 1, while
  // RemoveItemById, matching by identity, takes c from 2.
  EXPECT_EQ(InsertItemSorted(list, &twin), 1);
  EXPECT_TRUE(FindItemById(list, c.id, &index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(RemoveItemById(list, &c), 2);
  EXPECT_EQ(list.GetAt(1), &twin);
  EXPECT_EQ(RemoveItemById(list, &c), -1);
  EXPECT_EQ(list.GetCount(), 3);
}

}  // namespace
