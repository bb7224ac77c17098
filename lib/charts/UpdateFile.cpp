/*
 * Reads, checks and writes update files. Reading starts with UpdReadHeader, which maps the version
 * that follows the file tag to a format. UpdReadBody then seeks to the fixed descriptor offset. In
 * format 2 this is a binary descriptor that locates the record table, the chart descriptor and
 * blocks A, B and C by offset and size, each checked to lie inside the file; format 1 stores its
 * fields one after another and produces the same descriptor. Tile patches and block C are inflated
 * on demand into capped memory streams, and ApplyTilePatch writes a patch's colour runs into a
 * tile. Writers create the file with a first descriptor, append blocks and records while recording
 * their offsets in the descriptor, and finish with WriteDescriptor rewriting it in place.
 */
#include "lib/charts/UpdateFile.h"

#include <cstdint>
#include <cstring>

#include "lib/foundation/streams/Checksum.h"
#include "lib/foundation/core/ErrorCodes.h"
#include "lib/foundation/files/FileSystem.h"
#include "lib/foundation/streams/StreamWindow.h"

namespace {

constexpr uint8_t kTextKey = 0x6F;
constexpr int64_t kVersion1RecordSize = 20;
constexpr uint32_t kRunHeaderSize = 4;
constexpr uint32_t kPixelBytes = 3;


// [offset, offset + size) lies after the header and inside the update.
bool InUpdate(uint64_t offset, uint64_t size, uint64_t fileSize) {
  // Subtracts instead of adding, so large values cannot wrap; e.g. with fileSize 1000, offset 990
  // and size 20 fail, since only 10 bytes remain.
  return offset >= static_cast<uint64_t>(kUpdHeaderSize) && offset <= fileSize &&
         size <= fileSize - offset;
}

// A block that is present must lie inside the update.
bool BlockInUpdate(uint64_t offset, uint32_t size, uint64_t fileSize) {
  // An offset of 0 marks an absent block and passes whatever its size.
  return offset == 0 || InUpdate(offset, size, fileSize);
}

// Texts are stored passed through StrScramble with kTextKey; WriteScrambled applies the same call
// when writing.
bool ReadScrambled(CStream& stream, CStr& text, uint32_t& error) {
  if (!stream.ReadStr(text, error)) return false;
  text = StrScramble(kTextKey, text);
  return true;
}

bool WriteScrambled(CStream& stream, const CStr& text, uint32_t& error) {
  return stream.WriteStr(StrScramble(kTextKey, text), error);
}

// The 1.1.0.0 chart descriptor, texts read into the descriptor's own.
bool ReadChartDesc2(CStream& stream, CTCF2UpdChartDesc& chart, uint32_t& error) {
  uint32_t version = 0, number = 0;
  uint8_t code = 0;
  // Fields are read in the order that WriteChartDesc writes them. The numeric fields are set only
  // after every read has succeeded.
  if (!stream.ReadVersion(version, error) || !stream.ReadGUID(*chart.GetGUID(), error) ||
      !ReadScrambled(stream, chart.GetIdText3(), error) ||
      !ReadScrambled(stream, chart.GetIdText4(), error) || !stream.ReadDWORD(number, error) ||
      !stream.ReadBYTE(code, error) || !ReadScrambled(stream, chart.GetIdText1(), error) ||
      !ReadScrambled(stream, chart.GetIdText2(), error))
    return false;
  chart.SetVersion(version);
  chart.SetIdNumber(number);
  chart.SetIdCode(code);
  return true;
}

bool ReadRecords2(CStream& stream, const STCF2UpdFileDesc& desc, TUpdRecords& records,
                  uint32_t& error) {
  // Reads the whole table straight into the records. This relies on ReadBody2 having checked that
  // recordCount records fill exactly recordTableSize bytes and that this size fits an int32.
  CStreamWindow table(stream, static_cast<int64_t>(desc.recordTableOffset), desc.recordTableSize);
  records.assign(desc.recordCount, STCF2UpdFileTileInfo{});
  if (!records.empty() &&
      !table.ReadBuf(records.data(), static_cast<int32_t>(desc.recordTableSize), error))
    return false;
  // Each record's patch must lie inside the update, so later inflates stay within the file.
  for (const STCF2UpdFileTileInfo& record : records)
    if (!InUpdate(record.offset, record.size, desc.fileSize)) return td::Fail(kErrFileFormat, error);
  return true;
}

bool ReadBody2(CStream& stream, int64_t expectedSize, STCF2UpdFileDesc& desc, TUpdRecords& records,
               CTCF2UpdChartDesc& chart, uint32_t& error) {
  if (!stream.ReadBuf(&desc, sizeof desc, error)) return false;
  // The stored size must equal the real size, which is the file's or the package item's.
  if (desc.fileSize != static_cast<uint64_t>(expectedSize)) return td::Fail(kErrFileSize, error);
  const uint64_t size = desc.fileSize;
  // E.g. 10 records need a table of exactly 10 times the record size. The table and the chart
  // descriptor are required, while blocks A, B and C may be absent.
  const bool regionsInside =
      static_cast<uint64_t>(desc.recordCount) * sizeof(STCF2UpdFileTileInfo) ==
          desc.recordTableSize &&
      desc.recordTableSize <= INT32_MAX &&
      InUpdate(desc.recordTableOffset, desc.recordTableSize, size) &&
      InUpdate(desc.chartDescOffset, desc.chartDescSize, size) &&
      BlockInUpdate(desc.blockAOffset, desc.blockASize, size) &&
      BlockInUpdate(desc.blockBOffset, desc.blockBSize, size) &&
      BlockInUpdate(desc.blockCOffset, desc.blockCSize, size);
  if (!regionsInside) return td::Fail(kErrFileFormat, error);
  if (!ReadRecords2(stream, desc, records, error)) return false;
  CStreamWindow chartWindow(stream, static_cast<int64_t>(desc.chartDescOffset), desc.chartDescSize);
  return ReadChartDesc2(chartWindow, chart, error);
}

// The 1.0.0.0 identity fields, texts stored plain.
bool ReadChartDesc1(CStream& stream, CTCF2UpdChartDesc& chart, uint32_t& error) {
  // The first DWORD is skipped. Format 1 stores no chart version, so a fixed one is set.
  uint32_t ignored = 0, number = 0;
  int32_t code = 0;
  if (!stream.ReadDWORD(ignored, error) || !stream.ReadGUID(*chart.GetGUID(), error) ||
      !stream.ReadStr(chart.GetIdText3(), error) || !stream.ReadStr(chart.GetIdText4(), error) ||
      !stream.ReadDWORD(number, error) || !stream.ReadLong(code, error) ||
      !stream.ReadStr(chart.GetIdText1(), error) || !stream.ReadStr(chart.GetIdText2(), error))
    return false;
  chart.SetVersion(kUpdFormat1ChartVersion);
  chart.SetIdNumber(number);
  chart.SetIdCode(code);
  return true;
}

#pragma pack(push, 1)
// Packed to the 20-byte record layout of format 1: a signed tile index, then a 64-bit offset and a
// 64-bit size.
struct SVersion1Record {
  int32_t tileIndex;
  uint64_t offset;
  uint64_t size;
};
#pragma pack(pop)
static_assert(sizeof(SVersion1Record) == kVersion1RecordSize);

bool ReadRecords1(CStream& stream, uint64_t fileSize, TUpdRecords& records, uint32_t& error) {
  int32_t count = 0;
  if (!stream.ReadLong(count, error)) return false;
  // count is bounded by the bytes left, e.g. 100 remaining bytes allow at most 5 records, and by
  // INT32_MAX / 20, so that count * 20 fits the int32 that ReadBuf takes.
  if (count < 0 || count > stream.GetRemaining() / kVersion1RecordSize ||
      count > INT32_MAX / kVersion1RecordSize)
    return td::Fail(kErrFileFormat, error);
  std::vector<SVersion1Record> raw(static_cast<size_t>(count));
  // A 64-bit correction follows the table and is added to every stored offset.
  uint64_t correction = 0;
  if ((count > 0 &&
       !stream.ReadBuf(raw.data(), static_cast<int32_t>(count * kVersion1RecordSize), error)) ||
      !stream.ReadBuf(&correction, 8, error))
    return false;
  records.resize(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const uint64_t offset = raw[i].offset + correction;  // wraps: then outside the update
    // Sizes must fit the 32-bit size field of the common record.
    if (raw[i].size > UINT32_MAX || !InUpdate(offset, raw[i].size, fileSize))
      return td::Fail(kErrFileFormat, error);
    records[i] = {static_cast<uint32_t>(raw[i].tileIndex), static_cast<uint32_t>(raw[i].size),
                  offset};
  }
  return true;
}

// Block C is found indirectly: the body holds its position plus an ignored value, and at that
// position an 8-byte length comes before the compressed bytes. E.g. position 500 and length 40
// give offset 508 and size 40, which must end by byte 548 inside the update.
bool ReadBlockC1(CStream& stream, STCF2UpdFileDesc& desc, uint32_t& error) {
  uint64_t position = 0, ignored = 0, length = 0;
  if (!stream.ReadBuf(&position, 8, error) || !stream.ReadBuf(&ignored, 8, error)) return false;
  if (!InUpdate(position, 8, desc.fileSize) ||
      stream.Seek(static_cast<int64_t>(position), kSeekBegin) < 0)
    return td::Fail(kErrFileFormat, error);
  if (!stream.ReadBuf(&length, 8, error)) return false;
  if (length > UINT32_MAX || !InUpdate(position + 8, length, desc.fileSize))
    return td::Fail(kErrFileFormat, error);
  desc.blockCOffset = position + 8;
  desc.blockCSize = static_cast<uint32_t>(length);
  return true;
}

bool ReadBody1(CStream& stream, int64_t expectedSize, STCF2UpdFileDesc& desc, TUpdRecords& records,
               CTCF2UpdChartDesc& chart, uint32_t& error) {
  // Zeroing the descriptor leaves blocks A and B at offset 0, which means absent, in format 1.
  desc = STCF2UpdFileDesc{};
  if (!stream.ReadBuf(&desc.fileSize, 8, error)) return false;
  if (desc.fileSize != static_cast<uint64_t>(expectedSize)) return td::Fail(kErrFileSize, error);
  if (!ReadChartDesc1(stream, chart, error) || !stream.ReadDateTime(desc.dateTime, error) ||
      !ReadRecords1(stream, desc.fileSize, records, error))
    return false;
  desc.recordCount = static_cast<uint32_t>(records.size());
  return ReadBlockC1(stream, desc, error);
}

// Whether every run lies inside the first limit pixels and is complete.
bool CheckRuns(const uint8_t* patch, int64_t size, uint32_t limit) {
  // Each run is a 2-byte first pixel and a 2-byte count minus one, read in native byte order,
  // followed by count 3-byte colours. E.g. first 10 with countMinusOne 1 takes 10 bytes and needs
  // 12 <= limit; a short header or a short colour list fails.
  int64_t at = 0;
  while (at < size) {
    if (size - at < kRunHeaderSize) return false;
    uint16_t first, countMinusOne;
    std::memcpy(&first, patch + at, 2);
    std::memcpy(&countMinusOne, patch + at + 2, 2);
    const uint32_t count = countMinusOne + 1u;
    if (first + count > limit || size - at - kRunHeaderSize < int64_t{count} * kPixelBytes)
      return false;
    at += kRunHeaderSize + int64_t{count} * kPixelBytes;
  }
  return true;
}

void SetColour(uint32_t& pixel, const uint8_t* bgr) {
  // Keeps the pixel's top byte and writes the three patch bytes below it in reverse order, so
  // patch byte 0 lands in the lowest byte.
  pixel = (pixel & 0xFF000000u) | uint32_t{bgr[2]} << 16 | uint32_t{bgr[1]} << 8 | bgr[0];
}

// Writes one checked run; pixels that fall outside the tile's own area (a
// format 1 patch on an edge tile) are dropped.
void ApplyRun(uint32_t* pixels, uint32_t width, uint32_t height, uint32_t rowPixels, uint32_t first,
              uint32_t count, const uint8_t* colour) {
  // Fast path: when patch rows match the tile and the run stays inside it, the pixels are written
  // contiguously.
  if (rowPixels == width && first + count <= width * height) {
    uint32_t* out = pixels + first;
    for (uint32_t i = 0; i < count; ++i) SetColour(out[i], colour + i * kPixelBytes);
    return;
  }
  for (uint32_t p = first; p < first + count; ++p, colour += kPixelBytes) {
    // Otherwise each patch index is mapped through the patch's row width. E.g. with rows of 256
    // and a width of 100, index 300 gives x 44 and y 1 and is written at 144, while index 200
    // gives x 200 and is dropped.
    const uint32_t x = p % rowPixels, y = p / rowPixels;
    if (x < width && y < height) SetColour(pixels[y * width + x], colour);
  }
}

}  // namespace

