/*
 * Checks the file helpers against real files in a scratch folder. The tests cover FileCopySafe's
 * progress reports, replacement of the target, copied times and attributes, and cleanup when a
 * progress callback throws. They also cover FileRenameToBackup with a held file, local-time file
 * dates and FindFiles' recursion. A run that refuses each allocation in turn checks that FindFiles
 * leaves no search open, and RunAndWait is checked for the child's exit code. Every test removes
 * the files it made.
 */
#include "lib/foundation/files/FileTools.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/foundation/time/DateTime.h"
#include "lib/foundation/core/ErrorCodes.h"
#include "tests/AllocationSeam.h"
#include "tests/foundation/RuntimeTestFiles.h"

namespace {

// Collects each percent in the vector passed as the first user pointer; every call here passes
// null as the second.
void Progress(void* user, double percent, void* user2) {
  static_cast<std::vector<double>*>(user)->push_back(percent);
  EXPECT_EQ(user2, nullptr);
}

TEST(FileTools, CopyOfAnEmptyFileReportsZeroOnceAndKeepsTimes) {
  const CStr source = ScratchPath("empty.src"), target = ScratchPath("empty.dst");
  WriteBytes(source, "");
  const uint64_t written = 130000000000000000ull;  // 2012-12-18
  uint32_t error = 1;
  // Only the last-write time is set, to a fixed value the target can be checked against.
  ASSERT_TRUE(FileSetTime(source, nullptr, nullptr, &written, error));
  SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
  std::vector<double> reports;
  ASSERT_TRUE(FileCopySafe(source, target, 1, Progress, &reports, nullptr));
  // An empty file gets a single report, at 0.
  EXPECT_EQ(reports, std::vector<double>{0.0});
  uint64_t creation = 0, access = 0, write = 0;
  ASSERT_TRUE(FileGetTime(target, &creation, &access, &write, error));
  // The target's creation and write times both come out equal to the source's write time.
  EXPECT_EQ(creation, written);
  EXPECT_EQ(write, written);
  EXPECT_TRUE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  // The copy goes through a .tmp file beside the target, and that file must not remain.
  EXPECT_FALSE(FileExists(ScratchPath("empty.tmp")));
  // Attributes are reset before the files are removed.
  SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveFile(source);
  RemoveFile(target);
}

TEST(FileTools, CopyReportsProgressAndReplacesTheTarget) {
  const CStr source = ScratchPath("big.src"), target = ScratchPath("big.dst");
  WriteBytes(source, std::string(3000, 'b'));
  WriteBytes(target, "old");
  std::vector<double> reports;
  ASSERT_TRUE(FileCopySafe(source, target, 1024, Progress, &reports, nullptr));
  // 3000 bytes in chunks of 1024: one report at 0, then one after each of the three chunks.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_DOUBLE_EQ(reports[1], 1024 * 100.0 / 3000);
  EXPECT_EQ(reports[3], 100.0);
  EXPECT_EQ(ReadBytes(target), std::string(3000, 'b'));
  // A missing source fails and leaves the target untouched.
  EXPECT_FALSE(FileCopySafe(ScratchPath("missing.src"), target, 1024, nullptr, nullptr, nullptr));
  EXPECT_EQ(ReadBytes(target), std::string(3000, 'b'));
  RemoveFile(source);
  RemoveFile(target);
}

void ThrowAtHalf(void*, double percent, void*) {
  // Reports run 0, about 34, then about 68, so the third report throws, before the last chunk is
  // copied.
  if (percent >= 50) throw 7;
}

TEST(FileTools, ACopyEndingInAnExceptionClosesAndRemovesEverything) {
  const CStr source = ScratchPath("thrown.src"), target = ScratchPath("thrown.dst");
  WriteBytes(source, std::string(3000, 't'));
  WriteBytes(target, "old");
  // The int thrown by the callback comes out of FileCopySafe unchanged.
  EXPECT_THROW(FileCopySafe(source, target, 1024, ThrowAtHalf, nullptr, nullptr), int);
  // The target keeps its old content and the .tmp file is gone.
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_FALSE(FileExists(ScratchPath("thrown.tmp")));
  // Deleting fails while a handle without delete sharing is still open.
  EXPECT_TRUE(DeleteFileA(source.c_str()));
  RemoveFile(target);
}

TEST(FileTools, AFailedRenameToBackupKeepsTheOlderBackup) {
  const CStr path = ScratchPath("held.wpt"), backup = ScratchPath("held.~wpt");
  WriteBytes(path, "new");
  WriteBytes(backup, "older");
  // An open handle that does not share deletion makes the rename fail.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // For held.wpt the backup is held.~wpt; the rename fails while the handle is held.
  FileRenameToBackup(path);
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(backup), "older");
  EXPECT_EQ(ReadBytes(path), "new");
  RemoveFile(path);
  RemoveFile(backup);
}

