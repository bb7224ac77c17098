/*
 * Reads and writes checksummed, scrambled sections of a file. On disk a section is the scrambled
 * payload followed by a 4-byte XorChecksum32 of those scrambled bytes. TCF2ReadSection verifies
 * the checksum before descrambling, and TCF2WriteSection scrambles first and then checksums what
 * it wrote.
 */
#include "lib/charts/TCF2Section.h"

#include "lib/foundation/streams/Checksum.h"
#include "lib/foundation/core/ErrorCodes.h"
#include "lib/foundation/files/FileSystem.h"

namespace {

constexpr uint32_t kSectionKey = 0x3A;  // the first byte is XORed with 0x3B
// The size passed to TCF2ReadSection includes this checksum, so a section shorter than 4 bytes is
// malformed.
constexpr uint64_t kChecksumSize = 4;

}  // namespace

void TCF2ScrambleSection(void* data, size_t byteCount) {
  ScrambleBytes(kSectionKey, data, byteCount);
}

bool TCF2ReadSection(CStream& file, uint64_t size, uint64_t position, CMemoryStream& payload,
                     uint32_t& error) {
  const int64_t fileSize = file.GetSize();
  // position is checked against the file size before fileSize - position is taken, so the
  // subtraction cannot wrap.
  if (size < kChecksumSize || fileSize < 0 || position > static_cast<uint64_t>(fileSize) ||
      size > static_cast<uint64_t>(fileSize) - position) {
    error = kErrFileFormat;
    return false;
  }
  if (file.Seek(static_cast<int64_t>(position), kSeekBegin) != static_cast<int64_t>(position)) {
    error = kErrFileSeek;
    return false;
  }
  const auto length = static_cast<int64_t>(size - kChecksumSize);
  payload.Reserve(length);  // running out of memory is no read error
  // Fails with the error from CopyFrom when fewer than length bytes arrive.
  if (payload.CopyFrom(file, length, error) != length) return false;
  uint32_t stored = 0;
  if (!file.ReadDWORD(stored, error)) return false;
  // The checksum covers the bytes as stored, so it is compared before descrambling.
  if (XorChecksum32(payload.GetData(), static_cast<size_t>(length)) != stored) {
    error = kErrFileChecksum;
    return false;
  }
  TCF2ScrambleSection(payload.GetData(), static_cast<size_t>(length));
  payload.SeekToStart();
  return true;
}

bool TCF2WriteSection(CStream& file, CMemoryStream& payload, uint32_t& error) {
  const int64_t length = payload.GetSize();
  // The payload is scrambled in place and stays scrambled after the call.
  TCF2ScrambleSection(payload.GetData(), static_cast<size_t>(length));
  payload.SeekToStart();
  if (file.CopyFrom(payload, length, error) != length) return false;
  // The checksum is taken over the scrambled bytes, matching what TCF2ReadSection checks.
  return file.WriteDWORD(XorChecksum32(payload.GetData(), static_cast<size_t>(length)), error);
}