bool UpdReadHeader(CStream& stream, uint32_t& format, uint32_t& error) {
  format = 0;
  uint32_t version = 0;
  if (!stream.CheckHeader("TCFUPDAT", error) || !stream.ReadVersion(version, error)) return false;
  if (version == kUpdVersion1) format = kUpdFormat1;
  if (version == kUpdVersion2) format = kUpdFormat2;
  if (format != 0) return true;
  // An unknown version newer than kUpdVersion2 reports kErrFileVersionNewer; any other reports
  // kErrFileVersionUnknown.
  return td::Fail(version > kUpdVersion2 ? kErrFileVersionNewer : kErrFileVersionUnknown, error);
}

bool UpdReadBody(CStream& stream, uint32_t format, int64_t expectedSize, STCF2UpdFileDesc& desc,
                 TUpdRecords& records, CTCF2UpdChartDesc& chartDesc, uint32_t& error) {
  // The descriptor sits at a fixed offset in both formats, so the body is read from there whatever
  // the stream's position.
  if (stream.Seek(kUpdDescriptorOffset, kSeekBegin) != kUpdDescriptorOffset)
    return td::Fail(kErrFileRead, error);
  if (format == kUpdFormat2)
    return ReadBody2(stream, expectedSize, desc, records, chartDesc, error);
  if (format == kUpdFormat1)
    return ReadBody1(stream, expectedSize, desc, records, chartDesc, error);
  return td::Fail(kErrFileVersionUnknown, error);
}

