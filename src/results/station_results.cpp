/*
 * Ties the station's results file to the background sender. Keep and Reconcile write through one
 * StationFile, marking rows to be sent while a server is set and waking the sender after a
 * successful write. The sender gets its own opener for the same path, so it works on a separate
 * connection. The server setting sits behind a mutex because Keep may run on another thread than
 * SetServer.
 */
#include "results/station_results.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "results/results_log_import.h"
#include "results/results_store.h"
#include "results/sqlite_database.h"
#include "results/station_file.h"

namespace mqt {

std::string HostName() {
  char name[256] = {};
  // Leaving the last byte untouched keeps the buffer terminated even when a long name is cut to
  // fit.
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

StationResults::StationResults(std::string database, const ResultsSender::ServerConnector& connect,
                               ResultsSender::StatusSink on_status, ResultsSender::Timing timing)
    : database_(std::move(database)),
      connect_(connect),
      file_(database_),
      sender_(
          [path = database_] {
            MakeFoldersOf(path);
            return SqliteDatabase::Open(path);
          },
          connect, std::move(on_status), timing) {}

std::string StationResults::Keep(ResultRecord record) {
  // Only empty fields are filled, so a record that already has a stored time or host keeps it.
  if (record.stored_utc.empty()) record.stored_utc = UtcNowText();
  if (record.host.empty()) record.host = HostName();
  try {
    SqlDatabase& local = file_.Open();
    // The file lost what it held: the log, reconciled next, brings it back.
    if (file_.TakeRenewed())
      return database_ + ": removed, replaced or damaged while the station ran; made anew";
    ResultsStore store(local);
    // Marked to be sent only if a server is set at this moment.
    store.Add({record}, !Server().empty());
  } catch (const SqlError& error) {
    file_.Failed(error);  // opened afresh (a damaged file moved aside) for the next test
    return error.what();
  }
  // A failure returns before this line, so the sender is woken only after a row was stored.
  sender_.Wake();
  return "";
}

StationResults::Reconciled StationResults::Reconcile(std::string_view log,
                                                     const std::string& recordings_folder) {
  Reconciled reconciled;
  if (log.empty()) return reconciled;  // no test logged yet
  // A damaged file is moved aside by the first try: the second starts anew.
  for (int attempt = 1;; ++attempt) {
    try {
      SqlDatabase& local = file_.Open();
      // Cleared because this pass is the refill, so a later Keep does not report the same renewal
      // again.
      file_.TakeRenewed();  // what it lacks is added now
      ResultsStore store(local);
      const LogImport imported = ImportResultsLogText(
          log, "results log", recordings_folder, HostName(),
          [&local](const std::string& uuid, bool carried) {
            // The predicate holds only for a record that carries its identity and whose uuid has
            // no row in the file yet.
            return carried && local.Run("SELECT 1 FROM results WHERE uuid = $1", {uuid}).empty();
          });
      reconciled.warnings = imported.warnings;
      // A log that cannot be read as one is said, not taken for the file's fault.
      if (!imported.error.empty()) reconciled.warnings.push_back(imported.error);
      if (!imported.records.empty()) {
        std::vector<ResultRecord> records = imported.records;
        for (ResultRecord& record : records) {
          if (record.stored_utc.empty()) record.stored_utc = UtcNowText();
        }
        // Add leaves keys already present alone, so added counts only the rows that were new.
        reconciled.added = store.Add(records, !Server().empty());
        if (reconciled.added > 0) sender_.Wake();
      }
      return reconciled;
    } catch (const SqlError& error) {
      file_.Failed(error);
      if (error.failure() == SqlFailure::Damaged && attempt == 1) continue;
      reconciled.error = error.what();
      return reconciled;
    }
  }
}

void StationResults::SetServer(const std::string& conninfo) {
  {
    std::lock_guard lock(server_mutex_);
    server_ = conninfo;
  }
  sender_.SetServer(conninfo);
}

std::string StationResults::Server() const {
  std::lock_guard lock(server_mutex_);
  return server_;
}

std::function<std::unique_ptr<SqlDatabase>()> StationResults::ReadingOpener() const {
  // Captures copies of the server as set at this call, the path and the connector; a later
  // SetServer does not change an opener already made.
  return [server = Server(), database = database_, connect = connect_] {
    if (!server.empty()) return connect(server);
    MakeFoldersOf(database);
    return std::unique_ptr<SqlDatabase>(SqliteDatabase::Open(database));
  };
}

}  // namespace mqt
