/*
 * Holds a bitmap's pixels in one CBmpPixels block, made by MakePixels at a given size and format
 * and installed by TakePixels. Every change of size, load or reduction builds the new block aside
 * first, so a throw before TakePixels leaves the current pixels in place. ReadImage opens the
 * file, reads the header and palette, plans the reduced destination, and has a CBmpLoader fill
 * freshly made pixels. The slot methods (SetSize, LoadBmp, LoadTga, SaveBmp, ShrinkTo,
 * LoadFromFile, GetTextExtent) catch every exception and turn it into an error code, an empty
 * bitmap or a zero size.
 */
#include "lib/bitmap/Bmp.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lib/bitmap/BlockReducer.h"
#include "lib/bitmap/BmpLoader.h"
#include "lib/bitmap/BmpModule.h"
#include "lib/bitmap/BmpWriter.h"
#include "lib/bitmap/ImageHeaders.h"
#include "lib/bitmap/PixelFormat.h"
#include "lib/foundation/core/AllocationFaults.h"
#include "lib/foundation/files/AtomicFileWriter.h"
#include "lib/bitmap/ScanlineConvert.h"
#include "lib/foundation/streams/BufferedFileStream.h"
#include "lib/foundation/core/ErrorCodes.h"
#include "lib/foundation/files/FileName.h"

namespace {

// Buffer size of the file stream that ReadImage opens.
constexpr int32_t kImageFileBuffer = 64 * 1024;

}  // namespace

// When m_OwnDC is set, MakePixels attaches a device context to each new pixel block.
CBmp::CBmp(bool ownDC) : m_OwnDC(ownDC) {}

CBmp::~CBmp() = default;

void CBmpPixels::Swap(CBmpPixels& other) noexcept {
  std::swap(dib, other.dib);
  std::swap(dc, other.dc);
  std::swap(bits, other.bits);
  std::swap(width, other.width);
  std::swap(height, other.height);
  std::swap(stride, other.stride);
  rows.swap(other.rows);
}

// Negative sizes count as zero, the same clamp MakePixels applies. So Resize(-3, 5) on a 0 x 5
// bitmap does nothing.
bool CBmp::IsSize(int32_t width, int32_t height) const {
  return std::max(width, 0) == Width() && std::max(height, 0) == Height();
}

// The stored stride is capped to INT32_MAX, but the 64-bit stride gives the byte count and row
// pointers. A zero width or height records the sizes and returns before allocating, leaving bits
// and rows unset.
void CBmp::MakePixels(int32_t width, int32_t height, CBmpPixels& pixels) {
  const int32_t format = GetPixelFormat();
  pixels.width = std::max(width, 0);
  pixels.height = std::max(height, 0);
  const int64_t stride = PixelFormatStride(pixels.width, format);
  pixels.stride = static_cast<int32_t>(std::min<int64_t>(stride, INT32_MAX));
  if (stride == 0 || pixels.height == 0) return;
  // An overflowing product saturates to INT64_MAX rather than wrapping, so AllocatePixels sees it
  // as above kMaxBitmapBytes.
  const int64_t bytes = stride > INT64_MAX / pixels.height ? INT64_MAX : stride * pixels.height;
  AllocatePixels(pixels, bytes, format);
  if (m_OwnDC) pixels.AttachDC();
  // Height + 1 pointers: the last points just past the final row. With height 3 and stride 40, the
  // offsets are 0, 40, 80 and 120.
  pixels.rows.reset(new uint8_t*[static_cast<size_t>(pixels.height) + 1]);
  uint8_t* base = static_cast<uint8_t*>(pixels.bits);
  for (int32_t y = 0; y <= pixels.height; ++y)
    pixels.rows[y] = base + static_cast<ptrdiff_t>(y) * stride;
}

// Each failed attempt (too large, an injected allocation fault, or TryAllocate refusing) asks the
// handler, with the size capped to UINT32_MAX. It retries while the handler returns true and
// throws when there is no handler or it returns false.
void CBmp::AllocatePixels(CBmpPixels& pixels, int64_t bytes, int32_t format) {
  if (format != pfX1R5G5B5 && format != pfA1R5G5B5 && format != pfR8G8B8 && format != pfX8R8G8B8 &&
      format != pfA8R8G8B8)
    throw "CBmp::InitBitmapInfo: Unsupported pixel format.";
  while (bytes > kMaxBitmapBytes || td::AllocationFaultHit(static_cast<size_t>(bytes)) ||
         !pixels.TryAllocate(bytes, format)) {
    AllocFailHandler handler = GetAllocFailHandler();
    if (!handler || !handler(static_cast<uint32_t>(std::min<int64_t>(bytes, UINT32_MAX))))
      throw "CBmp::SetSize: Can't allocate the DIB handle";
  }
}