bool UpdInflate(CStream& stream, uint64_t offset, uint32_t size, int64_t cap, const CZip* zip,
                CCappedMemoryStream& out, uint32_t& error) {
  out.Rewind();
  // Without a decompressor nothing is read and kErrUncompress is reported, with out already
  // emptied.
  if (zip == nullptr) return td::Fail(kErrUncompress, error);
  CStreamWindow source(stream, static_cast<int64_t>(offset), size);
  error = 0;
  zip->Uncompress(&out, &source, &error);
  // Output that reached the capped stream's limit counts as a failure, even when the decompressor
  // reported no error.
  if (out.Overflowed()) error = kErrUncompress;
  if (error != 0) return false;
  // Rewound so that callers read the patch from its start.
  out.SeekToStart();
  return true;
}

bool UpdReadCompressedBlock(CStream& stream, uint32_t format, const STCF2UpdFileDesc& desc,
                            CStr& text, const CZip* zip, uint32_t& error) {
  text = CStr();
  error = 0;
  // An offset of 0 means there is no block; the signed cast also treats offsets of 2^63 and above
  // as absent.
  if (static_cast<int64_t>(desc.blockCOffset) <= 0) return true;
  CCappedMemoryStream inflated(kUpdTextCap);
  if (!UpdInflate(stream, desc.blockCOffset, desc.blockCSize, kUpdTextCap, zip, inflated, error))
    return false;
  // In format 1, block C holds a string that is read with ReadStr; in format 2, all the inflated
  // bytes are the text.
  if (format == kUpdFormat1) return inflated.ReadStr(text, error);
  text = CStr(static_cast<int32_t>(inflated.GetSize()),
              reinterpret_cast<const char*>(inflated.GetData()));
  return true;
}

