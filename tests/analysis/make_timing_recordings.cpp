// Writes evemu recordings of a made-up USB mouse at 125, 1000 and 8000 reports
// a second (support/usb_mouse_recording.h), for looking at the report timing
// window on them and for scripts/report-timing.py to check.
//
//   make_timing_recordings <output folder> [seconds]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/usb_mouse_recording.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_timing_recordings <output folder> [seconds]\n");
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  for (const int rate : {125, 1000, 8000}) {
    const std::string path = std::string(argv[1]) + "/usb-" + std::to_string(rate) + "hz.events";
    std::ofstream out(path);
    out << mqt::testing::UsbMouseEvemu(rate, seconds);
    if (!out) {
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
