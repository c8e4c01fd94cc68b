#pragma once

#include <memory>
#include <string>

#include "results/sql_database.h"

struct sqlite3;

namespace mqt {

// The station's own results file. Opened in WAL mode, so the results view and
// the sender read while a test's result is written; a writer that finds the
// file locked waits up to five seconds.
class SqliteDatabase : public SqlDatabase {
 public:
  // Opens the file, creating it (not its folder) when missing.
  static std::unique_ptr<SqliteDatabase> Open(const std::string& path);
  ~SqliteDatabase() override;

  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
  std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  void RunScript(std::string_view sql) override;
  void RunEach(std::string_view sql, const std::vector<SqlValue>& params,
               const std::function<void(const SqlRow&)>& each) override;
  // Ends the statement under way; any thread may call it.
  void Cancel() override;

 private:
  SqliteDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  [[noreturn]] void Fail(int code) const;

  sqlite3* db_;
  std::string path_;
};

}  // namespace mqt
