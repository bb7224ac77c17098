// The port's system handle: closed on every way out of the code that opened
// it, and never closed while the read thread may still read through it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "lib/foundation/core/Object.h"
#include "lib/gps/CommPort.h"
#include "lib/gps/CommPortApi.h"
#include "lib/gps/CommPortProbe.h"
#include "tests/AllocationSeam.h"

namespace {

// The handles of the ports the code under test opened and has not closed.
// The stand-ins allocate nothing, so that an armed allocation is never theirs.
int g_Unclosed = 0;
std::atomic<HANDLE> g_Opened{INVALID_HANDLE_VALUE};

HANDLE WINAPI RecordOpen(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                         DWORD disposition, DWORD flags, HANDLE tmpl) {
  const HANDLE handle = CreateFileA(name, access, share, security, disposition, flags, tmpl);
  if (handle != INVALID_HANDLE_VALUE) {
    g_Opened = handle;
    ++g_Unclosed;
  }
  return handle;
}

// What the read thread did with the port's handle.
std::atomic<bool> g_Reading{false};
std::atomic<bool> g_ClosedUnderARead{false};
std::atomic<bool> g_ReadAfterClose{false};
std::atomic<bool> g_ReadNeverEnded{false};
HANDLE g_ReadStarted = nullptr;  // events
HANDLE g_EndRead = nullptr;

BOOL WINAPI RecordClose(HANDLE handle) {
  if (handle == g_Opened) {
    --g_Unclosed;
    g_Opened = INVALID_HANDLE_VALUE;
    if (g_Reading) g_ClosedUnderARead = true;
    if (g_EndRead) SetEvent(g_EndRead);  // closing was how a blocked read used to end
  }
  return CloseHandle(handle);
}

// A read that does not return by itself, as from a device that ignores the
// read time-outs: only a cancel or a close ends it (or, so that a port that
// does neither cannot hang the tests, a long wait that counts as a failure).
BOOL WINAPI BlockedRead(HANDLE handle, LPVOID, DWORD, LPDWORD count, LPOVERLAPPED) {
  *count = 0;
  if (handle != g_Opened) {
    g_ReadAfterClose = true;
    return FALSE;
  }
  g_Reading = true;
  SetEvent(g_ReadStarted);
  if (WaitForSingleObject(g_EndRead, 60000) != WAIT_OBJECT_0) g_ReadNeverEnded = true;
  g_Reading = false;
  SetLastError(ERROR_OPERATION_ABORTED);
  return FALSE;
}

BOOL WINAPI CancelRead(HANDLE) {
  SetEvent(g_EndRead);
  return TRUE;
}

BOOL WINAPI SettableRates(HANDLE, LPCOMMPROP properties) {
  properties->dwSettableBaud = BAUD_4800 | BAUD_9600 | BAUD_19200 | BAUD_38400 | BAUD_115200;
  return TRUE;
}

void WINAPI NoDebugOutput(LPCSTR) {}

class CommPortHandle : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Unclosed = 0;
    g_Opened = INVALID_HANDLE_VALUE;
    g_CommPortApi.CreateFileA = RecordOpen;
    g_CommPortApi.CloseHandle = RecordClose;
  }
  void TearDown() override {
    g_CommPortApi = kCommPortSystemApi;
    if (g_Unclosed > 0) CloseHandle(g_Opened.load());  // a leak already reported
    for (HANDLE* event : {&g_ReadStarted, &g_EndRead}) {
      if (*event) CloseHandle(*event);
      *event = nullptr;
    }
  }
};

TEST_F(CommPortHandle, TheProbeClosesThePortWhicheverAllocationIsRefused) {
  g_CommPortApi.GetCommProperties = SettableRates;
  g_CommPortApi.OutputDebugStringA = NoDebugOutput;
  CArray<int32_t> rates;
  const int32_t allocations = td::test::WalkAllocations([&](int32_t n) {
    td::test::RunRefusingAllocation(n, [&] { ProbeCommPortBaudRates(27, rates); });
    EXPECT_EQ(g_Unclosed, 0) << "allocation " << n << " refused";
    if (g_Unclosed > 0) RecordClose(g_Opened.load());
  });
  EXPECT_GT(allocations, 0);
  EXPECT_EQ(rates.GetCount(), 5);
}

TEST_F(CommPortHandle, ClosingCancelsABlockedReadAndClosesTheHandleOnlyAfterIt) {
  g_ReadStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_EndRead = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_Reading = false;
  g_ClosedUnderARead = false;
  g_ReadAfterClose = false;
  g_ReadNeverEnded = false;
  g_CommPortApi.ReadFile = BlockedRead;
  g_CommPortApi.CancelSynchronousIo = CancelRead;
  const std::unique_ptr<CCommPort, void (*)(CCommPort*)> port(new CCommPort(nullptr),
                                                              [](CCommPort* p) { td::Free(p); });
  port->SetPortNumber(26);
  uint32_t error = 99;
  port->Open("CommTest", &error);
  ASSERT_EQ(error, 0u);
  ASSERT_EQ(WaitForSingleObject(g_ReadStarted, 10000), WAIT_OBJECT_0);
  port->Close();
  EXPECT_FALSE(port->IsOpen());
  EXPECT_FALSE(g_ClosedUnderARead);
  EXPECT_FALSE(g_ReadAfterClose);
  EXPECT_FALSE(g_ReadNeverEnded);
  EXPECT_EQ(g_Unclosed, 0);
}

}  // namespace
