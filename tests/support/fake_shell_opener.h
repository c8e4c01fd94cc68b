#pragma once

#include <string>
#include <vector>

#include "base/shell_opener.h"

namespace mqt::testing {

// Records every document and web address opened.
class FakeShellOpener : public ShellOpener {
 public:
  std::vector<std::string> opened;
  bool Open(const std::string& document_or_url) override {
    opened.push_back(document_or_url);
    return true;
  }
};

}  // namespace mqt::testing
