/*
 * Tests CAtomicFileWriter, which writes through a temporary file whose name ends in .tmp and
 * replaces the target only on Commit. Each test starts with the target holding "old contents", and
 * TearDown resets the file faults and removes the target.
 */
#include "lib/foundation/files/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include "lib/foundation/core/ErrorCodes.h"
#include "lib/foundation/files/FileFaults.h"
#include "lib/foundation/files/FileSystem.h"
#include "tests/CaseScope.h"
#include "tests/foundation/RuntimeTestFiles.h"

namespace {

class AtomicFileWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Target = ScratchPath("atomic.dat");
    WriteBytes(m_Target, "old contents");
  }
  void TearDown() override {
    // Resets the fault arming that the step-failure test sets, so that later tests run without
    // injected faults.
    td::FileFaultArm(0);
    RemoveFile(m_Target);
  }

  // Writes "new contents" through a writer; whether Commit succeeded.
  bool WriteNew(uint32_t& error, CStr& tempName) {
    CAtomicFileWriter writer;
    if (!writer.Open(m_Target, 4096, error)) return false;
    // Taken before the write, so that after a failed write or commit the test can still check that
    // no temporary file was left.
    tempName = writer.GetTempName();
    EXPECT_TRUE(FileExists(tempName));
    writer.Stream().WriteBuf("new contents", 12, error);
    return writer.Commit(error);
  }

  CStr m_Target;
};

TEST_F(AtomicFileWriter, CommitPutsTheNewFileInPlaceOfTheOld) {
  uint32_t error = 99;
  CStr tempName;
  ASSERT_TRUE(WriteNew(error, tempName));
  EXPECT_EQ(ReadBytes(m_Target), "new contents");
  EXPECT_FALSE(FileExists(tempName));
  EXPECT_TRUE(tempName.GetLength() > 4 && tempName.Right(4) == ".tmp");
}

TEST_F(AtomicFileWriter, AWriterLeftUncommittedRemovesItsFileAndKeepsTheTarget) {
  CStr tempName;
  {
    CAtomicFileWriter writer;
    uint32_t error = 99;
    ASSERT_TRUE(writer.Open(m_Target, 4096, error));
    tempName = writer.GetTempName();
    writer.Stream().WriteBuf("partial", 7, error);
  }
  EXPECT_FALSE(FileExists(tempName));
  EXPECT_EQ(ReadBytes(m_Target), "old contents");
}

// The create, the write, the flush and the rename fail in turn: each leaves
// the old file and no temporary file; past them the write succeeds.
TEST_F(AtomicFileWriter, AFailureAtAnyStepKeepsTheOldFile) {
  // n picks the file operation to fail, 1 the first and 2 the second, until n passes the number of
  // operations the write makes.
  for (int32_t n = 1;; ++n) {
    const td::test::CaseScope caseScope(n);
    td::FileFaultArm(n);
    uint32_t error = 0;
    CStr tempName;
    const bool written = WriteNew(error, tempName);
    // A fault count below n means fewer than n operations ran, so the armed fault never fired.
    if (td::FileFaultCount() < n) {  // every step passed
      EXPECT_TRUE(written);
      // Create, write, flush and rename each failed in turn first, so the loop ends at n of 5 or
      // more.
      EXPECT_GE(n, 5);
      break;
    }
    EXPECT_FALSE(written);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(ReadBytes(m_Target), "old contents");
    // Opening can fail before a temporary name is known, so the check runs only when one was
    // given.
    if (tempName.GetLength() > 0) {
      EXPECT_FALSE(FileExists(tempName));
    }
  }
  EXPECT_EQ(ReadBytes(m_Target), "new contents");
}

}  // namespace
