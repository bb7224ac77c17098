// Walking the entries of a file search (Windows only).
#pragma once

#include <windows.h>

#include "lib/foundation/core/HandleOwner.h"

// Calls visit(const WIN32_FIND_DATAA&) with each entry that a search for the
// pattern (a folder and a mask, "C:\\maps\\*.bmp") finds; nothing when it
// finds none. The search is closed however the walk ends, visit's exceptions
// included.
template <class Visit>
void ForEachFoundEntry(const char* pattern, Visit visit) {
  WIN32_FIND_DATAA entry;
  const CHandleOwner<SCloseFind> search(FindFirstFileA(pattern, &entry));
  if (!search.IsOpen()) return;
  do {
    visit(entry);
  } while (FindNextFileA(search.Get(), &entry));
}