bool ApplyTilePatch(uint32_t* pixels, uint32_t width, uint32_t height, uint32_t format,
                    const uint8_t* patch, int64_t size, uint32_t& error) {
  // A format 1 patch addresses a 256 by 256 grid whatever the tile's size, so pixels that fall
  // outside an edge tile are dropped; a format 2 patch addresses the tile itself.
  const uint32_t rowPixels = format == kUpdFormat1 ? 256 : width;
  const uint32_t limit = format == kUpdFormat1 ? 256 * 256 : width * height;
  // The whole patch is checked before any pixel is written, so a bad patch leaves the tile
  // unchanged.
  if (size < 0 || !CheckRuns(patch, size, limit)) return td::Fail(kErrFileFormat, error);
  for (int64_t at = 0; at < size;) {
    uint16_t first, countMinusOne;
    std::memcpy(&first, patch + at, 2);
    std::memcpy(&countMinusOne, patch + at + 2, 2);
    const uint32_t count = countMinusOne + 1u;
    ApplyRun(pixels, width, height, rowPixels, first, count, patch + at + kRunHeaderSize);
    at += kRunHeaderSize + int64_t{count} * kPixelBytes;
  }
  error = 0;
  return true;
}

bool CreateUpdateFile(const CStr& name, uint32_t format, const STCF2UpdFileDesc& desc,
                      CAtomicFileWriter& file, uint32_t& error) {
  if (format != kUpdFormat1 && format != kUpdFormat2) return td::Fail(kErrFileVersionUnknown, error);
  if (!file.Open(name, 4096, error)) return false;
  CStream& stream = file.Stream();
  // The given descriptor is written in its final place so that appended data starts after it;
  // WriteDescriptor overwrites it once the offsets are known.
  return stream.WriteBuf("TCFUPDAT", 8, error) &&
         stream.WriteVersion(format == kUpdFormat1 ? kUpdVersion1 : kUpdVersion2, error) &&
         stream.WriteBuf(&desc, sizeof desc, error);
}

