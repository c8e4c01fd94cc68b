#pragma once

#include <linux/input.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <optional>

namespace mqt {

// The bytes read from a mouse's event node, taken as whole input_event
// records. A node hands out whole records, but a pipe or socket carrying
// them (a test feed, an emulated node) may deliver part of one: that part
// waits here for the rest.
class InputEventBuffer {
 public:
  // One read(2) of `fd` into the free room; its result as read(2) gives it
  // (bytes, 0 at the end of a pipe's data, -1 with errno).
  ssize_t ReadFrom(int fd);
  // The next whole record read, if any.
  std::optional<input_event> Next();
  // Whether a whole record waits to be taken by Next().
  bool HasWhole() const { return end_ - begin_ >= sizeof(input_event); }
  // The bytes one ReadFrom() may read at most, with nothing waiting.
  static constexpr std::size_t kRoom = 64 * sizeof(input_event);

 private:
  std::array<unsigned char, kRoom> bytes_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace mqt