void CBmp::Resize(int32_t width, int32_t height) {
  if (IsSize(width, height)) return;
  CBmpPixels pixels;
  MakePixels(width, height, pixels);
  TakePixels(pixels);
}

void CBmp::MakeEmpty() noexcept {
  CBmpPixels none;
  TakePixels(none);
}

// On any exception the bitmap ends up empty, not at its old size.
void CBmp::SetSize(int32_t width, int32_t height) {
  try {
    Resize(width, height);
  } catch (...) {
    MakeEmpty();
  }
}

HDC CBmp::GetDC() { return m_Pixels.dc; }
int32_t CBmp::GetHeight() { return Height(); }
int32_t CBmp::GetStride() { return Stride(); }
int32_t CBmp::GetWidth() { return Width(); }

// The 32-bit product of stride and height, plus 32 bytes when includeObject is nonzero.
uint32_t CBmp::GetMemorySize(uint8_t includeObject) {
  return static_cast<uint32_t>(Stride()) * static_cast<uint32_t>(Height()) +
         (includeObject ? 32 : 0);
}

void CBmp::GetRect(SRectI* rect) { *rect = {0, 0, Width(), Height()}; }

// Pixel centres lie on integer coordinates, so the bounds reach half a pixel beyond them.
void CBmp::GetPixBounds(SRectD* rect) { *rect = {-0.5, -0.5, Width() - 0.5, Height() - 0.5}; }

void CBmp::GetBufferDesc(SPixelBufferDesc* desc) {
  *desc = {GetPixelFormat(), Stride(), Width(), Height(), Stride(), -Stride()};
}

// Any failure to measure reports a 0 x 0 size.
void CBmp::GetTextExtent(const CStr* text, HFONT font, SIZE* size) {
  try {
    *size = MeasureText(*text, font);
  } catch (...) {
    *size = {0, 0};
  }
}

uint32_t CBmp::ReadImage(const CStr& path, bool tga, uint32_t factor, bool alpha,
                         SPixelBufferDesc* sourceOut) {
  // A factor of 0 is refused before the file is opened.
  if (factor < 1) return kErrUnknown;
  CBufferedFileStream file;
  uint32_t error = kErrNone;
  if (!file.Open(path, kFileModeRead | kFileShareRead, kImageFileBuffer, error)) return error;
  uint8_t palette[kPaletteBytes];
  SImageSource source;
  if (!ReadImageSource(file, tga, alpha, palette, source, error)) return error;
  // The caller gets the source description even if a later step fails.
  if (sourceOut) *sourceOut = source.desc;
  const int32_t shrink = static_cast<int32_t>(std::min<uint32_t>(factor, INT32_MAX));
  // Integer division: a 1001 x 601 source with factor 4 gives 250 x 150.
  const int32_t width = source.desc.width / shrink, height = source.desc.height / shrink;
  const int32_t format = GetPixelFormat();
  const int64_t rowBytes = PixelFormatStride(width, format);
  if (!FitsInMemory(rowBytes, height)) return kErrImageTooLarge;
  const int32_t stride = static_cast<int32_t>(rowBytes);
  const SPixelBufferDesc planned = {format, stride, width, height, stride, -stride};
  // The loader reports problems with the planned description through error from its constructor,
  // before any pixels are allocated.
  CBmpLoader loader(file, source, palette, planned, shrink, error);
  if (error != kErrNone) return error;
  CBmpPixels pixels;
  MakePixels(width, height, pixels);
  if (!loader.ReadRows(pixels.bits, height, nullptr, error)) return error;
  // Pixels are installed only after every row was read, so a failed read leaves the bitmap
  // unchanged.
  TakePixels(pixels);
  return kErrNone;
}

void CBmp::LoadBmp(const CStr* path, uint32_t shrink, uint8_t alpha, void* param, uint32_t* error) {
  try {
    *error = ReadImage(*path, false, shrink, alpha != 0, static_cast<SPixelBufferDesc*>(param));
  } catch (...) {
    *error = kErrUnknown;
  }
}