bool WriteDescriptor(CStream& stream, const STCF2UpdFileDesc& desc, uint32_t& error) {
  if (stream.Seek(kUpdDescriptorOffset, kSeekBegin) != kUpdDescriptorOffset)
    return td::Fail(kErrFileSeek, error);
  return stream.WriteBuf(&desc, sizeof desc, error);
}

bool WriteCompressedBlock(CStream& stream, uint64_t& offset, uint32_t& size, const void* bytes,
                          int64_t length, const CZip* zip, uint32_t& error) {
  if (zip == nullptr) return td::Fail(kErrCompress, error);
  // offset and size come from the stream position before and after compressing; on failure both
  // are left unchanged.
  const int64_t start = stream.GetPosition();
  error = 0;
  zip->CompressBuffer(&stream, bytes, length, &error);
  if (error != 0) return false;
  offset = static_cast<uint64_t>(start);
  size = static_cast<uint32_t>(stream.GetPosition() - start);
  return true;
}

bool WriteTileRecord(CStream& stream, STCF2UpdFileDesc& desc, uint32_t tileIndex, const void* bytes,
                     int64_t length, TUpdRecords& records, uint64_t& rawBytes,
                     uint64_t& compressedBytes, const CZip* zip, uint32_t& error) {
  STCF2UpdFileTileInfo record{tileIndex, 0, 0};
  if (!WriteCompressedBlock(stream, record.offset, record.size, bytes, length, zip, error))
    return false;
  records.push_back(record);
  // recordCount and tileBytes grow as records are written; WriteRecordTable later sets recordCount
  // again from the table.
  ++desc.recordCount;
  desc.tileBytes += record.size;
  rawBytes += static_cast<uint64_t>(length);
  compressedBytes += record.size;
  return true;
}

bool WriteBlockA(CStream& stream, STCF2UpdFileDesc& desc, const void* bytes, int64_t length,
                 const CZip* zip, uint32_t& error) {
  return WriteCompressedBlock(stream, desc.blockAOffset, desc.blockASize, bytes, length, zip,
                              error);
}

bool WriteBlockB(CStream& stream, STCF2UpdFileDesc& desc, const void* bytes, int64_t length,
                 const CZip* zip, uint32_t& error) {
  return WriteCompressedBlock(stream, desc.blockBOffset, desc.blockBSize, bytes, length, zip,
                              error);
}

bool WriteBlockC(CStream& stream, STCF2UpdFileDesc& desc, const CStr& text, const CZip* zip,
                 uint32_t& error) {
  return WriteCompressedBlock(stream, desc.blockCOffset, desc.blockCSize, text.c_str(),
                              text.GetLength(), zip, error);
}

bool WriteRecordTable(CStream& stream, STCF2UpdFileDesc& desc, const TUpdRecords& records,
                      uint32_t& error) {
  desc.recordTableOffset = static_cast<uint64_t>(stream.GetPosition());
  // The table goes at the current position, and its offset, size and count are set in desc even
  // when the write then fails.
  desc.recordTableSize = static_cast<uint32_t>(records.size() * sizeof(STCF2UpdFileTileInfo));
  desc.recordCount = static_cast<uint32_t>(records.size());
  return records.empty() ||
         stream.WriteBuf(records.data(), static_cast<int32_t>(desc.recordTableSize), error);
}

bool WriteChartDesc(CStream& stream, STCF2UpdFileDesc& desc, CTCF2UpdChartDesc& chart,
                    uint32_t& error) {
  const int64_t start = stream.GetPosition();
  // Written in the order that ReadChartDesc2 reads. The id code is cut to one byte, matching its
  // read as a BYTE.
  const bool ok = stream.WriteVersion(chart.GetVersion(), error) &&
                  stream.WriteGUID(*chart.GetGUID(), error) &&
                  WriteScrambled(stream, chart.GetIdText3(), error) &&
                  WriteScrambled(stream, chart.GetIdText4(), error) &&
                  stream.WriteDWORD(chart.GetIdNumber(), error) &&
                  stream.WriteBYTE(static_cast<uint8_t>(chart.GetIdCode()), error) &&
                  WriteScrambled(stream, chart.GetIdText1(), error) &&
                  WriteScrambled(stream, chart.GetIdText2(), error);
  // Offset and size are recorded even after a failed write, and they cover whatever was written.
  desc.chartDescOffset = static_cast<uint64_t>(start);
  desc.chartDescSize = static_cast<uint32_t>(stream.GetPosition() - start);
  return ok;
}
