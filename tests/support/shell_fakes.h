/*
 * In-memory fakes of settings, prompter, program runner and shell opener, each writing every call
 * into public vectors for the test to inspect. Each one answers as success without reaching
 * outside the process; FakeSettings alone can be made to fail, through fail_writes.
 */
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_runner.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/shell_opener.h"

namespace mqt::testing {

class FakeSettings : public Settings {
 public:
  // std::less<> lets Read look names up by string_view without building a string.
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::pair<std::string, std::string>> writes;
  // When set, Write throws before touching writes or values, so both stay as they were.
  bool fail_writes = false;

  std::string Read(std::string_view name) override {
    const auto it = values.find(name);
    // An unknown name reads as an empty string.
    return it != values.end() ? it->second : std::string();
  }
  void Write(std::string_view name, std::string_view value) override {
    if (fail_writes) throw SettingsWriteError("Failed to write the setting");
    writes.emplace_back(name, value);
    values[std::string(name)] = value;
  }
};

class FakePrompter : public Prompter {
 public:
  struct Box {
    std::string text;
    std::string caption;
    MsgIcon icon;
  };
  std::vector<Box> boxes;

  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons,
                       MsgIcon icon) override {
    boxes.push_back({text, caption, icon});
    // Every box is answered Ok whatever buttons were asked for.
    return MsgResult::Ok;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&,
                                      const std::string&) override {
    // Every input box acts as cancelled.
    return std::nullopt;
  }
};

class FakeRunner : public ProgramRunner {
 public:
  struct Run {
    std::string command_line;
    bool hidden;
  };
  std::vector<Run> runs;
  bool Start(const std::string& command_line, bool hidden) override {
    runs.push_back({command_line, hidden});
    return true;
  }
  std::unique_ptr<WatchedProgram> StartWatched(const std::string& command_line,
                                               bool hidden) override {
    // A watched start is recorded in runs exactly like a plain one, hidden flag included.
    Start(command_line, hidden);
    return nullptr;  // these windows never wait for a program
  }
};

class FakeShell : public ShellOpener {
 public:
  std::vector<std::string> opened;
  bool Open(const std::string& target) override {
    opened.push_back(target);
    return true;
  }
};

// Texts of a language file as "<key>", so a test sees which key a control got.
inline std::string KeyText(std::string_view key) { return "<" + std::string(key) + ">"; }

}  // namespace mqt::testing
