/*
 * Builds a finished-test record for tests, with fixed host, mouse and storage time and a fresh
 * uuid on each call.
 */
#pragma once

#include <string>

#include "results/result_identity.h"
#include "results/result_record.h"

namespace mqt::testing {

// A made-up finished test: a scored test of the simulated mouse, started at
// `started`, with production fields when `serial` is given.
inline ResultRecord MadeUpResult(const std::string& started, std::optional<std::int32_t> score = 92,
                                 const std::string& serial = "", const std::string& model = "",
                                 const std::string& production_verdict = "") {
  ResultRecord r;
  r.uuid = NewResultUuid();
  r.started = started;
  r.finished = started;
  r.stored_utc = "2026-12-11T13:03:25Z";
  r.host = "bench-1";
  r.mouse_entry = "HID\\VID_0000&PID_0001\\SIMULATED  :  Simulated mouse";
  // Without a score the verdict is "MsgTooSlow", and grade and d_value stay unset.
  r.verdict = score ? "scored" : "MsgTooSlow";
  r.score = score;
  if (score) {
    // 92 gives "A+", 80 gives "B", and anything under 75 gives an empty grade.
    r.grade = *score >= 90 ? "A+" : *score >= 75 ? "B" : "";
    r.d_value = "34.2";
  }
  r.report_rate_hz = 1000;
  // Production fields are filled only when a serial is given; model and verdict pass through as
  // given, even when empty.
  if (!serial.empty()) {
    r.production.serial = serial;
    r.production.model = model;
    r.production.operator_name = "badge 0042";
    r.production.station = "line-3";
    r.production.limits_version = "5d41402a";
    r.production.verdict = production_verdict;
    r.production.retest = false;
  }
  return r;
}

}  // namespace mqt::testing
