/*
 * Reports the baud rates a numbered COM port can be set to. The port is opened for queries only,
 * its properties are read, and each settable-rate bit found in the table below adds its rate.
 * Every system call and the debug trace go through g_CommPortApi, so a test can make any step
 * fail. A port that cannot be opened or queried leaves the list empty and traces the reason.
 */
#include "lib/gps/CommPortProbe.h"

#include <windows.h>

#include <cstdio>

#include "lib/foundation/text/Str.h"
#include "lib/gps/CommPortApi.h"

namespace {

struct SBaudBit {
  DWORD Bit;
  int32_t Rate;
};

// Entries run by rising rate, so the list comes out ascending; a settable bit not listed here adds
// nothing.
const SBaudBit kBaudBits[] = {
    {BAUD_075, 75},        {BAUD_110, 110},     {BAUD_150, 150},   {BAUD_300, 300},
    {BAUD_600, 600},       {BAUD_1200, 1200},   {BAUD_1800, 1800}, {BAUD_2400, 2400},
    {BAUD_4800, 4800},     {BAUD_7200, 7200},   {BAUD_9600, 9600}, {BAUD_14400, 14400},
    {BAUD_19200, 19200},   {BAUD_38400, 38400}, {BAUD_56K, 56000}, {BAUD_57600, 57600},
    {BAUD_115200, 115200}, {BAUD_128K, 128000},
};

void DebugLine(const CStr& text) { g_CommPortApi.OutputDebugStringA(text.c_str()); }

void AddSettableRates(HANDLE handle, const CStr& device, CArray<int32_t>& rates) {
  COMMPROP properties = {};
  if (!g_CommPortApi.GetCommProperties(handle, &properties)) {
    DebugLine(device + " Commproperties failed\n\n");
    return;
  }
  for (const SBaudBit& baud : kBaudBits)
    if (properties.dwSettableBaud & baud.Bit) rates.Add(baud.Rate);
}

// Opens the port for queries only and adds the rates it can be set to; the
// port is closed again however this ends.
void AddRatesOfOpenedPort(const char* name, const CStr& device, CArray<int32_t>& rates) {
  // Access 0 and share mode 0 let the handle query properties but not read or write; CCommHandle
  // closes it through the table on every return path.
  const CCommHandle port(g_CommPortApi.CreateFileA(name, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  DebugLine(device + " Start\n");
  if (!port.IsOpen()) {
    DebugLine(device + " Not opened\n\n");
    return;
  }
  AddSettableRates(port.Get(), device, rates);
}

}  // namespace

void EnumCommPorts(CArray<int32_t>& ports) {
  ports.Clear();
  throw "EnumCommPorts: Only supported on CE due to FindFirstFileEx which is "
        "not supported on "
        "Windows 98.";
}

void ProbeCommPortBaudRates(uint32_t portNumber, CArray<int32_t>& rates) {
  rates.Clear();
  char name[32];
  // Port 3 gives \\.\COM3; the device-namespace prefix is needed to open ports numbered above 9.
  std::snprintf(name, sizeof name, "\\\\.\\COM%u", static_cast<unsigned>(portNumber));
  const CStr device(name);
  Sleep(200);
  AddRatesOfOpenedPort(name, device, rates);
  // End is traced on every path, after either Start or Not opened.
  DebugLine(device + " End\n");
}
