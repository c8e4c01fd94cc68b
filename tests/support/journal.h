#pragma once

#include <string>
#include <vector>

namespace mqt::testing {

// What the fakes did, in order, when a test wants to check the order across
// several of them. A fake given none keeps only its own record.
using Journal = std::vector<std::string>;

inline void Note(Journal* journal, std::string entry) {
  if (journal != nullptr) journal->push_back(std::move(entry));
}

}  // namespace mqt::testing
