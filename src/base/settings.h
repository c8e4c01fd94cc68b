#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mqt {

// The settings key (string values under Software\Tessarin). Each access opens
// the store, reads or writes one value and closes it again; nothing keeps it
// open. An absent value, or a store that cannot be read, reads as "".
// A value that cannot be written raises SettingsWriteError: which value, and
// the file and the reason, which a window puts after its own language's text;
// what() says it all in English.
class SettingsWriteError : public std::runtime_error {
 public:
  // `detail` is "<file>: <reason>".
  SettingsWriteError(std::string_view name, std::string_view detail)
      : std::runtime_error("The setting \"" + std::string(name) + "\" could not be saved to " +
                           std::string(detail)),
        name_(name),
        detail_(detail) {}
  const std::string& name() const { return name_; }
  const std::string& detail() const { return detail_; }

 private:
  std::string name_;
  std::string detail_;
};

// What was wrong with the settings file when it was read: its lines that
// were not understood (numbers from 1), or why it could not be read at all.
struct SettingsReadProblem {
  std::string file;
  std::vector<std::size_t> odd_lines;
  std::string reason;
  bool empty() const { return odd_lines.empty() && reason.empty(); }
};

class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::string Read(std::string_view name) = 0;
  // Throws SettingsWriteError when the value could not be stored.
  virtual void Write(std::string_view name, std::string_view value) = 0;
  // What went wrong when the store was read (parts of it not understood, or
  // it could not be read at all), for the operator; empty when nothing did,
  // and empty again once it was taken, so it is told once.
  virtual SettingsReadProblem TakeReadProblem() { return {}; }
};

}  // namespace mqt
