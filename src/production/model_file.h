#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "production/model_limits.h"

namespace mqt {

// The models a line tests, from the model file: one model a line, its name,
// a colon, then its limits as name=value separated by blanks:
//
//   # name: limits
//   Kestrel K2: lowest-score=85 most-lost-reports=0 report-rate=125 rate-tolerance=10%
//
// Limits: lowest-score (0 to 98, required), most-lost-reports (0 or more),
// report-rate (hertz, above 0, at most 8000) with rate-tolerance (a percent
// below 100, or hertz: "10%", "50Hz"; the two come together), usb-id
// ("VID_1A2B&PID_0001"), serial-pattern (a pattern the whole serial must
// match) and start-within (whole seconds, "10s": how long a unit's test waits
// for movement before it ends as ABORTED; 10s when not given). Lines starting with '#' and empty
// lines are left out.
struct ModelFile {
  std::vector<ModelLimits> models;
  // "" when the file is good; otherwise the first fault, "<file>:<line>:
  // <what is wrong>", and no model is taken from it.
  std::string error;

  // The model of that exact name; null when the file has none.
  const ModelLimits* Find(std::string_view name) const;
};

// Reads a model file's text; `name` begins the messages. A file whose lines
// are all comments names no model, which is a fault too.
ModelFile ParseModelFile(std::string_view text, std::string_view name);

}  // namespace mqt
