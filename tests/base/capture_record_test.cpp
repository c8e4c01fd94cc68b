/*
 * Checks the byte layout a capture record has in a device read. The frequency and timestamp take
 * the first 16 bytes, least significant byte first, followed by a zero-terminated text and then
 * the 32-bit dx and dy. WriteCaptureRecord lays a record into the first kCaptureReadLength bytes
 * of a CaptureReadBuffer and returns how many bytes it used. ParseCaptureRecord reads the buffer
 * back and yields nothing for a malformed record, and SetCaptureRecord must give the same typed
 * record directly.
 */
#include "base/capture_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace mqt {
namespace {

// Stores value least significant byte first, as the record's fields are laid out; -12 goes in as
// F4 FF FF FF.
void PutInt32(CaptureReadBuffer& buffer, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) buffer[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

TEST(CaptureRecordLayout, EmptyTextPutsDxAt17AndDyAt21) {
  CaptureReadBuffer buffer{};
  // With an empty text, the record is the 16 bytes of frequency and timestamp, the terminating
  // zero at byte 16, dx at 17 to 20 and dy at 21 to 24: 25 bytes.
  ASSERT_EQ(
      WriteCaptureRecord(std::span(buffer.data(), kCaptureReadLength), 1'000'000, -5, "", -2, 300),
      25u);
  EXPECT_EQ(buffer[16], 0);
  EXPECT_EQ(buffer[17], 0xFE);  // -2, little-endian
  EXPECT_EQ(buffer[20], 0xFF);
  EXPECT_EQ(buffer[21], 0x2C);  // 300 = 0x012C
  EXPECT_EQ(buffer[22], 0x01);
  const auto record = ParseCaptureRecord(buffer);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->frequency, 1'000'000);
  EXPECT_EQ(record->timestamp, -5);
  EXPECT_EQ(record->text, "");
  EXPECT_EQ(record->dx, -2);
  EXPECT_EQ(record->dy, 300);
}

TEST(CaptureRecordLayout, TextLengthDecidesWhetherTheRecordFits) {
  struct Case {
    std::size_t text_length;
    bool fits;
  };
  // 999 is the longest text that leaves dx and dy inside the 1024 bytes read.
  const Case cases[] = {{0, true}, {30, true}, {999, true}, {1000, false}, {1007, false}};
  for (const Case& c : cases) {
    CaptureReadBuffer buffer{};
    buffer[0] = 8;  // frequency 8
    std::memset(buffer.data() + kRecordTextOffset, 'A', c.text_length);
    // The +1 steps past the text's terminating zero, which the zeroed buffer already holds. With
    // 999 bytes of text the zero sits at 1015, dx at 1016 to 1019 and dy at 1020 to 1023, the last
    // byte read; 1000 bytes would push dy to byte 1024.
    const std::size_t dx_at = kRecordTextOffset + c.text_length + 1;
    // For texts too long, dx and dy stay unwritten, so parsing must fail on the text length alone.
    if (c.fits) {
      PutInt32(buffer, dx_at, 11);
      PutInt32(buffer, dx_at + 4, -12);
    }
    const auto record = ParseCaptureRecord(buffer);
    ASSERT_EQ(record.has_value(), c.fits) << "text length " << c.text_length;
    if (record) {
      EXPECT_EQ(record->text.size(), c.text_length);
      EXPECT_EQ(record->dx, 11);
      EXPECT_EQ(record->dy, -12);
    }
  }
}

TEST(CaptureRecordLayout, DeviceThatFillsAllBytesLeavesTheLastByteZero) {
  CaptureReadBuffer buffer{};
  std::memset(buffer.data(), 0x41, kCaptureReadLength);
  // The buffer holds one byte beyond what a read fills, so here a zero still follows the read
  // bytes and the text scan stops inside the buffer.
  EXPECT_EQ(buffer[kCaptureReadLength], 0);
  EXPECT_FALSE(ParseCaptureRecord(buffer));  // the text runs to byte 1023: malformed, no crash
}

TEST(CaptureRecordLayout, ShortReadIsParsedFromTheBufferContents) {
  CaptureReadBuffer buffer{};
  std::span<std::uint8_t> read(buffer.data(), kCaptureReadLength);
  WriteCaptureRecord(read, 1000, 1, "long text of an earlier record", 5, 6);
  // A later read delivers only frequency, timestamp and an empty text.
  CaptureReadBuffer next{};
  WriteCaptureRecord(std::span(next.data(), kCaptureReadLength), 1000, 2, "", 0, 0);
  // The 17 bytes are frequency, timestamp and the empty text's zero; from byte 17 on, the buffer
  // still holds the earlier record's text.
  std::memcpy(buffer.data(), next.data(), 17);
  const auto record = ParseCaptureRecord(buffer);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->timestamp, 2);
  EXPECT_EQ(record->text, "");
  // dx and dy are whatever bytes 17..24 still hold: the earlier record's text.
  std::int32_t left_over = 0;
  std::memcpy(&left_over, buffer.data() + 17, 4);
  EXPECT_EQ(record->dx, left_over);
}

