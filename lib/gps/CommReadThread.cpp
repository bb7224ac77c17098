/*
 * Runs the read loop of a CCommPort on its own thread. Each non-empty read is handed to the port
 * with a clock stamp, and a receive event is posted whenever AddPacket returns true. The
 * destructor cancels any blocked read until the thread has ended.
 */
#include "lib/gps/CommReadThread.h"

#include <windows.h>

#include "lib/foundation/time/Clock.h"
#include "lib/foundation/core/ErrorCodes.h"
#include "lib/gps/CommPort.h"
#include "lib/gps/CommPortApi.h"

namespace {

// Far longer than the port's read time-out.
constexpr uint32_t kReadEndWaitMs = 500;

}  // namespace

CCommReadThread::CCommReadThread(CThread* owner, CCommPort* port, const char* name)
    : CThread(owner, name), m_Port(port) {}

CCommReadThread::~CCommReadThread() {
  while (!WaitForEnd(kReadEndWaitMs)) g_CommPortApi.CancelSynchronousIo(GetThreadHandle());
}

void CCommReadThread::Execute(uint32_t& result) {
  result = 0;
  const HANDLE handle = m_Port->CurrentHandle();
  uint8_t buffer[CCommPacketList::kMaxPacketSize];
  while (!IsTerminating()) {
    DWORD count = 0;
    if (!g_CommPortApi.ReadFile(handle, buffer, sizeof buffer, &count, nullptr)) break;
    if (count > 0 && m_Port->AddPacket(buffer, count, ReadClock()))
      PostEvent(MakeCallback(CCommPort::ReceiveEvent, m_Port));
  }
  // A failed read while still running is reported as a read error; a read that fails during
  // termination leaves result 0.
  if (!IsTerminating()) result = kErrComRead;
}
