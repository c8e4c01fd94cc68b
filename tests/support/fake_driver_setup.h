#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/driver_setup_library.h"
#include "support/journal.h"

namespace mqt::testing {

// A driver set-up library that installs into `present`. Every call is noted
// in the journal, if given; the calls that change something are also kept in
// `calls` ("InstallDriver <id> <inf>", "cmdUpdate <inf> <id>",
// "RemoveDriver <id>").
class FakeDriverSetup : public DriverSetupLibrary {
 public:
  FakeDriverSetup() = default;
  explicit FakeDriverSetup(Journal& journal) : journal_(&journal) {}

  std::set<std::string> present;
  bool install_needs_restart = false;
  bool install_fails = false;
  std::string last_error;  // what LastError tells
  std::int32_t update_result = kCmdUpdateOk;
  std::function<void()> during_install;
  std::vector<std::string> calls;

  std::int32_t IsExistDriver(const std::string& hardware_id) override {
    Note(journal_, "IsExistDriver " + hardware_id);
    return present.count(hardware_id) ? 1 : 0;
  }
  std::int32_t InstallDriver(const std::string& hardware_id, const std::string& inf_path,
                             std::int32_t& need_restart) override {
    calls.push_back("InstallDriver " + hardware_id + " " + inf_path);
    Note(journal_, calls.back());
    if (during_install) during_install();
    need_restart = install_needs_restart ? 1 : 0;
    if (install_fails) return 0;
    present.insert(hardware_id);
    return 1;
  }
  std::int32_t cmdUpdate(const std::string& inf_path, const std::string& hardware_id) override {
    calls.push_back("cmdUpdate " + inf_path + " " + hardware_id);
    Note(journal_, calls.back());
    return update_result;
  }
  std::string LastError() const override { return last_error; }
  std::int32_t RemoveDriver(const std::string& hardware_id, std::int32_t flags,
                            std::int32_t& need_restart) override {
    calls.push_back("RemoveDriver " + hardware_id);
    Note(journal_, calls.back() + " " + std::to_string(flags));
    need_restart = 0;
    return 1;
  }
  std::int32_t Reflash() override {
    Note(journal_, "Reflash");
    return 1;
  }

 private:
  Journal* journal_ = nullptr;
};

}  // namespace mqt::testing
