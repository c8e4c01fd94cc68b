#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mqt {

// The two databases results are kept in: the station's own file and the
// line's server.
enum class SqlDialect { Sqlite, Postgres };

// One value of a row or a parameter, as text; NULL is nullopt.
using SqlValue = std::optional<std::string>;
using SqlRow = std::vector<SqlValue>;

// Why a statement or a connection failed, as far as the sender must tell
// them apart: a server that is away is waited for; a connection string that
// cannot work, or a login the server refuses, is the operator's to mend.
enum class SqlFailure {
  Unreachable,  // no connection, or the connection was lost
  BadSetting,   // the connection string itself is wrong
  Refused,      // the server refused the login (password, role, database)
  Statement,    // the statement failed on a working connection
  Damaged,      // the station's file is no database, or a damaged one
};

class SqlError : public std::runtime_error {
 public:
  SqlError(SqlFailure failure, const std::string& message)
      : std::runtime_error(message), failure_(failure) {}
  SqlFailure failure() const { return failure_; }

 private:
  SqlFailure failure_;
};

// A connection to one database. Statements take their parameters as $1, $2
// ... (numbered in the order they first appear), so one text serves both
// dialects. Every failure throws SqlError.
class SqlDatabase {
 public:
  virtual ~SqlDatabase() = default;
  virtual SqlDialect Dialect() const = 0;
  // Runs one statement and returns its rows, each value as text.
  virtual std::vector<SqlRow> Run(std::string_view sql,
                                  const std::vector<SqlValue>& params = {}) = 0;
  // Runs several statements separated by ';', without parameters.
  virtual void RunScript(std::string_view sql) = 0;
  // Runs one statement and hands each row to `each` as it comes, never
  // holding them all: for questions over many rows.
  virtual void RunEach(std::string_view sql, const std::vector<SqlValue>& params,
                       const std::function<void(const SqlRow&)>& each);
  // Asks a statement running on another thread to give up (the station
  // closing); nothing where the database cannot be asked.
  virtual void Cancel() {}
};

// A transaction that is rolled back unless committed. A write transaction on
// SQLite takes the file's write lock at once, so two writers never deadlock
// upgrading their read locks.
class SqlTransaction {
 public:
  explicit SqlTransaction(SqlDatabase& db);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  void Commit();

 private:
  SqlDatabase& db_;
  bool open_ = true;
};

}  // namespace mqt
