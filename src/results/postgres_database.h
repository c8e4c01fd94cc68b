#pragma once

#include <memory>
#include <string>
#include <vector>

#include "results/sql_database.h"

struct pg_conn;
struct pg_cancel;

namespace mqt {

// A connection to the line's PostgreSQL server, from a libpq connection
// string ("host=... dbname=... user=... password=..." or a postgresql:// URI).
class PostgresDatabase : public SqlDatabase {
 public:
  // Connects, waiting at most two seconds unless the string says otherwise
  // (connect_timeout); every statement then runs under statement_timeout and
  // lock_timeout (kStatementLimit, kLockLimit) unless the string sets them
  // (options), so no call waits on the server for ever.
  // A string libpq cannot read is BadSetting, a login the server turns away
  // Refused, anything else Unreachable; the message is libpq's own.
  static std::unique_ptr<PostgresDatabase> Connect(const std::string& conninfo);
  ~PostgresDatabase() override;

  SqlDialect Dialect() const override { return SqlDialect::Postgres; }
  std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  void RunScript(std::string_view sql) override;
  void RunEach(std::string_view sql, const std::vector<SqlValue>& params,
               const std::function<void(const SqlRow&)>& each) override;
  // Thread-safe: the statement running ends with an error at once.
  void Cancel() override;

  static constexpr int kConnectSeconds = 2;
  static constexpr int kStatementLimitMs = 30000;
  static constexpr int kLockLimitMs = 5000;

 private:
  explicit PostgresDatabase(pg_conn* conn);
  pg_conn* conn_;
  pg_cancel* cancel_ = nullptr;
};

// A connection string with its secrets (password, sslpassword, a password
// in a URI) replaced by "***", for messages and the window; a string that
// does not parse is shown with its secrets hidden as far as they can be found.
std::string ConninfoForDisplay(const std::string& conninfo);

// The secrets a connection string holds, as written in it (a value quoted or
// percent-encoded as given, and as it reads): found also in a string that
// does not parse, so a message that quotes part of it can hide them.
std::vector<std::string> ConninfoSecrets(const std::string& conninfo);

// `message` with every secret of `conninfo` replaced by "***".
std::string WithoutSecrets(std::string message, const std::string& conninfo);

}  // namespace mqt
