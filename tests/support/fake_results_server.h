#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "results/sqlite_database.h"

namespace mqt::testing {

// The line's server for the sender's tests: a SQLite file standing in for
// PostgreSQL, reached through a connection string that must be `conninfo`.
// `failure` makes every connection fail as that kind would; `lose_answers`
// makes the next that many batches reach the server and their answer get
// lost, as when the server dies after its commit.
class FakeResultsServer {
 public:
  explicit FakeResultsServer(std::string path, std::string conninfo = "host=line")
      : path_(std::move(path)), conninfo_(std::move(conninfo)) {}

  std::atomic<int> connections{0};
  std::atomic<int> lose_answers{0};

  void Fail(std::optional<SqlFailure> failure, std::string message = "") {
    std::lock_guard lock(mutex_);
    failure_ = failure;
    message_ = std::move(message);
  }

  // What the sender calls to connect.
  std::unique_ptr<SqlDatabase> Connect(const std::string& conninfo) {
    {
      std::lock_guard lock(mutex_);
      if (failure_) throw SqlError(*failure_, message_);
    }
    if (conninfo != conninfo_) {
      throw SqlError(SqlFailure::Refused, "password authentication failed for user \"mqt\"");
    }
    ++connections;
    return std::make_unique<Connection>(SqliteDatabase::Open(path_), *this);
  }

  // A connection of its own to look at what the server holds.
  std::unique_ptr<SqlDatabase> Open() const { return SqliteDatabase::Open(path_); }

 private:
  class Connection : public SqlDatabase {
   public:
    Connection(std::unique_ptr<SqlDatabase> db, FakeResultsServer& server)
        : db_(std::move(db)), server_(server) {}
    SqlDialect Dialect() const override { return db_->Dialect(); }
    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& params) override {
      std::vector<SqlRow> rows = db_->Run(sql, params);
      if (sql == "COMMIT" && server_.lose_answers > 0) {
        --server_.lose_answers;
        throw SqlError(SqlFailure::Unreachable, "server closed the connection unexpectedly");
      }
      return rows;
    }
    void RunScript(std::string_view sql) override { db_->RunScript(sql); }

   private:
    std::unique_ptr<SqlDatabase> db_;
    FakeResultsServer& server_;
  };

  std::string path_;
  std::string conninfo_;
  std::mutex mutex_;
  std::optional<SqlFailure> failure_;
  std::string message_;
};

}  // namespace mqt::testing
