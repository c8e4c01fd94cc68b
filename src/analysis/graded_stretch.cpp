#include "analysis/graded_stretch.h"

namespace mqt {

namespace {

constexpr int kNarrowScreenWidth = 800;
constexpr std::int32_t kNarrowLastEntry = 710;

}  // namespace

GradedStretch GradedStretchOf(int screen_width) {
  GradedStretch stretch;
  if (screen_width == kNarrowScreenWidth) stretch.last_entry = kNarrowLastEntry;
  return stretch;
}

std::int32_t GradedEndPosition(int screen_width) {
  // Position p is stored in entry p - 1.
  return GradedStretchOf(screen_width).last_entry + 1;
}

}  // namespace mqt
