/*
 * Loads .bmp files into new bitmaps, and replaces a control's owned bitmap fields, freeing what
 * they held.
 */
#include "lib/widgets/BitmapFile.h"

#include <memory>

#include "lib/bitmap/Bmp32.h"

std::unique_ptr<CBmp32> LoadBitmapFile(const CStr& path) {
  auto bitmap = std::make_unique<CBmp32>(0, 0, false);
  // Starts non-zero, so a LoadBmp that never writes it counts as a failure.
  uint32_t error = 1;
  bitmap->LoadBmp(&path, 1, 1, nullptr, &error);
  if (error != 0) return nullptr;
  return bitmap;
}

bool LoadBitmapFile(CBmp32*& role, const CStr& path) {
  delete role;
  role = nullptr;
  role = LoadBitmapFile(path).release();
  return role != nullptr;
}

void ReplaceWithCopy(CBmp32*& role, CBmp32* source) {
  std::unique_ptr<CBmp32> copy;
  if (source) {
    copy = std::make_unique<CBmp32>(0, 0, false);
    copy->Assign(source);
  }
  delete role;
  role = copy.release();
}
