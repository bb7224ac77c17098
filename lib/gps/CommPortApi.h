// The system calls of the serial port, gathered in one table so that tests
// can put failures in their place. The table holds the real functions unless
// a test swaps an entry; tests restore it before another port runs.
#pragma once

#include <windows.h>

#include "lib/foundation/core/HandleOwner.h"

struct SCommPortApi {
  HANDLE(WINAPI* CreateFileA)
  (LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
  BOOL(WINAPI* GetCommState)(HANDLE, LPDCB);
  BOOL(WINAPI* SetCommState)(HANDLE, LPDCB);
  BOOL(WINAPI* SetCommTimeouts)(HANDLE, LPCOMMTIMEOUTS);
  BOOL(WINAPI* ReadFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
  BOOL(WINAPI* CloseHandle)(HANDLE);
  BOOL(WINAPI* GetCommProperties)(HANDLE, LPCOMMPROP);
  void(WINAPI* OutputDebugStringA)(LPCSTR);
  BOOL(WINAPI* CancelSynchronousIo)(HANDLE);
};

// The real functions.
extern const SCommPortApi kCommPortSystemApi;
// The table every port and the baud-rate probe call through.
extern SCommPortApi g_CommPortApi;

// Closes a port's handle through the table.
struct SCloseCommHandle {
  void operator()(HANDLE handle) const noexcept { g_CommPortApi.CloseHandle(handle); }
};
// A port's handle, closed through the table when its owner goes.
using CCommHandle = CHandleOwner<SCloseCommHandle>;
