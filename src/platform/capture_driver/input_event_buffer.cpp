#include "platform/capture_driver/input_event_buffer.h"

#include <unistd.h>

#include <cstring>

namespace mqt {

ssize_t InputEventBuffer::ReadFrom(int fd) {
  // Keep the part of a record that has not fully arrived.
  std::memmove(bytes_.data(), bytes_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  const ssize_t got = ::read(fd, bytes_.data() + end_, bytes_.size() - end_);
  if (got > 0) end_ += static_cast<std::size_t>(got);
  return got;
}

std::optional<input_event> InputEventBuffer::Next() {
  if (end_ - begin_ < sizeof(input_event)) return std::nullopt;
  input_event event;
  std::memcpy(&event, bytes_.data() + begin_, sizeof event);
  begin_ += sizeof event;
  return event;
}

}  // namespace mqt
