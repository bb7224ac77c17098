/*
 * Holds two tables of serial-port system functions: the real ones, and the live table that every
 * call uses, which starts as a copy of them.
 */
#include "lib/gps/CommPortApi.h"

const SCommPortApi kCommPortSystemApi = {
    ::CreateFileA, ::GetCommState,      ::SetCommState,       ::SetCommTimeouts,     ::ReadFile,
    ::CloseHandle, ::GetCommProperties, ::OutputDebugStringA, ::CancelSynchronousIo,
};

SCommPortApi g_CommPortApi = kCommPortSystemApi;
