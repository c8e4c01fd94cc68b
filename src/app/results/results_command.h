#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace mqt {

// Where mouse-quality-results reads and writes when no option says.
struct ResultsCommandPlaces {
  std::string database;     // the station's results file
  std::string data_folder;  // holding results.csv and tests/, ending in "/"
  std::string host;         // this machine's name, stored with imported results
};

// mouse-quality-results with `args` (without the program's name). Prints the
// answer to `out`, messages to `err`; returns the exit status: 0 done, 1 the
// database failed, 2 bad options or input.
int RunResultsCommand(const std::vector<std::string>& args, const ResultsCommandPlaces& places,
                      std::ostream& out, std::ostream& err);

extern const char* const kResultsUsage;

}  // namespace mqt
