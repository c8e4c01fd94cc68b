/*
 * Converts one capture record between its byte layout in a read buffer and a CaptureRecord.
 * ParseCaptureRecord reads a completed read and WriteCaptureRecord lays a record out.
 * SetCaptureRecord gives the parsed result straight from the values. All three cut the text at its
 * first zero byte and at kMaxRecordTextLength, and each of them turns a frequency that is not
 * positive into no record or accepts it only as the writer's input. Numbers are put together byte
 * by byte, least significant first, which holds on any host byte order and needs no alignment.
 */
#include "base/capture_record.h"

#include <algorithm>
#include <cstring>

namespace mqt {
namespace {

// The bytes are combined in the unsigned type so the shifts stay defined; the final cast restores
// the sign, e.g. bytes ff ff ff ff give -1 as std::int32_t.
template <typename T>
T LoadLittleEndian(const std::uint8_t* bytes) {
  using U = std::make_unsigned_t<T>;
  U value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(bytes[i]) << (8 * i);
  return static_cast<T>(value);
}

template <typename T>
void StoreLittleEndian(std::uint8_t* bytes, T value) {
  using U = std::make_unsigned_t<T>;
  const U bits = static_cast<U>(value);
  // Each shift brings the next byte down to the low eight bits, which the cast keeps.
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

std::optional<CaptureRecord> ParseCaptureRecord(const CaptureReadBuffer& buffer) {
  const std::uint8_t* text = buffer.data() + kRecordTextOffset;
  // The buffer's last byte is never read into, so the search always ends.
  const auto* end =
      static_cast<const std::uint8_t*>(std::memchr(text, 0, buffer.size() - kRecordTextOffset));
  if (end == nullptr) return std::nullopt;
  const std::size_t text_length = static_cast<std::size_t>(end - text);
  // Past 999 bytes of text the zero, dx and dy no longer fit the 1024 bytes read: a 999-byte text
  // spans 16..1014, its zero is at 1015 and dy ends at 1023, the last byte read.
  if (text_length > kMaxRecordTextLength) return std::nullopt;

  CaptureRecord record;
  record.frequency = LoadLittleEndian<std::int64_t>(buffer.data());
  record.timestamp = LoadLittleEndian<std::int64_t>(buffer.data() + 8);
  if (record.frequency <= 0) return std::nullopt;
  record.text.assign(reinterpret_cast<const char*>(text), text_length);
  // dx and dy follow the zero byte directly, so their offset moves with the text length.
  const std::uint8_t* movement = end + 1;
  record.dx = LoadLittleEndian<std::int32_t>(movement);
  record.dy = LoadLittleEndian<std::int32_t>(movement + 4);
  return record;
}

void SetCaptureRecord(std::optional<CaptureRecord>& record, std::int64_t frequency,
                      std::int64_t timestamp, std::string_view text, std::int32_t dx,
                      std::int32_t dy) {
  if (frequency <= 0) {
    record.reset();
    return;
  }
  if (!record) record.emplace();
  record->frequency = frequency;
  record->timestamp = timestamp;
  // As WriteCaptureRecord cuts it into a read of kCaptureReadLength bytes.
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  record->text.assign(text.substr(0, std::min(text.size(), kMaxRecordTextLength)));
  record->dx = dx;
  record->dy = dy;
}

std::size_t WriteCaptureRecord(std::span<std::uint8_t> out, std::int64_t frequency,
                               std::int64_t timestamp, std::string_view text, std::int32_t dx,
                               std::int32_t dy) {
  // 25 bytes is the least a record takes: frequency, timestamp, the zero byte, dx and dy.
  if (out.size() < kRecordFixedSize) return 0;
  // A zero byte inside the text would end it early; cut there as the reader would.
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  // The text is cut to the tightest of three limits. With a 40-byte `out` and a 30-byte text, the
  // length is 15 and the call returns 40.
  const std::size_t length =
      std::min({text.size(), kMaxRecordTextLength, out.size() - kRecordFixedSize});
  std::uint8_t* p = out.data();
  StoreLittleEndian(p, frequency);
  StoreLittleEndian(p + 8, timestamp);
  if (length > 0) std::memcpy(p + kRecordTextOffset, text.data(), length);
  // This zero is where the reader's memchr ends the text.
  p[kRecordTextOffset + length] = 0;
  StoreLittleEndian(p + kRecordTextOffset + length + 1, dx);
  StoreLittleEndian(p + kRecordTextOffset + length + 5, dy);
  return kRecordFixedSize + length;
}

}  // namespace mqt
