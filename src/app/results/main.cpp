// mouse-quality-results: the supervisors' questions to the results database
// (yield, score distribution, a serial's history), export and import.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/results/results_command.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  const std::string data = mqt::AppDataFolder();
  const mqt::ResultsCommandPlaces places{data + "results.sqlite", data, host};
  return mqt::RunResultsCommand(std::vector<std::string>(argv + 1, argv + argc), places, std::cout,
                                std::cerr);
}
