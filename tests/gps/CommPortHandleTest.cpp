// The port's system handle: closed on every way out of the code that opened
// it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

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

BOOL WINAPI RecordClose(HANDLE handle) {
  if (handle == g_Opened) {
    --g_Unclosed;
    g_Opened = INVALID_HANDLE_VALUE;
  }
  return CloseHandle(handle);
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

}  // namespace