// A zero or negative shrink becomes 0, which ReadImage rejects with kErrUnknown.
void CBmp::LoadTga(const CStr* path, int32_t shrink, void* param, uint32_t* error) {
  try {
    *error = ReadImage(*path, true, shrink < 1 ? 0 : static_cast<uint32_t>(shrink), false,
                       static_cast<SPixelBufferDesc*>(param));
  } catch (...) {
    *error = kErrUnknown;
  }
}

// Writes nothing when there are no pixels. The writer's error code is not passed back, and param
// is read as the progress record.
void CBmp::SaveBmp(const CStr* path, void* param) {
  try {
    if (!HasPixels()) return;
    SPixelBufferDesc desc;
    GetBufferDesc(&desc);
    const auto* progress = static_cast<const SImageProgress*>(param);
    const void* pixels = Bits();
    uint32_t error;
    WriteFileReplacing(
        *path,
        [&](CStream& stream, uint32_t& e) {
          return WriteBmp(stream, pixels, desc, desc.format, nullptr, rcNone, progress, e);
        },
        error);
  } catch (...) {
  }
}

void CBmp::ReduceInto(CBmp& destination, int32_t factor, bool roundUp) {
  // A width of 10 with factor 3 gives 3, or 4 with roundUp, where the last block covers one source
  // column.
  const int32_t width = Width() / factor + (roundUp && Width() % factor ? 1 : 0);
  const int32_t height = Height() / factor + (roundUp && Height() % factor ? 1 : 0);
  const int32_t format = destination.GetPixelFormat();
  const bool direct = format == pfA8R8G8B8 || format == pfX8R8G8B8;
  // A destination format that is neither 32-bit nor reachable by a converter from X8R8G8B8 leaves
  // the destination untouched.
  if (!direct && !FindScanlineConverter(pfX8R8G8B8, format)) return;
  CBmpPixels pixels;  // made aside, so that the destination may be this bitmap
  destination.MakePixels(width, height, pixels);
  // With an empty source or no allocated bits, the destination still receives the new pixels, with
  // no rows written.
  if (HasPixels() && pixels.bits) {
    CBlockReducer reducer(factor, width, Width());
    std::vector<uint32_t> argb(static_cast<size_t>(Width()));
    std::vector<uint32_t> reduced(static_cast<size_t>(width));
    const int32_t sourceFormat = GetPixelFormat();
    for (int32_t y = 0; y < height; ++y) {
      // Each destination row gathers source rows y x factor up to the next block. The last block
      // stops at Height() and may hold fewer rows.
      const int64_t last = std::min<int64_t>(int64_t{y} * factor + factor, Height());
      for (int64_t sy = int64_t{y} * factor; sy < last; ++sy) {
        const uint8_t* row = static_cast<const uint8_t*>(Bits()) + sy * Stride();
        ScanlineConvert(reinterpret_cast<uint8_t*>(argb.data()), row, sourceFormat, pfA8R8G8B8,
                        nullptr, Width());
        reducer.AddRow(argb.data());
      }
      reducer.TakeRow(reduced.data());
      const uint8_t* in = reinterpret_cast<const uint8_t*>(reduced.data());
      if (direct)
        std::memcpy(pixels.rows[y], in, static_cast<size_t>(width) * 4);
      else
        ScanlineConvert(pixels.rows[y], in, pfX8R8G8B8, format, nullptr, width);
    }
  }
  destination.TakePixels(pixels);
}

// A null destination or a factor below 1 is ignored; an exception leaves the destination empty.
void CBmp::ShrinkTo(CBmp* destination, int32_t factor, uint8_t roundUp) {
  if (!destination || factor < 1) return;
  try {
    ReduceInto(*destination, factor, roundUp != 0);
  } catch (...) {
    destination->MakeEmpty();
  }
}

void CBmp::LoadFromFile(const CStr* path, uint32_t shrink, uint8_t flag, void* param,
                        uint32_t* error) {
  try {
    // The extension is compared case-insensitively. flag reaches only the BMP loader, as its alpha
    // switch, and other extensions give kErrFileTypeUnknown.
    const CStr ext = ExtractFileExt(*path);
    if (ext.CompareNoCase(".bmp") == 0)
      LoadBmp(path, shrink, flag, param, error);
    else if (ext.CompareNoCase(".tga") == 0)
      LoadTga(path, static_cast<int32_t>(shrink), param, error);
    else
      *error = kErrFileTypeUnknown;
  } catch (...) {
    *error = kErrUnknown;
  }
}
