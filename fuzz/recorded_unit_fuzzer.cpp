// A recording's comment block (its settings, outcome and production lines)
// as the analyser and the station read them to judge a saved unit again:
// whatever the lines, "" or one printable message naming the file and line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "evidence/recorded_settings.h"
#include "evidence/recorded_unit.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> comments;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    comments.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  const auto check = [&](const std::string& error) {
    if (error.empty()) return;
    Require(error.starts_with("saved.csv:"), "a message names the file", error);
    Require(mqt::fuzz::ShowsNoControlBytes(error, false), "a message is one printable line", error);
  };
  mqt::RecordedUnit unit;
  check(mqt::ReadRecordedUnit(comments, "saved.csv", unit));
  mqt::RecordedSettings settings;
  const std::string error = mqt::ReadRecordedSettings(comments, "saved.csv", settings);
  check(error);
  if (error.empty()) (void)mqt::SettingsOrFallback(settings, mqt::TestSettings{});
  return 0;
}