TEST(CaptureRecordLayout, RecordWithoutPositiveFrequencyIsMalformed) {
  for (std::int64_t frequency : {std::int64_t{0}, std::int64_t{-1000}}) {
    CaptureReadBuffer buffer{};
    WriteCaptureRecord(std::span(buffer.data(), kCaptureReadLength), frequency, 1, "", 1, 1);
    EXPECT_FALSE(ParseCaptureRecord(buffer)) << frequency;
  }
}

TEST(CaptureRecordLayout, WriterCutsTextsThatWouldNotFit) {
  CaptureReadBuffer buffer{};
  const std::string text(2000, 'T');
  // The 2000-byte text is cut so that dx and dy still fit, which makes the record fill the whole
  // read.
  EXPECT_EQ(WriteCaptureRecord(std::span(buffer.data(), kCaptureReadLength), 1, 1, text, 3, 4),
            kCaptureReadLength);
  const auto record = ParseCaptureRecord(buffer);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->text.size(), kMaxRecordTextLength);
  EXPECT_EQ(record->dy, 4);
}

// The typed record the capture driver hands the capture loop is the one the
// layout would carry: texts cut alike, the same records malformed. A record
// held from the read before is overwritten whole.
TEST(CaptureRecordLayout, TypedRecordIsWhatTheLayoutGivesBack) {
  struct Case {
    const char* name;
    std::int64_t frequency;
    std::string text;
  };
  const Case cases[] = {
      {"plain", 1'000'000, "HID\\VID_0000&PID_0E57\\BENCH"},
      {"empty text", 1000, ""},
      {"zero byte inside the text", 1000, std::string("AB\0CD", 5)},
      {"text longer than a read holds", 1000, std::string(2000, 'T')},
      {"frequency 0", 0, "X"},
      {"negative frequency", -1000, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureReadBuffer buffer{};
    WriteCaptureRecord(std::span(buffer.data(), kCaptureReadLength), c.frequency, -77, c.text, -5,
                       9);
    const std::optional<CaptureRecord> parsed = ParseCaptureRecord(buffer);
    // The typed record starts with other values and a 3000-byte text, so any field
    // SetCaptureRecord left untouched would differ from the parsed one.
    std::optional<CaptureRecord> typed = CaptureRecord{1, 2, std::string(3000, 'O'), 3, 4};
    SetCaptureRecord(typed, c.frequency, -77, c.text, -5, 9);
    // For zero or negative frequency, SetCaptureRecord must empty the optional, as parsing yields
    // nothing.
    ASSERT_EQ(typed.has_value(), parsed.has_value());
    if (!typed) continue;
    EXPECT_EQ(typed->frequency, parsed->frequency);
    EXPECT_EQ(typed->timestamp, parsed->timestamp);
    EXPECT_EQ(typed->text, parsed->text);
    EXPECT_EQ(typed->dx, parsed->dx);
    EXPECT_EQ(typed->dy, parsed->dy);
  }
}

}  // namespace
}  // namespace mqt
