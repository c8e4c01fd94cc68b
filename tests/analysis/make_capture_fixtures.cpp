// Writes the capture recordings of tests/fixtures/analysis/ with the station's
// simulated mouse, so the analysis is tried on the same reports a test on a
// machine without a mouse would capture. Deterministic for the seeds below.
//
//   make_analysis_fixtures <output folder>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/capture_recording.h"
#include "platform/capture_driver/report_clock.h"
#include "platform/capture_driver/simulated_mouse.h"

namespace {

struct Fixture {
  const char* file;
  const char* description;
  mqt::SimulatedMouseOptions options;
  int reports;
  // Reports [cut_first, cut_first + cut_count) are removed: the sensor fell silent.
  int cut_first = 0;
  int cut_count = 0;
};

mqt::SimulatedMouseOptions Mouse(int rate_hz, double amplitude, double period_ms, double noise,
                                 std::uint64_t seed) {
  mqt::SimulatedMouseOptions o;
  o.report_rate_hz = rate_hz;
  o.swing_amplitude_counts = amplitude;
  o.swing_period_ms = period_ms;
  o.sensor_noise_counts = noise;
  o.seed = seed;
  return o;
}

std::string Describe(const mqt::SimulatedMouseOptions& o) {
  char text[200];
  std::snprintf(text, sizeof text,
                " simulated mouse: %d Hz, swing amplitude %g counts, period %g ms, noise %g "
                "counts, seed %llu",
                o.report_rate_hz, o.swing_amplitude_counts, o.swing_period_ms,
                o.sensor_noise_counts, static_cast<unsigned long long>(o.seed));
  return text;
}

}  // namespace

// Exits with 2 on a wrong argument count and with 1 when a recording cannot be saved, so a calling
// script can tell the two apart.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_analysis_fixtures <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  // Each fixture has its own seed, so every file comes out the same on each run; gap.csv removes
  // reports 500 to 524, and 25 reports at 125 Hz, 8 ms apart, make the 200 ms silence its
  // description gives.
  const Fixture fixtures[] = {
      {"smooth-sensor.csv", " a smooth sensor: even swings, scores high",
       Mouse(125, 500, 600, 0.5, 1), 1100},
      {"jittery-sensor.csv", " a jittery sensor: counts off by several per report, scores low",
       Mouse(125, 500, 600, 8, 2), 1100},
      {"too-slow.csv", " swings too slow: large, but only a few reversals",
       Mouse(125, 6000, 6000, 0.5, 3), 1100},
      {"few-peaks.csv", " swings too small: many reversals at 250 Hz, none reaches 18 counts",
       Mouse(250, 240, 400, 0.5, 4), 1100},
      {"gap.csv", " a smooth sensor that falls silent for 200 ms in mid-test",
       Mouse(125, 500, 600, 0.5, 5), 1100, 500, 25},
  };
  // A new mouse is built for each fixture, so one file's reports never depend on the fixtures
  // written before it.
  for (const Fixture& f : fixtures) {
    // Timestamps as the counter would give them, without waiting for them.
    mqt::SimulatedMouse mouse(f.options,
                              std::make_unique<mqt::AsFastAsReadClock>(1'000'000'000'000));
    mqt::CaptureRecording recording;
    recording.comments = {f.description, Describe(f.options),
                          " written by tests/analysis/make_capture_fixtures.cpp"};
    // The comment names the removed range inclusively: cut_first 500 and cut_count 25 give
    // "reports 500 to 524 removed".
    if (f.cut_count > 0) {
      recording.comments.push_back(" reports " + std::to_string(f.cut_first) + " to " +
                                   std::to_string(f.cut_first + f.cut_count - 1) + " removed");
    }
    // k counts every report drawn, removed ones included, so gap.csv keeps 1100 - 25 = 1075
    // reports; an event that is not a report ends the fixture early with fewer.
    for (int k = 0; k < f.reports; ++k) {
      const mqt::SourceEvent event = mouse.Next();
      if (event.kind != mqt::SourceEvent::Kind::Report) break;
      // Removed reports are still drawn from the mouse before being skipped, so the reports kept
      // after the cut are the ones that followed them.
      if (k >= f.cut_first && k < f.cut_first + f.cut_count) continue;
      recording.reports.push_back(event.report);
    }
    const std::string path = folder + "/" + f.file;
    // The first file that cannot be saved stops the run; files already written stay in the folder.
    if (const std::string error = mqt::SaveCaptureRecording(path, recording); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
