#pragma once

#include <memory>
#include <string>

#include "results/sql_database.h"

struct pg_conn;

namespace mqt {

// A connection to the line's PostgreSQL server, from a libpq connection
// string ("host=... dbname=... user=... password=..." or a postgresql:// URI).
class PostgresDatabase : public SqlDatabase {
 public:
  // Connects, waiting at most five seconds unless the string says otherwise.
  // A string libpq cannot read is BadSetting, a login the server turns away
  // Refused, anything else Unreachable; the message is libpq's own.
  static std::unique_ptr<PostgresDatabase> Connect(const std::string& conninfo);
  ~PostgresDatabase() override;

  SqlDialect Dialect() const override { return SqlDialect::Postgres; }
  std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  void RunScript(std::string_view sql) override;

 private:
  explicit PostgresDatabase(pg_conn* conn) : conn_(conn) {}
  pg_conn* conn_;
};

// A connection string with its password, if any, replaced by "***", for
// messages and the window.
std::string ConninfoForDisplay(const std::string& conninfo);

}  // namespace mqt
