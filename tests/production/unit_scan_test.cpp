// What a scan and the device list must be before a unit is tested: a serial
// as a label carries it, a mouse of the model, real mice only, and the mouse
// just plugged in.
#include "production/unit_scan.h"

#include <gtest/gtest.h>

namespace mqt {
namespace {

TEST(UnitScan, SerialsAsALabelCarriesThem) {
  ModelLimits any;
  ModelLimits patterned;
  patterned.serial_pattern = "K2-[0-9]{6}";
  struct Case {
    std::string typed;
    const ModelLimits& model;
    SerialProblem problem;
  };
  const Case cases[] = {
      {"  K2-000042\t", patterned, SerialProblem::None},
      {"K2-000042 ", any, SerialProblem::None},
      {"SN 17/b, \"blue\"", any, SerialProblem::None},
      {"   ", any, SerialProblem::Empty},
      {std::string(65, '7'), any, SerialProblem::TooLong},
      {std::string(64, '7'), any, SerialProblem::None},
      {"\x02K2-000042\x03", any, SerialProblem::NotPrintable},
      {"K2-0000421", patterned, SerialProblem::NotOfModel},
      {"4006381333931", patterned, SerialProblem::NotOfModel},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSerial(ScannedSerial(c.typed), c.model), c.problem) << c.typed;
  }
}

// Patterns that take a backtracking engine exponential time in the serial's
// length: each answers at once, and rightly, for a serial as long as a label's.
TEST(UnitScan, NoPatternStallsAScan) {
  const std::string long_serial(64, 'A');
  struct Case {
    std::string pattern;
    std::string serial;
    bool matches;
  };
  const Case cases[] = {
      {"([A-Z0-9]+)+X", long_serial, false},
      {"([A-Z0-9]+)+X", long_serial.substr(0, 63) + "X", true},
      {"(A|AA)+B", long_serial, false},
      {"(A*)*B", long_serial, false},
      {"(A|A?)+", long_serial, true},
      {"([A-Z]+-?)+[0-9]", std::string(63, 'K') + "-", false},
      {"K2-[0-9]{6}", "K2-000042", true},
      {"K2-\\d{6}", "K2-000042", true},
      {"K2-\\d{6}", "K2-\\000042", false},
      {"k2-\\d+", "K2-1", false},
      {"(?i)k2-\\d+", "K2-1", true},
  };
  for (const Case& c : cases) {
    ModelLimits model;
    model.serial_pattern = c.pattern;
    EXPECT_EQ(CheckSerial(c.serial, model) == SerialProblem::None, c.matches)
        << c.pattern << " on " << c.serial;
  }
}

TEST(UnitScan, OnlyMiceOfTheModelsUsbIds) {
  ModelLimits k2;
  k2.usb_id = "VID_F0A1&PID_C077";
  const struct {
    const char* entry;
    bool fits_k2;
  } cases[] = {
      {"HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-2  :  Kestrel USB Optical Mouse", true},
      {"HID\\vid_f0a1&pid_c077\\USB-0000_00_14.0-2  :  Kestrel", true},
      {"HID\\VID_F0B2&PID_0084\\USB-0000_00_14.0-3.1  :  Corvid Glider V2", false},
      {"ACPI\\PNP0F13\\4&1  :  PS/2 mouse", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MouseFitsModel(c.entry, k2), c.fits_k2) << c.entry;
    EXPECT_TRUE(MouseFitsModel(c.entry, ModelLimits{})) << c.entry;
  }
}

TEST(UnitScan, ProductionOffersRealMiceAndChoosesTheOneJustPluggedIn) {
  const std::string kestrel =
      "HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-2  :  USB_MOUSE_Quality_Test";
  const std::string corvid = "HID\\VID_F0B2&PID_0084\\USB-0000_00_14.0-3  :  Corvid Glider V2";
  const std::string simulated = "HID\\VID_0000&PID_0001\\SIMULATED  :  Simulated mouse";
  const std::string recording = "HID\\VID_0000&PID_5A3C\\REC_swing  :  Recording swing.csv";
  const std::string ps2 = "PS2\\VID_0002&PID_0001\\ISA0060_SERIO1  :  PS/2 Generic Mouse";
  EXPECT_EQ(ProductionMice({kestrel, simulated, recording, ps2}),
            (std::vector<std::string>{kestrel, ps2}));

  using Entries = std::vector<std::string>;
  EXPECT_EQ(NewlyListed({kestrel}, {kestrel, corvid}), 1u);
  EXPECT_EQ(NewlyListed({}, {kestrel, corvid}), 0u);
  // The same mouse under another description (the filter went on) is no new one.
  EXPECT_EQ(NewlyListed({"HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-2  :  Kestrel"}, {kestrel}),
            std::nullopt);
  EXPECT_EQ(NewlyListed({kestrel, corvid}, {corvid}), std::nullopt);
  EXPECT_EQ(NewlyListed(Entries{}, Entries{}), std::nullopt);
}

}  // namespace
}  // namespace mqt
