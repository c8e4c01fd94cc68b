/*
 * Windows is a StationView that writes down what the screens would show instead of drawing it:
 * status lines go into area, operator messages into boxes, and the typed serial lives in field.
 * Snapshot always reports kMouse as the chosen and only listed mouse, with field as the serial.
 * PrepareMouse calls go_on at once, so a session runs straight through.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "session/station_session.h"

namespace mqt::testing {

inline const std::string kMouse = "HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-2";

// What the windows would show, written down; the filter steps let every
// test go on at once.
struct Windows : StationView {
  std::string field;
  std::vector<std::string> area;
  std::vector<std::string> boxes;
  // Counts ShowTestFinished calls, so a test can wait until this reaches the number it expects.
  int finished = 0;
  bool busy = false;

  StationSnapshot Snapshot() override {
    StationSnapshot s;
    s.settings.mouse = kMouse;
    s.settings.mouse_entry = kMouse + "  :  USB_MOUSE_Quality_Test";
    s.settings.last_position = 964;
    s.mouse_listed = true;
    // Each Snapshot reads field afresh, so a test sets field before starting and sees ClearSerial
    // empty it.
    s.serial_field = field;
    s.listed_mice = {kMouse};
    return s;
  }
  void PrepareMouse(bool, std::function<void()> go_on, std::function<void()>) override { go_on(); }
  void ShowTestStarting(const TestSessionSettings&) override {}
  void ShowBusy(bool now) override { busy = now; }
  void ShowTestFinished(const TestSessionResult&) override { ++finished; }
  void ClearSerial() override { field.clear(); }
  void ShowReady() override { area.push_back("ready"); }
  void ShowRefusal(const ProductionLine::Refusal& refusal) override {
    // Only the first value is kept: key "k" with values {"A", "B"} is written "k A", and with no
    // values just "k".
    area.push_back(refusal.key + (refusal.values.empty() ? "" : " " + refusal.values[0]));
  }
  void ShowTesting(const ProductionUnit& unit, bool) override {
    area.push_back("testing " + unit.serial);
  }
  void ShowVerdict(const TestSessionResult& result, bool) override {
    area.push_back(result.outcome.production.verdict + " " + result.outcome.production.serial);
  }
  void ShowDayCount(const DayCount&) override {}
  void TellOperator(const std::string& key) override { boxes.push_back(key); }
  void TellOperatorText(const std::string& text) override { boxes.push_back(text); }
  void TellEvidence(const std::vector<EvidenceFailure>&) override {}
};

}  // namespace mqt::testing
