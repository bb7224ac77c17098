/*
 * Checks the stream layer: typed writers and readers on CMemoryStream, the little-endian layout
 * they produce, length-prefixed and short strings, headers, 80-bit extended floats, seeking and
 * growth, pointer streams over fixed blocks, and chunked copying. Each typed call comes in two
 * styles. A method returns bool and sets an error code (0 on success, otherwise kErrFileRead,
 * kErrFileWrite, kErrFileFormat or kErrFileHeader). A free Stream* function throws CStreamError,
 * whose text names the function. SBytes wraps literal bytes in a read-only CConstPointerStream so
 * reads can be driven into short or malformed input. Seek origins are 0 from the start, 1 from the
 * current position and 2 from the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lib/foundation/core/ErrorCodes.h"
#include "lib/foundation/core/Exception.h"
#include "lib/foundation/streams/MemoryStream.h"
#include "lib/foundation/streams/PointerStream.h"
#include "lib/foundation/streams/StreamFunctions.h"

namespace {

// Copies the whole written content, GetSize bytes from GetData, whatever the current position.
std::string Contents(CMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()),
                     static_cast<size_t>(stream.GetSize()));
}

// A read-only stream over bytes written down as text.
struct SBytes {
  // Data is declared before Stream, so it is built first and Stream points into its buffer;
  // swapping the two members would hand the stream an unbuilt string.
  explicit SBytes(std::string bytes) : Data(std::move(bytes)), Stream(Data.data(), Data.size()) {}
  std::string Data;
  CConstPointerStream Stream;
};

TEST(Stream, TypedWritersLayFieldsLittleEndian) {
  CMemoryStream s;
  // error starts at 1 so the final check shows that the writers reset it to 0.
  uint32_t error = 1;
  ASSERT_TRUE(s.WriteWORD(0x1234, error));
  s.WriteDWORD(0x89ABCDEF, error);
  s.WriteLong(-2, error);
  s.WriteVersion(0x02000000, error);
  s.WriteBool(true, error);
  s.WriteFloat(1.0f, error);
  s.WriteDouble(-2.0, error);
  s.WriteInt64(-1, error);
  StreamWriteShort(s, -3);
  StreamWrite2DF(s, S2DF{1.0f, 2.0f});
  EXPECT_EQ(error, 0u);
  // 45 bytes: 2 + 4 + 4 + 4 + 1 + 4 + 8 + 8 + 2 + 8. -2 as a long is FE FF FF FF, 1.0f is
  // 0x3F800000 stored low byte first, and the 2D float pair is two such floats.
  const std::string expected(
      "\x34\x12"
      "\xEF\xCD\xAB\x89"
      "\xFE\xFF\xFF\xFF"
      "\x00\x00\x00\x02"
      "\x01"
      "\x00\x00\x80\x3F"
      "\x00\x00\x00\x00\x00\x00\x00\xC0"
      "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
      "\xFD\xFF"
      "\x00\x00\x80\x3F\x00\x00\x00\x40",
      45);
  EXPECT_EQ(Contents(s), expected);
}

TEST(Stream, ReadersTakeBackWhatWritersWrote) {
  CMemoryStream s;
  const SGuid guid = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  StreamWriteGUID(s, guid);
  StreamWriteDateTime(s, 36526.5);
  StreamWrite2DD(s, S2DD{-1.5, 2.25});
  StreamWriteBool(s, false);
  // Rewind to the start before reading back what was written.
  s.Seek(0, 0);
  SGuid back;
  uint32_t error = 1;
  ASSERT_TRUE(s.ReadGUID(back, error));
  // SGuid is compared as 16 raw bytes, so the reader must fill every field.
  EXPECT_EQ(std::memcmp(&guid, &back, 16), 0);
  EXPECT_EQ(StreamReadDateTime(s), 36526.5);
  const S2DD point = StreamRead2DD(s);
  EXPECT_EQ(point.X, -1.5);
  EXPECT_EQ(point.Y, 2.25);
  EXPECT_FALSE(StreamReadBool(s));
}

TEST(Stream, StringsAndHeaders) {
  CMemoryStream s;
  // WriteStr puts a 4-byte length (8) before the text, while WriteHeader writes the bare text,
  // giving 4 + 8 + 8 = 20 bytes.
  StreamWriteStr(s, "TidemarA");
  StreamWriteHeader(s, "TidemarA");
  EXPECT_EQ(Contents(s), std::string("\x08\x00\x00\x00TidemarATidemarA", 20));

  CMemoryStream shortStr;
  uint32_t error = 1;
  const CStr longText(std::string(300, 'x').c_str());
  // WriteShortStr has a one-byte length, so 300 characters are cut to 255: one length byte plus
  // 255 gives 256.
  ASSERT_TRUE(shortStr.WriteShortStr(longText, error));
  EXPECT_EQ(shortStr.GetSize(), 256);
  EXPECT_EQ(shortStr.GetData()[0], 255);
  shortStr.Seek(0, 0);
  CStr back;
  ASSERT_TRUE(shortStr.ReadShortStr(back, error));
  EXPECT_EQ(back.GetLength(), 255);
}

TEST(Stream, EmptyStringReadsNothingMore) {
  // A zero length replaces the old value with an empty string and consumes only the four length
  // bytes, leaving the trailing byte unread.
  SBytes bytes(std::string("\0\0\0\0\x41", 5));
  CStr value("old");
  uint32_t error = 1;
  ASSERT_TRUE(bytes.Stream.ReadStr(value, error));
  EXPECT_EQ(value.GetLength(), 0);
  EXPECT_EQ(bytes.Stream.GetPosition(), 4);
}

// Hostile lengths are refused before anything is allocated.
TEST(Stream, HostileStringLengths) {
  // A negative length is a format error. A length larger than what remains, or a length field
  // itself cut short, is a read error. For example, 05 00 00 00 followed by abcd wants five bytes
  // where four remain.
  const struct {
    std::string Bytes;
    uint32_t Error;
  } cases[] = {
      {std::string("\xFF\xFF\xFF\xFF", 4), kErrFileFormat},  // -1
      {std::string("\x00\x00\x00\x80", 4), kErrFileFormat},  // INT32_MIN
      {std::string("\xFF\xFF\xFF\x7F", 4), kErrFileRead},    // 2 GB in a tiny stream
      {std::string("\x05\x00\x00\x00" "abcd", 8), kErrFileRead},  // one byte missing
      {std::string("\x01\x00", 2), kErrFileRead},            // the length itself is short
  };
  for (const auto& c : cases) {
    SBytes bytes(c.Bytes);
    CStr value;
    uint32_t error = 0;
    EXPECT_FALSE(bytes.Stream.ReadStr(value, error));
    // The byte count in the message tells which case failed.
    EXPECT_EQ(error, c.Error) << c.Bytes.size();
  }
  // The throwing form raises CStreamError for both the negative and the too-large length, with the
  // function name in the text.
  SBytes negative(std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_THROW(StreamReadStr(negative.Stream), CStreamError);
  SBytes huge(std::string("\xFF\xFF\xFF\x7F", 4));
  try {
    StreamReadStr(huge.Stream);
    FAIL();
  } catch (const CStreamError& e) {
    EXPECT_STREQ(e.what(), "StreamReadStr: Read beyond end of stream.");
  }
  // The one-byte length 9 promises nine characters but only three follow.
  SBytes shortByte(std::string("\x09" "abc", 4));
  CStr value;
  uint32_t error = 0;
  EXPECT_FALSE(shortByte.Stream.ReadShortStr(value, error));
  EXPECT_EQ(error, kErrFileRead);
}

// Fewer bytes than the header gives kErrFileRead and different bytes give kErrFileHeader. A match
// resets error to 0 and leaves the position just past the 8 header bytes. StreamCheckHeader
// reports a mismatch by returning false rather than throwing.
TEST(Stream, CheckHeader) {
  uint32_t error = 0;
  SBytes atEnd("Tdm");
  EXPECT_FALSE(atEnd.Stream.CheckHeader("Tdm TCF2", error));
  EXPECT_EQ(error, kErrFileRead);
  SBytes different("Tdm TCF3");
  EXPECT_FALSE(different.Stream.CheckHeader("Tdm TCF2", error));
  EXPECT_EQ(error, kErrFileHeader);
  SBytes same("Tdm TCF2rest");
  EXPECT_TRUE(same.Stream.CheckHeader("Tdm TCF2", error));
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(same.Stream.GetPosition(), 8);
  SBytes again("Tdm TCF3");
  EXPECT_FALSE(StreamCheckHeader(again.Stream, "Tdm TCF2"));
}

// Three bytes cannot hold a 4-byte long. The throwing form names StreamReadLong, the form taking a
// reference returns false, and ReadDWORD sets kErrFileRead, each after seeking back to 0. Writes
// to the read-only stream fail in the same two ways.
TEST(Stream, ShortReadsAndWritesNameTheFunction) {
  SBytes bytes("abc");
  try {
    StreamReadLong(bytes.Stream);
    FAIL();
  } catch (const CStreamError& e) {
    EXPECT_STREQ(e.what(), "StreamReadLong: Read beyond end of stream.");
  }
  int32_t value = 7;
  bytes.Stream.Seek(0, 0);
  EXPECT_FALSE(StreamReadLong(bytes.Stream, value));
  uint32_t error = 0;
  bytes.Stream.Seek(0, 0);
  EXPECT_FALSE(bytes.Stream.ReadDWORD(reinterpret_cast<uint32_t&>(value), error));
  EXPECT_EQ(error, kErrFileRead);
  try {
    StreamWriteStr(bytes.Stream, "x");
    FAIL();
  } catch (const CStreamError& e) {
    EXPECT_STREQ(e.what(), "StreamWriteStr: Cannot write to stream.");
  }
  EXPECT_FALSE(bytes.Stream.WriteDouble(1.0, error));
  EXPECT_EQ(error, kErrFileWrite);
}

// Each case is 10 bytes: an 8-byte mantissa with an explicit leading bit, then a 2-byte sign and
// exponent, low byte first. For 1.0 the mantissa is 0x8000000000000000 and the exponent 0x3FFF,
// the bias, giving 1 × 2^0. Sign and exponent C000 with mantissa A0… give -1.25 × 2 = -2.5.
// Exponent 7FFF with only the leading bit is infinity, and with one more mantissa bit it is NaN,
// which needs isnan because NaN never compares equal.
TEST(Stream, ExtendedFloats) {
  const struct {
    const char* Bytes;
    double Value;
  } cases[] = {
      {"\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F", 1.0},
      {"\x00\x00\x00\x00\x00\x00\x00\xA0\x00\xC0", -2.5},
      {"\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 0.0},
      {"\x00\x00\x00\x00\x00\x00\x00\xC9\x05\x40", 100.5},
      {"\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x7F", INFINITY},
  };
  for (const auto& c : cases) {
    SBytes bytes(std::string(c.Bytes, 10));
    EXPECT_EQ(StreamReadExtended(bytes.Stream), c.Value);
  }
  SBytes nan(std::string("\x00\x00\x00\x00\x00\x00\x00\xC0\xFF\x7F", 10));
  EXPECT_TRUE(std::isnan(StreamReadExtended(nan.Stream)));
}

// The first write reserves 1024 bytes. Seeks before 0, past the size, or by the extreme int64
// offsets return -1 and leave the position at 10. SetSize(3) pulls the position back to 3, and a
// negative size is refused.
TEST(Stream, MemoryStreamGrowsAndRefusesSeeksOutside) {
  CMemoryStream s;
  const char data[10] = "abcdefghi";
  EXPECT_EQ(s.Write(data, 10), 10);
  EXPECT_EQ(s.GetCapacity(), 1024);
  EXPECT_EQ(s.Seek(11, 0), -1);
  EXPECT_EQ(s.Seek(-1, 0), -1);
  EXPECT_EQ(s.Seek(1, 2), -1);
  EXPECT_EQ(s.Seek(INT64_MIN, 1), -1);
  EXPECT_EQ(s.Seek(INT64_MAX, 1), -1);
  EXPECT_EQ(s.GetPosition(), 10);
  EXPECT_EQ(s.Seek(-4, 2), 6);
  ASSERT_TRUE(s.SetSize(3));
  EXPECT_EQ(s.GetPosition(), 3);
  EXPECT_FALSE(s.SetSize(-1));
  std::vector<char> big(5000, 'z');
  s.Write(big.data(), 5000);
  EXPECT_EQ(s.GetCapacity(), 5003);  // past the step: exactly what is needed
  s.Write(data, 1);
  // Beyond that, the capacity grows by a quarter: 5003 + 1250 = 6253 once one more byte is needed.
  EXPECT_EQ(s.GetCapacity(), 5003 + 5003 / 4);
  s.Clear();
  EXPECT_EQ(s.GetSize(), 0);
  // A size given to the constructor makes that many bytes readable at position 0.
  CMemoryStream sized(16);
  EXPECT_EQ(sized.GetSize(), 16);
  EXPECT_EQ(sized.GetPosition(), 0);
}

// A 10-byte stream at position 4 that keeps the base's GetSize and refuses
// every seek from the numbered one on (0 = the first).
class CRefusingSeekStream final : public CStream {
 public:
  TD_DELETE_THIS(CRefusingSeekStream)
  explicit CRefusingSeekStream(int32_t refuseFrom) : m_RefuseFrom(refuseFrom) {}
  int32_t TD_STDCALL Read(void*, int32_t) override { return 0; }
  // m_Seeks counts every call, refused or not. Origin 0 counts from 0, 1 from the current
  // position, and anything else from kSize.
  int64_t TD_STDCALL Seek(int64_t offset, int32_t origin) override {
    if (m_Seeks++ >= m_RefuseFrom) return -1;
    m_Position = (origin == 0 ? 0 : origin == 1 ? m_Position : kSize) + offset;
    return m_Position;
  }
  // Read, Write and SetSize do nothing; only Seek matters to GetSize.
  bool TD_STDCALL SetSize(int64_t) override { return false; }
  int32_t TD_STDCALL Write(const void*, int32_t) override { return 0; }
  int64_t Position() const { return m_Position; }

 private:
  static constexpr int64_t kSize = 10;
  int64_t m_Position = 4;
  int32_t m_Seeks = 0;
  int32_t m_RefuseFrom;
};

// The base's GetSize reads the position, seeks to the end and back: a stream
// that cannot be put back where it was has no size to give.
TEST(Stream, BaseSizeIsUnknownWhenThePositionCannotBeKept) {
  const struct {
    const char* name;
    int32_t refuseFrom;
    int64_t size;
  } cases[] = {{"position unread", 0, -1}, {"not put back", 2, -1}, {"no refusal", 3, 10}};
  for (const auto& c : cases) {
    CRefusingSeekStream stream(c.refuseFrom);
    EXPECT_EQ(stream.GetSize(), c.size) << c.name;
    if (c.size >= 0) {
      EXPECT_EQ(stream.Position(), 4) << c.name;
    }
  }
}

// The writable stream at position 6 of an 8-byte block takes only the 2 bytes that fit and cannot
// change its size. The read-only stream writes nothing, reads the 8 bytes once and then returns 0,
// also for a negative count.
TEST(Stream, PointerStreams) {
  char block[8] = "1234567";
  CPointerStream writable(block, 8);
  EXPECT_EQ(writable.Seek(6, 0), 6);
  EXPECT_EQ(writable.Write("ABCD", 4), 2);
  EXPECT_EQ(std::string(block, 8), std::string("123456AB", 8));
  EXPECT_FALSE(writable.SetSize(4));
  EXPECT_EQ(writable.Seek(9, 0), -1);
  CConstPointerStream readOnly(block, 8);
  EXPECT_EQ(readOnly.Write("xy", 2), 0);
  EXPECT_EQ(block[0], '1');
  char out[16];
  EXPECT_EQ(readOnly.Read(out, 16), 8);
  EXPECT_EQ(readOnly.Read(out, 16), 0);
  EXPECT_EQ(readOnly.Read(out, -5), 0);
}

// Records the chunk sizes that pass through it.
class CChunkSink : public CMemoryStream {
 public:
  // Records the count before handing the data on, so Chunks lists each Write call that CopyFrom
  // makes.
  int32_t TD_STDCALL Write(const void* buffer, int32_t count) override {
    Chunks.push_back(count);
    return CMemoryStream::Write(buffer, count);
  }
  std::vector<int32_t> Chunks;
};

// 150000 bytes move as 65536 + 65536 + 18928.
TEST(Stream, CopyFromMovesChunksOf64K) {
  CMemoryStream source(150000);
  std::memset(source.GetData(), 7, 150000);
  CChunkSink sink;
  uint32_t error = 1;
  EXPECT_EQ(sink.CopyFrom(source, 150000, error), 150000);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(sink.Chunks, (std::vector<int32_t>{65536, 65536, 18928}));
  // From 140000 only 10000 bytes remain, fewer than the single 20000-byte chunk asked for.
  source.Seek(140000, 0);
  EXPECT_EQ(sink.CopyFrom(source, 20000, error), 0);  // a short read copies nothing of its chunk
  EXPECT_EQ(error, kErrFileRead);
  // The 4-byte target accepts four of the ten bytes, and CopyFrom reports kErrFileWrite.
  char block[4];
  CPointerStream full(block, 4);
  source.Seek(0, 0);
  EXPECT_EQ(full.CopyFrom(source, 10, error), 4);  // only what fitted
  EXPECT_EQ(error, kErrFileWrite);
  // A zero count copies nothing and clears error.
  EXPECT_EQ(sink.CopyFrom(source, 0, error), 0);
  EXPECT_EQ(error, 0u);
}

}  // namespace
