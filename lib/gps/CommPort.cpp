/*
 * Opens a numbered serial port through g_CommPortApi with the settings kept in the port's fields,
 * and runs a CCommReadThread that reads the handle and hands chunks to AddPacket. m_Lock, shared
 * by the owner thread and the read thread, guards the handle and the packet list. On the owner
 * thread, ReceiveEvent passes each receive event to OnReceive or drops a packet, and
 * ThreadEndEvent reports a non-zero thread result to OnTerminate. Close ends the thread before it
 * closes the handle.
 */
#include "lib/gps/CommPort.h"

#include <windows.h>

#include <cstdio>

#include "lib/foundation/core/ErrorCodes.h"
#include "lib/foundation/exports/Guard.h"
#include "lib/gps/CommPortApi.h"
#include "lib/gps/CommReadThread.h"

namespace {

constexpr DWORD kOpenDelayMs = 200;
constexpr WORD kFlowLimit = 1024;
// XON and XOFF are the ASCII control characters DC1 and DC3.
constexpr char kXon = 17, kXoff = 19;

uint32_t OpenErrorCode(DWORD systemError) {
  switch (systemError) {
    case ERROR_FILE_NOT_FOUND:
      return kErrComNotFound;
    case ERROR_ACCESS_DENIED:
      return kErrComInUse;
    default:
      return kErrComOpen;
  }
}

// Handshake 0 none, 1 RTS/CTS, 2 XON/XOFF; any other leaves flow control as
// read.
void ApplyHandshake(DCB& dcb, uint32_t handshake) {
  // Example: handshake 1 turns on CTS output flow and RTS handshaking with XON/XOFF off; handshake
  // 3 keeps the XON/XOFF and RTS settings GetCommState read.
  if (handshake > 2) return;
  dcb.fOutxCtsFlow = handshake == 1;
  dcb.fOutX = dcb.fInX = handshake == 2;
  dcb.fRtsControl = handshake == 1 ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
}

// A read returns at once with what waits, else waits for the first byte, and
// gives up after 100 ms without data.
COMMTIMEOUTS PortTimeouts() {
  COMMTIMEOUTS timeouts = {};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = 100;
  timeouts.WriteTotalTimeoutMultiplier = 100;
  // Writes time out after 100 ms per byte plus 1000 ms: 10 bytes get up to 2000 ms.
  timeouts.WriteTotalTimeoutConstant = 1000;
  return timeouts;
}

}  // namespace

CCommPort::CCommPort(CThread* owner) : m_Handle(INVALID_HANDLE_VALUE), m_Owner(owner) {}

CCommPort::~CCommPort() { Close(); }

void TD_STDCALL CCommPort::Open(const char* name, uint32_t* error) {
  uint32_t code = 0;
  try {
    OpenChecked(name ? name : "", code);
  } catch (...) {
    delete m_Thread;
    m_Thread = nullptr;
    CloseHandleLocked();
    code = kErrUnknown;
  }
  if (error) *error = code;
}

void CCommPort::OpenChecked(const char* name, uint32_t& error) {
  if (m_Open) return;
  m_Handle = OpenDevice(error);
  if (error != 0) return;
  m_Thread = new CCommReadThread(m_Owner, this, name);
  if (m_Thread->IsFinished()) {  // the system could not start it
    delete m_Thread;
    m_Thread = nullptr;
    CloseHandleLocked();
    error = kErrUnknown;
    return;
  }
  // Set before Resume so the event is in place before the thread can end.
  m_Thread->OnTerminate = MakeCallback(ThreadEndEvent, this);
  m_Open = true;
  m_Thread->Resume();
}

