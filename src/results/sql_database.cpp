/*
 * Supplies the dialect-independent parts of the SQL layer: a RunEach that falls back on Run, and a
 * scoped transaction that rolls back on destruction unless Commit ran.
 */
#include "results/sql_database.h"

namespace mqt {

void SqlDatabase::RunEach(std::string_view sql, const std::vector<SqlValue>& params,
                          const std::function<void(const SqlRow&)>& each) {
  // This default still gathers every row through Run before handing any out; SqliteDatabase
  // overrides it to step row by row.
  for (const SqlRow& row : Run(sql, params)) each(row);
}

SqlTransaction::SqlTransaction(SqlDatabase& db) : db_(db) {
  db_.Run(db_.Dialect() == SqlDialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqlTransaction::~SqlTransaction() {
  if (!open_) return;
  try {
    db_.Run("ROLLBACK");
  } catch (const SqlError&) {
    // A lost connection has rolled the transaction back already.
  }
}

void SqlTransaction::Commit() {
  db_.Run("COMMIT");
  // Cleared only after COMMIT returned, so if COMMIT throws, the destructor still tries ROLLBACK.
  open_ = false;
}

}  // namespace mqt
