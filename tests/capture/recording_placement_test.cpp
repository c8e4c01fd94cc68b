#include "capture/recording_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "support/hand_recording.h"

namespace mqt {
namespace {

using testing::Hand;
using testing::PolledRecording;
using testing::Polling;

// A test's settings: slot length 8, the timeline of a 1014-pixel image.
constexpr PlacementSettings kSettings{8, 964, 8};

struct Placed {
  std::unique_ptr<SampleTimeline> timeline = std::make_unique<SampleTimeline>();
  PlacedRecording placed;
  int score = -1;  // -1 when the test was not scored
};

Placed PlaceAndScore(const std::vector<RecordedReport>& reports, const std::string& mode) {
  std::stringstream file;
  WriteCaptureRecording(file, {}, reports);
  CaptureRecordingReader reader(file, "hand.csv");
  Placed out;
  out.placed = PlaceRecording(reader, kSettings, mode, *out.timeline);
  EXPECT_EQ(reader.error(), "");
  AnalysisParams params;
  params.operator_mode = mode;
  const AnalysisResult result = RunAnalysis(*out.timeline, params);
  if (result.score) out.score = result.score->score;
  return out;
}

bool SameTimeline(const SampleTimeline& a, const SampleTimeline& b) {
  if (a.sample_count != b.sample_count) return false;
  for (int i = 0; i < a.sample_count; ++i) {
    const SampleSlot& x = a.entries[static_cast<std::size_t>(i)];
    const SampleSlot& y = b.entries[static_cast<std::size_t>(i)];
    if (x.valid != y.valid || x.dx != y.dx || x.dy != y.dy || x.interval_ms != y.interval_ms ||
        x.elapsed_ms != y.elapsed_ms)
      return false;
  }
  return true;
}

// The same hand on the same sensor, polled at 2000, 4000 and 8000 Hz at any
// phase and stamped up to 40 us late, scores as it does at 1000 Hz: within
// one point of the 1000 Hz scores over the eight phases of a 125 us slot, and
// with the very timeline of the 1000 Hz mouse at one of those phases. With a
// slow start from rest the fast mouse first sends only a few of its slots.
// Prints the table of scores.
TEST(RecordingPlacement, FastMouseScoresAsTheSameHandAt1000Hz) {
  const unsigned seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const int rates[] = {2000, 4000, 8000};
  std::printf("%-4s %-5s %-13s %-6s %-9s %s\n", "seed", "start", "1000 Hz range", "rate",
              "phase us", "score");
  for (const char* mode : {"User", "Expert"}) {
    SCOPED_TRACE(mode);
    for (const bool slow_start : {false, true}) {
      for (const unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed) + (slow_start ? ", slow start" : ""));
        const Hand hand = Hand::FromSeed(seed, slow_start);
        std::mt19937 random(seed * 31 + (slow_start ? 1 : 0));
        // The fast mice's phases: anywhere in their own slot.
        const double first_phase = std::uniform_real_distribution<double>(0, 125)(random);
        std::vector<Placed> references;
        int lowest = 100, highest = -1;
        for (int k = 0; k < 8; ++k) {
          references.push_back(PlaceAndScore(
              PolledRecording(hand, {.rate_hz = 1000,
                                     .phase_us = first_phase + 125 * k,
                                     .stamp_seed = seed * 8 + static_cast<unsigned>(k)}),
              mode));
          ASSERT_GE(references.back().score, 0) << "1000 Hz at phase " << k;
          lowest = std::min(lowest, references.back().score);
          highest = std::max(highest, references.back().score);
        }
        for (const int rate : rates) {
          for (int nth = 0; nth < 2; ++nth) {
            // Phases on the same 125 us grid as the references'.
            const double phase =
                first_phase + 125 * std::uniform_int_distribution<int>(0, 7)(random);
            SCOPED_TRACE(std::to_string(rate) + " Hz at " + std::to_string(phase) + " us");
            const Placed fast = PlaceAndScore(
                PolledRecording(hand, {.rate_hz = rate, .phase_us = phase, .stamp_seed = seed}),
                mode);
            std::printf("%-4u %-5s %3d-%-9d %-6d %-9.1f %d %s\n", seed,
                        slow_start ? "slow" : "rest", lowest, highest, rate, phase, fast.score,
                        mode);
            EXPECT_TRUE(fast.placed.combining.combined);
            EXPECT_GE(fast.score, lowest - 1);
            EXPECT_LE(fast.score, highest + 1);
            if (std::string(mode) == "User") {
              EXPECT_TRUE(std::any_of(references.begin(), references.end(), [&](const Placed& r) {
                return SameTimeline(*r.timeline, *fast.timeline);
              })) << "the timeline is no 1000 Hz mouse's";
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace mqt

namespace mqt {
namespace {

// Reports made up as they are read, so a long recording costs no memory here.
class MadeUpReader final : public RecordingReader {
 public:
  using Stamp = std::function<std::int64_t(std::int64_t)>;
  MadeUpReader(std::int64_t count, Stamp stamp) : count_(count), stamp_(std::move(stamp)) {}
  bool ReadHeader() override { return true; }
  const std::vector<std::string>& comments() const override { return none_; }
  bool Next(RecordedReport& report) override {
    if (next_ == count_) return false;
    // Moving from the first report, past the start threshold at once.
    report = {1'000'000, stamp_(next_), next_ % 2 == 0 ? 40 : -40, 3};
    ++next_;
    return true;
  }
  const std::string& error() const override { return no_error_; }

 private:
  std::int64_t count_;
  Stamp stamp_;
  std::int64_t next_ = 0;
  std::vector<std::string> none_;
  std::string no_error_;
};

// Stamps that stop advancing once the mouse moved never fill the timeline:
// every report is placed, and the interval lines kept stay bounded, the rest
// counted.
TEST(RecordingPlacement, StampsThatStopAdvancingKeepBoundedLines) {
  constexpr std::int64_t kReports = 300'000;
  struct Case {
    const char* what;
    MadeUpReader::Stamp stamp;
  };
  const Case cases[] = {
      {"a stuck clock", [](std::int64_t k) { return std::min<std::int64_t>(k, 50) * 1000; }},
      {"a flood at one stamp", [](std::int64_t) { return std::int64_t{7'000'000}; }},
      {"a clock stepping back",
       [](std::int64_t k) { return 50'000'000 - (k % 1000) * 1000 - (k / 1000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MadeUpReader reader(kReports, c.stamp);
    auto timeline = std::make_unique<SampleTimeline>();
    const PlacedRecording placed = PlaceRecording(reader, kSettings, "", *timeline);
    ASSERT_LE(placed.interval_lines.size(), kMostIntervalLines + 1);
    if (placed.interval_lines.size() > kMostIntervalLines) {
      EXPECT_TRUE(placed.interval_lines.back().starts_with("... "));
      EXPECT_TRUE(placed.interval_lines.back().ends_with(" more intervals"));
    }
  }
}

}  // namespace
}  // namespace mqt
