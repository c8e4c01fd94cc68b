#pragma once

#include "base/restarter.h"
#include "support/journal.h"

namespace mqt::testing {

// Counts restarts (and notes "restart" in the journal, if given).
class FakeRestarter : public Restarter {
 public:
  FakeRestarter() = default;
  explicit FakeRestarter(Journal& journal) : journal_(&journal) {}

  int restarts = 0;
  bool Restart() override {
    ++restarts;
    Note(journal_, "restart");
    return true;
  }

 private:
  Journal* journal_ = nullptr;
};

}  // namespace mqt::testing
