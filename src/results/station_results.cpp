#include "results/station_results.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "results/results_log_import.h"
#include "results/results_store.h"
#include "results/sqlite_database.h"

namespace mqt {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folder and its parents, as `mkdir -p`.
void MakeFolders(const std::string& folder) {
  if (folder.empty()) return;
  for (std::size_t at = folder.find('/', 1); at != std::string::npos;
       at = folder.find('/', at + 1)) {
    ::mkdir(folder.substr(0, at).c_str(), 0777);
  }
  ::mkdir(folder.c_str(), 0777);
}

}  // namespace

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

StationResults::StationResults(std::string database, ResultsSender::ServerConnector connect,
                               ResultsSender::StatusSink on_status, ResultsSender::Timing timing)
    : database_(std::move(database)),
      connect_(connect),
      sender_(
          [path = database_] {
            MakeFolders(FolderOf(path));
            return SqliteDatabase::Open(path);
          },
          connect, std::move(on_status), timing) {}

std::string StationResults::Keep(ResultRecord record) {
  if (record.stored_utc.empty()) record.stored_utc = UtcNowText();
  if (record.host.empty()) record.host = HostName();
  try {
    if (!local_) {
      MakeFolders(FolderOf(database_));
      local_ = SqliteDatabase::Open(database_);
    }
    ResultsStore store(*local_);
    store.Add({record}, !Server().empty());
  } catch (const SqlError& error) {
    local_.reset();  // opened afresh for the next test
    return error.what();
  }
  sender_.Wake();
  return "";
}

StationResults::Reconciled StationResults::Reconcile(std::string_view log,
                                                     const std::string& recordings_folder) {
  Reconciled reconciled;
  if (log.empty()) return reconciled;  // no test logged yet
  try {
    if (!local_) {
      MakeFolders(FolderOf(database_));
      local_ = SqliteDatabase::Open(database_);
    }
    ResultsStore store(*local_);
    const LogImport imported = ImportResultsLogText(
        log, "results log", recordings_folder, HostName(),
        [this](const std::string& uuid, bool carried) {
          return carried && local_->Run("SELECT 1 FROM results WHERE uuid = $1", {uuid}).empty();
        });
    reconciled.warnings = imported.warnings;
    // A log that cannot be read as one is said, not taken for the file's fault.
    if (!imported.error.empty()) reconciled.warnings.push_back(imported.error);
    if (!imported.records.empty()) {
      std::vector<ResultRecord> records = imported.records;
      for (ResultRecord& record : records) {
        if (record.stored_utc.empty()) record.stored_utc = UtcNowText();
      }
      reconciled.added = store.Add(records, !Server().empty());
      if (reconciled.added > 0) sender_.Wake();
    }
  } catch (const SqlError& error) {
    local_.reset();
    reconciled.error = error.what();
  }
  return reconciled;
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

std::unique_ptr<SqlDatabase> StationResults::OpenForReading() const {
  if (const std::string server = Server(); !server.empty()) return connect_(server);
  MakeFolders(FolderOf(database_));
  return SqliteDatabase::Open(database_);
}

}  // namespace mqt
