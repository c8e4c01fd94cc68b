#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_record.h"
#include "results/result_time.h"
#include "results/results_sender.h"
#include "results/station_file.h"

namespace mqt {

// The results database as one station uses it: each finished test stored in
// its own file, marked to be sent while the line's server is set, and the
// sender beside it. A file that cannot be written is a failure of that test's
// storing only; the station goes on testing.
class StationResults {
 public:
  // `database` is the station's file, made with its folder on first use.
  StationResults(std::string database, const ResultsSender::ServerConnector& connect,
                 ResultsSender::StatusSink on_status,
                 ResultsSender::Timing timing = ResultsSender::Timing{});

  // Stores the result, with the time it was stored and this machine's name
  // where the record has none. "" when stored, otherwise why not.
  std::string Keep(ResultRecord record);

  // What reconciling the station's file with its results log came to.
  struct Reconciled {
    std::int64_t added = 0;  // tests of the log the file lacked, added now
    std::string error;       // "" when the file could be read and written
    std::vector<std::string> warnings;
  };
  // Adds to the station's file every test of the results log (its text)
  // that carries its identity and is not in the file yet: a crash between a
  // test's log line and its row, or a file that could not be written for a
  // while, leaves nothing behind. Lines without an identity (a log from
  // before it) are left to `mouse-quality-results import`.
  Reconciled Reconcile(std::string_view log, const std::string& recordings_folder);

  // The line's server from the setting ("" for none). Keep() may run on
  // another thread than these.
  void SetServer(const std::string& conninfo);
  std::string Server() const;
  SenderStatus Status() const { return sender_.Status(); }
  const std::string& Database() const { return database_; }

  // What opens a new connection to what the results view reads: the server
  // set now when there is one, otherwise the station's file. It holds
  // nothing of this object, so a reading thread may outlive it; it throws
  // SqlError.
  std::function<std::unique_ptr<SqlDatabase>()> ReadingOpener() const;

 private:
  std::string database_;
  ResultsSender::ServerConnector connect_;
  mutable std::mutex server_mutex_;
  std::string server_;
  StationFile file_;  // used by Keep and Reconcile, on one thread
  ResultsSender sender_;
};

// This machine's name, "" when it has none.
std::string HostName();

}  // namespace mqt
