/*
 * Exercises CStr and CStrList through gtest: counted buffers that keep zero bytes, clamped
 * substrings, comparison, Windows-1252 wide copies, list growth, sorting and object ownership, and
 * the CException family. The list-resize test first builds one reference result with no allocation
 * refused. It then replays the same resize with each allocation refused in turn through the
 * allocation seam, so every allocating step must either finish whole or leave the list as it was.
 * Some checks rely on the native build's sanitizers rather than on an assertion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/foundation/core/Exception.h"
#include "lib/foundation/text/Str.h"
#include "lib/foundation/text/StrList.h"
#include "tests/AllocationSeam.h"
#include "tests/CaseScope.h"

namespace {

TEST(Str, EmptyHasTerminatedBuffer) {
  CStr s;
  ASSERT_NE(s.c_str(), nullptr);
  EXPECT_EQ(s.c_str()[0], '\0');
  EXPECT_EQ(s.GetLength(), 0);
}

// The counted constructor copies all four bytes, so the zero at index 1 and the high byte 0xEB
// count toward the length, and a terminator still follows at index 4.
TEST(Str, CountedBufferKeepsEmbeddedZeros) {
  const char bytes[] = {'a', '\0', 'b', '\xEB'};
  CStr s(4, bytes);
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(std::memcmp(s.c_str(), bytes, 4), 0);
  EXPECT_EQ(s.c_str()[4], '\0');
  // Find matches across the zero byte: the pattern zero-then-b starts at index 1.
  EXPECT_EQ(s.Find(CStr(2, "\0b")), 1);
  EXPECT_EQ(s.Find('\xEB'), 3);
  // Concatenation keeps the zeros too: 4 + 4 = 8 bytes, and the pattern 0xEB then a spans the
  // join, starting at index 3.
  CStr t = s + s;
  EXPECT_EQ(t.GetLength(), 8);
  EXPECT_EQ(t.Find(CStr(2,
                        "\xEB"
                        "a")),
            3);
}

// Out-of-range arguments are clamped rather than rejected: a negative count gives nothing, too
// large a count gives the whole text, and Mid(-1, 2) starts at 0 and still takes two characters.
TEST(Str, LeftRightMidClamp) {
  CStr s("abcde");
  EXPECT_EQ(s.Left(-3), "");
  EXPECT_EQ(s.Left(2), "ab");
  EXPECT_EQ(s.Right(100), "abcde");
  EXPECT_EQ(s.Right(2), "de");
  EXPECT_EQ(s.Mid(7, 2), "");
  EXPECT_EQ(s.Mid(3, 10), "de");
  EXPECT_EQ(s.Mid(-1, 2), "ab");
}

// Only spaces are removed; tabs count as content, so the tabs around a remain.
TEST(Str, TrimRemovesBlanksOnly) {
  CStr blanks("    ");
  EXPECT_EQ(blanks.Trim(), "");
  CStr tabs(" \ta\t ");
  EXPECT_EQ(tabs.Trim(), "\ta\t");
}

// A single character compares as a one-character string, so ab differs from a; Compare also
// accepts UTF-16 text.
TEST(Str, CompareWithCharacterIsOneCharacterText) {
  EXPECT_TRUE(CStr("a") == 'a');
  EXPECT_FALSE(CStr("ab") == 'a');
  EXPECT_LT(CStr("a").Compare('b'), 0);
  EXPECT_EQ(CStr("HeLLo").CompareNoCase("hello"), 0);
  EXPECT_EQ(CStr("abc").Compare(u"abc"), 0);
}

// Upper and Lower return new strings; the source keeps its mixed case.
TEST(Str, CaseConversionLeavesSourceAlone) {
  CStr s("MiXeD 1");
  EXPECT_EQ(s.Upper(), "MIXED 1");
  EXPECT_EQ(s.Lower(), "mixed 1");
  EXPECT_EQ(s, "MiXeD 1");
}

// GetWide adds a wide copy that GetMemSize(true) counts: 20 before, 28 after; passing false gives
// 12.
TEST(Str, MemSize) {
  CStr s("abc");
  EXPECT_EQ(s.GetMemSize(true), 20);
  s.GetWide();
  EXPECT_EQ(s.GetMemSize(true), 28);
  EXPECT_EQ(s.GetMemSize(false), 12);
}

// 0xEB maps to U+00EB and 0x80 to the euro sign U+20AC, so the mapping is Windows-1252 rather than
// Latin-1. The wide text converts back to the same bytes, and the counted wide constructor takes
// only the first two characters.
TEST(Str, WideCopyUsesWindows1252) {
  CStr s("Zee\xEBn \x80");
  const char16_t* w = s.GetWide();
  EXPECT_EQ(w[3], u'\u00EB');
  EXPECT_EQ(w[6], u'\u20AC');
  EXPECT_EQ(w[7], 0);
  CStr back(w);
  EXPECT_EQ(back, s);
  EXPECT_EQ(CStr(2, w).GetLength(), 2);
}

TEST(Str, DeleteSetLengthAndAssignment) {
  CStr s("abcdef");
  s.Delete(1, 2);
  EXPECT_EQ(s, "adef");
  s.SetLength(2, true);
  EXPECT_EQ(s, "ad");
  EXPECT_EQ(s.GetLength(), 2);
  s = s.c_str();  // its own buffer: nothing changes
  EXPECT_EQ(s, "ad");
  s += 'x';
  s += "yz";
  // A char works on either side of +.
  EXPECT_EQ('<' + s + '>', "<adxyz>");
}

// Ten Adds leave the capacity at 12. After sorting the order is apple, date, fig, kiwi, lime, nut,
// oat, pear, plum, yam, so fig is at 2 and, once apple is deleted, date is first. SetCount(12)
// then pads indexes 9 to 11 with empty strings.
TEST(StrList, GrowthSortAndOwnership) {
  CStrList list;
  const char* words[] = {"pear", "apple", "fig", "kiwi", "date",
                         "lime", "plum",  "nut", "yam",  "oat"};
  for (const char* w : words) list.Add(w);
  EXPECT_EQ(list.GetCapacity(), 12);
  list.Sort();
  for (int i = 1; i < list.GetCount(); ++i)
    EXPECT_LT(list.GetString(i - 1).Compare(list.GetString(i)), 0);
  EXPECT_EQ(list.IndexOf("fig"), 2);
  int32_t index;
  // A failed Find still writes -1 to the index.
  EXPECT_FALSE(list.Find("grape", &index));
  EXPECT_EQ(index, -1);
  list.Delete(0);
  EXPECT_EQ(list.GetString(0), "date");
  list.SetCount(12);
  EXPECT_EQ(list.GetString(11), "");
}

TEST(StrList, CapacityBelowTheCountDropsTheLastStrings) {
  // AddressSanitizer in the native build sees any string left beyond the capacity.
  CStrList list;
  for (const char* w : {"one", "two", "three", "four", "five"}) list.Add(w);
  // Shrinking below the count of 5 frees the last three strings; the next Add must grow the list
  // again.
  list.SetCapacity(2);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetCapacity(), 2);
  EXPECT_EQ(list.GetString(1), "two");
  list.Add("six");
  EXPECT_EQ(list.GetString(2), "six");
}

// A capacity below the count and a count above the capacity, with each
// allocation refused in turn: the list is resized whole or stays as it was
// (the native build's leak check sees a string made and lost).
TEST(StrList, ResizingIsWholeOrLeavesTheListAsItWas) {
  const struct {
    const char* what;
    void (*resize)(CStrList&);
  } rows[] = {
      {"a capacity below the count", [](CStrList& list) { list.SetCapacity(1); }},
      {"a count above the capacity", [](CStrList& list) { list.SetCount(9); }},
  };
  auto make = [](CStrList& list) {
    for (const char* w : {"one", "two", "three"}) list.Add(w);
  };
  // The room a failed resize made may stay.
  auto strings = [](const CStrList& list, bool withCapacity) {
    std::string all = withCapacity ? std::to_string(list.GetCapacity()) + ':' : "";
    for (int32_t i = 0; i < list.GetCount(); ++i)
      all += list.GetString(i).c_str() + std::string(",");
    return all;
  };
  for (const auto& row : rows) {
    const td::test::CaseScope caseScope(row.what);
    CStrList resized;
    make(resized);
    row.resize(resized);
    // The reference includes the capacity. A refused run must match it whole, or, if the resize
    // threw, match the list as it was made, with the capacity left out.
    const std::string expected = strings(resized, true);
    td::test::WalkAllocations([&](int32_t n) {
      CStrList list;
      make(list);
      const std::string before = strings(list, false);
      const td::test::SRefusedRun run =
          td::test::RunRefusingAllocation(n, [&] { row.resize(list); });
      const td::test::CaseScope caseScope(n);
      EXPECT_EQ(strings(list, !run.Threw), run.Threw ? before : expected);
    });
  }
}

// An owning list frees the object along with its string; a non-owning list leaves it alone, so the
// stack int is untouched.
TEST(StrList, OwningListFreesObjects) {
  // LeakSanitizer in the native build tells whether the object was freed.
  CStrList owning(true);
  owning.AddObject("a", ::operator new(16));
  owning.Delete(0);
  int local = 0;
  CStrList plain(false);
  plain.AddObject("b", &local);
  plain.Delete(0);
  EXPECT_EQ(local, 0);
}

// Catching through CException shows that CStreamError belongs to the family and carries the text
// it was given; CGeodeticsError also keeps its number.
TEST(Exception, FamilyCarriesMessage) {
  try {
    throw CStreamError(CStr("CFileStream::Open: Cannot open file ") + "x.tcf");
  } catch (const CException& e) {
    EXPECT_STREQ(e.what(), "CFileStream::Open: Cannot open file x.tcf");
  }
  try {
    throw CGeodeticsError(0x70032, "GeodeticDatumCreateByCode: Datum is unknown.");
  } catch (const CGeodeticsError& e) {
    EXPECT_EQ(e.GetNumber(), 0x70032u);
  }
}

}  // namespace