void* CCommPort::OpenDevice(uint32_t& error) {
  char device[32];
  // Example: port 3 gives \\.\COM3; the device-namespace prefix also lets COM10 and higher open.
  std::snprintf(device, sizeof device, "\\\\.\\COM%u", static_cast<unsigned>(m_PortNumber));
  Sleep(kOpenDelayMs);
  CCommHandle port(g_CommPortApi.CreateFileA(device, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
  if (!port.IsOpen()) {
    error = OpenErrorCode(GetLastError());
    return INVALID_HANDLE_VALUE;
  }
  return ConfigureDevice(port.Get(), error) ? port.Release() : INVALID_HANDLE_VALUE;
}

bool CCommPort::ConfigureDevice(void* handle, uint32_t& error) {
  // Starting from the state GetCommState reads keeps every field not set below at the driver's
  // value; the defaults give 4800 baud, 8 data bits, no parity and one stop bit.
  DCB dcb = {};
  dcb.DCBlength = sizeof dcb;
  if (!g_CommPortApi.GetCommState(handle, &dcb)) {
    error = kErrComGetState;
    return false;
  }
  dcb.BaudRate = m_BaudRate;
  dcb.fBinary = 1;
  dcb.fParity = m_Parity != 0;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = 0;
  dcb.fTXContinueOnXoff = 0;
  dcb.fErrorChar = m_ErrorCharEnabled;
  dcb.fNull = 0;
  dcb.fAbortOnError = 0;
  dcb.XonLim = kFlowLimit;
  dcb.XoffLim = kFlowLimit;
  dcb.ByteSize = m_ByteSize;
  dcb.Parity = static_cast<BYTE>(m_Parity);
  dcb.StopBits = static_cast<BYTE>(m_StopBits);
  dcb.XonChar = kXon;
  dcb.XoffChar = kXoff;
  dcb.ErrorChar = static_cast<char>(m_ErrorChar);
  dcb.EofChar = 0;
  dcb.EvtChar = 0;
  ApplyHandshake(dcb, m_Handshake);
  if (!g_CommPortApi.SetCommState(handle, &dcb)) {
    error = kErrComSetState;
    return false;
  }
  COMMTIMEOUTS timeouts = PortTimeouts();
  if (!g_CommPortApi.SetCommTimeouts(handle, &timeouts)) {
    error = kErrComTimeouts;
    return false;
  }
  return true;
}

void TD_STDCALL CCommPort::Close() {
  if (!m_Open) return;
  m_Open = false;
  delete m_Thread;  // drops the events it posted
  m_Thread = nullptr;
  // The handle closes only after the thread is deleted, which waits for it, so the read thread is
  // done with the handle.
  CloseHandleLocked();
  CCriticalSectionLock guard(m_Lock);
  m_Packets.Clear();
}

bool TD_STDCALL CCommPort::ReadPacket(uint8_t* buffer, uint32_t* size, uint64_t* time) {
  return td::Guard(false, [&]() -> bool {
    uint32_t bytes = 0;
    uint64_t stamp = 0;
    {
      CCriticalSectionLock guard(m_Lock);
      if (!m_Packets.Take(buffer, bytes, stamp)) return false;
    }
    if (size) *size = bytes;
    if (time) *time = stamp;
    return true;
  });
}

size_t CCommPort::GetPacketCount() {
  CCriticalSectionLock guard(m_Lock);
  return m_Packets.GetCount();
}

void* CCommPort::CurrentHandle() {
  CCriticalSectionLock guard(m_Lock);
  return m_Handle;
}

void CCommPort::CloseHandleLocked() {
  CCriticalSectionLock guard(m_Lock);
  // Under m_Lock, so CurrentHandle on another thread sees either the open handle or
  // INVALID_HANDLE_VALUE.
  if (m_Handle == INVALID_HANDLE_VALUE) return;
  g_CommPortApi.CloseHandle(m_Handle);
  m_Handle = INVALID_HANDLE_VALUE;
}

bool CCommPort::AddPacket(const uint8_t* data, uint32_t size, uint64_t stamp) {
  CCriticalSectionLock guard(m_Lock);
  return m_Packets.Add(data, size, stamp);
}

// Owner thread. The port may be gone once a host callback returns.
void CCommPort::ReceiveEvent(void* context, CThread*) {
  CCommPort* port = static_cast<CCommPort*>(context);
  // Returns right after the host callback, touching the port no more, since the callback may have
  // deleted it.
  if (port->m_OnReceive.IsSet()) {
    reinterpret_cast<TCommReceiveFunc>(port->m_OnReceive.Function)(port->m_OnReceive.Context);
    return;
  }
  // Without a receive callback one packet is dropped per event, so the list does not keep growing.
  uint8_t discarded[CCommPacketList::kMaxPacketSize];
  port->ReadPacket(discarded, nullptr, nullptr);
}

void CCommPort::ThreadEndEvent(void* context, CThread* sender) {
  CCommPort* port = static_cast<CCommPort*>(context);
  const uint32_t result = sender->GetResult();
  if (result == 0 || !port->m_OnTerminate.IsSet()) return;
  // The text is a local copy, so the pointer handed to the host is valid only during the call.
  const CStr text = sender->GetErrorText() ? *sender->GetErrorText() : CStr();
  reinterpret_cast<TCommTerminateFunc>(port->m_OnTerminate.Function)(port->m_OnTerminate.Context,
                                                                     result, &text);
}