// Wine keeps no creation time of its own, so only what it reports is checked:
// a new file's date is now, in local time.
TEST(FileTools, FileDatesInLocalTime) {
  const CStr path = ScratchPath("dated.bin");
  WriteBytes(path, "d");
  // Starts at 1, so the check after the call shows it was cleared to 0.
  uint32_t error = 1;
  // Dates are counted in days, so 60.0 / 86400 is one minute.
  EXPECT_NEAR(GetFileDate(path, error), Now(), 60.0 / 86400);
  EXPECT_EQ(error, 0u);
  EXPECT_TRUE(SetFileDate(path, error, EncodeDateTime(2019, 6, 30, 13, 45, 10, 0)));
  EXPECT_EQ(error, 0u);
  // A NaN date is refused with kErrFileSetTime.
  EXPECT_FALSE(SetFileDate(path, error, NAN));
  EXPECT_EQ(error, kErrFileSetTime);
  GetFileDate(ScratchPath("missing.bin"), error);
  // A missing file sets kErrFileNotFound.
  EXPECT_EQ(error, kErrFileNotFound);
  RemoveFile(path);
}

// A folder holding a.txt and sub\b.txt.
void MakeFindTree(const CStr& root) {
  CreateDirectoryA(root.c_str(), nullptr);
  CreateDirectoryA((root + "\\sub").c_str(), nullptr);
  WriteBytes(root + "\\a.txt", "a");
  WriteBytes(root + "\\sub\\b.txt", "b");
}

// Removes the tree; false when some of it could not go, as a folder that a
// search still holds open cannot.
bool RemoveFindTree(const CStr& root) {
  // Files first, then folders, since a folder must be empty to go. &= attempts every step even
  // after one fails.
  bool removed = DeleteFileA((root + "\\sub\\b.txt").c_str()) != 0;
  removed &= DeleteFileA((root + "\\a.txt").c_str()) != 0;
  removed &= RemoveDirectoryA((root + "\\sub").c_str()) != 0;
  removed &= RemoveDirectoryA(root.c_str()) != 0;
  return removed;
}

TEST(FileTools, FindFilesSkipsDotEntriesAndDescends) {
  const CStr root = ScratchPath("find");
  MakeFindTree(root);
  CStrList found(false);
  // Results are full paths, with the file in root listed before the one in sub; "." and ".." are
  // never entered.
  FindFiles(root, "*.txt", true, found);
  ASSERT_EQ(found.GetCount(), 2);
  EXPECT_EQ(found.GetString(0), root + "\\a.txt");
  EXPECT_EQ(found.GetString(1), root + "\\sub\\b.txt");
  EXPECT_TRUE(RemoveFindTree(root));
}

TEST(FileTools, FindFilesClosesItsSearchesWhicheverAllocationIsRefused) {
  const CStr root = ScratchPath("findwalk");
  // Each pass rebuilds the tree, refuses allocation n during FindFiles, and then needs the whole
  // tree removable, which an open search handle would prevent.
  const int32_t allocations = td::test::WalkAllocations([&](int32_t n) {
    MakeFindTree(root);
    CStrList found(false);
    td::test::RunRefusingAllocation(n, [&] { FindFiles(root, "*.txt", true, found); });
    EXPECT_TRUE(RemoveFindTree(root)) << "allocation " << n << " refused";
  });
  // The walk must have seen FindFiles allocate at least once.
  EXPECT_GT(allocations, 0);
}

TEST(FileTools, RunAndWaitGivesTheExitCode) {
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  const CStr cmd = CStr(system) + "\\cmd.exe";
  uint32_t code = 0;
  // The command line repeats the program name as its first token; cmd's /c exit 7 sets the exit
  // code.
  ASSERT_TRUE(RunAndWait(cmd, "cmd.exe /c exit 7", "", SW_HIDE, code));
  EXPECT_EQ(code, 7u);
  // A program that does not exist makes RunAndWait answer false.
  EXPECT_FALSE(RunAndWait(CStr(system) + "\\no-such-program.exe", "x", "", SW_HIDE, code));
}

}  // namespace
