// The model file as the station and the analyser read it, with its serial
// patterns: whatever the bytes, either models, each with its limits' version
// and a serial checked against its pattern at once, or one printable message
// that names the file and its line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "production/model_file.h"
#include "production/model_limits.h"
#include "production/unit_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const mqt::ModelFile file = mqt::ParseModelFile(text, "models.txt");
  if (!file.error.empty()) {
    Require(file.models.empty(), "a refused file gives no models", file.error);
    Require(file.error.starts_with("models.txt:"), "a message names the file", file.error);
    Require(mqt::fuzz::ShowsNoControlBytes(file.error, false), "a message is one printable line",
            file.error);
    return 0;
  }
  Require(!file.models.empty(), "a read file names a model");
  // A serial made of the file's own bytes: the longest a label holds.
  const std::string serial(text.substr(0, 64));
  for (const mqt::ModelLimits& model : file.models) {
    Require(file.Find(model.name) != nullptr, "each model is found by its name", model.name);
    Require(mqt::LimitsVersion(model).size() == 16, "each model has a limits version", model.name);
    (void)mqt::CheckSerial(serial, model);
  }
  return 0;
}
