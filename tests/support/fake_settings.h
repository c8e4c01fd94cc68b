#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/settings.h"

namespace mqt::testing {

// Settings in memory. Writes are kept in order; `fail_writes` makes every
// write fail as a full disk would; `read_problem` is told once.
class FakeSettings : public Settings {
 public:
  FakeSettings() = default;
  explicit FakeSettings(std::map<std::string, std::string, std::less<>> initial)
      : values(std::move(initial)) {}

  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::pair<std::string, std::string>> writes;
  bool fail_writes = false;
  SettingsReadProblem read_problem;

  std::string Read(std::string_view name) override {
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
  void Write(std::string_view name, std::string_view value) override {
    if (fail_writes) {
      throw SettingsWriteError(name, "/config/Tessarin.conf: No space left on device");
    }
    values[std::string(name)] = std::string(value);
    writes.emplace_back(name, value);
  }
  SettingsReadProblem TakeReadProblem() override { return std::exchange(read_problem, {}); }
};

}  // namespace mqt::testing
