#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "results/result_record.h"
#include "results/results_store.h"
#include "results/sql_database.h"

namespace mqt {

// Reads results on a thread of its own, so a server across the line never
// holds the thread that asked. A newer read makes the older one's answer
// moot: its statement is cancelled. Ending the reader cancels what is under
// way and waits for it, within the connection's own time limits.
class ResultsReader {
 public:
  using Opener = std::function<std::unique_ptr<SqlDatabase>()>;
  // Called on the reading thread: the results in the order they started,
  // or why there are none ("" when read).
  using Answer = std::function<void(std::vector<ResultRecord> records, std::string error)>;

  ResultsReader() = default;
  ~ResultsReader();
  ResultsReader(const ResultsReader&) = delete;
  ResultsReader& operator=(const ResultsReader&) = delete;

  void Read(Opener open, ResultFilter filter, Answer answer);

 private:
  struct Reading {
    std::mutex mutex;
    SqlDatabase* db = nullptr;  // while its statement runs
    bool cancelled = false;
    bool done = false;
    std::thread thread;
  };
  static void Cancel(Reading& reading);

  std::list<std::shared_ptr<Reading>> readings_;
};

}  // namespace mqt
