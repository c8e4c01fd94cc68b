/*
 * Implements SqlDatabase over one SQLite connection. Open creates the connection, sets a busy
 * timeout and switches the file to WAL, retrying while another connection is mid-switch. RunEach
 * prepares a statement, binds $n parameters as text and steps through the rows, handing each to
 * the callback; Run collects them and RunScript runs parameterless scripts. FailureOf maps each
 * SQLite error code to the SqlFailure callers act on.
 */
#include "results/sqlite_database.h"

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <thread>

namespace mqt {
namespace {

// Finalizes a prepared statement when its unique_ptr goes, including when Fail throws part-way.
struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path) {
  sqlite3* db = nullptr;
  // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection locking, so the connection is to be used by
  // one thread at a time.
  const int code = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // sqlite3_open_v2 can return a handle even on failure; its message is more specific than the
    // bare code text, and the handle still has to be closed.
    const std::string why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    throw SqlError(SqlFailure::Unreachable, path + ": " + why);
  }
  // Owned from here on, so the connection is closed if the WAL switch below throws.
  std::unique_ptr<SqliteDatabase> opened(new SqliteDatabase(db, path));
  constexpr std::chrono::milliseconds kBusyWait{5000};
  sqlite3_busy_timeout(db, static_cast<int>(kBusyWait.count()));
  // WAL lets readers go on while a result is written; NORMAL syncs at each
  // checkpoint, which WAL keeps safe against a crash of the program. When
  // two connections open a new file at once (the station's test and its
  // sender), SQLite answers the one that loses the switch to WAL "locked"
  // at once, without the busy wait: it tries again within that wait.
  const auto give_up = std::chrono::steady_clock::now() + kBusyWait;
  for (;;) {
    try {
      opened->RunScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
      return opened;
    } catch (const SqlError&) {
      // The low byte is the primary code, so extended busy codes count too; any other error, or
      // the five seconds running out, goes to the caller.
      if ((sqlite3_errcode(db) & 0xff) != SQLITE_BUSY ||
          std::chrono::steady_clock::now() >= give_up) {
        throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

namespace {

SqlFailure FailureOf(int code) {
  // Extended codes carry their primary code in the low byte, so one comparison covers all their
  // variants; a busy file is classed as out of reach, to be waited for rather than reported as a
  // bad statement.
  const int primary = code & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return SqlFailure::Damaged;
  if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
      primary == SQLITE_FULL || primary == SQLITE_BUSY)
    return SqlFailure::Unreachable;
  // Everything else, constraint failures included, is the statement's own failure on a working
  // connection.
  return SqlFailure::Statement;
}

}  // namespace

void SqliteDatabase::Fail(int code) const {
  throw SqlError(FailureOf(code), path_ + ": " + sqlite3_errmsg(db_));
}

std::vector<SqlRow> SqliteDatabase::Run(std::string_view sql, const std::vector<SqlValue>& params) {
  std::vector<SqlRow> rows;
  RunEach(sql, params, [&rows](const SqlRow& row) { rows.push_back(row); });
  return rows;
}

void SqliteDatabase::RunEach(std::string_view sql, const std::vector<SqlValue>& params,
                             const std::function<void(const SqlRow&)>& each) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  std::unique_ptr<sqlite3_stmt, StatementCloser> statement(raw);
  if (code != SQLITE_OK) Fail(code);
  for (std::size_t k = 0; k < params.size(); ++k) {
    // params[k] binds to the name $k+1, so params[0] is $1; a name the statement never uses gives
    // index 0 and its value is skipped, and one list can serve a statement that uses only some of
    // it.
    const std::string name = "$" + std::to_string(k + 1);
    const int index = sqlite3_bind_parameter_index(raw, name.c_str());
    if (index == 0) continue;
    // Every value is bound as text, whatever the column's type; SQLITE_TRANSIENT makes SQLite take
    // its own copy.
    code = params[k] ? sqlite3_bind_text(raw, index, params[k]->data(),
                                         static_cast<int>(params[k]->size()), SQLITE_TRANSIENT)
                     : sqlite3_bind_null(raw, index);
    if (code != SQLITE_OK) Fail(code);
  }
  SqlRow row;
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    const int columns = sqlite3_column_count(raw);
    // One row buffer is reused for every row, so a callback must copy what it keeps, as Run does.
    row.clear();
    row.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(raw, c) == SQLITE_NULL) {
        row.emplace_back();
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
        // The length comes from sqlite3_column_bytes, called after column_text, so a value with
        // zero bytes inside stays whole.
        row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, c))));
      }
    }
    each(row);
  }
  // Any end other than DONE throws, an interrupt from Cancel included, even after some rows were
  // already handed out.
  if (code != SQLITE_DONE) Fail(code);
}

void SqliteDatabase::Cancel() { sqlite3_interrupt(db_); }

void SqliteDatabase::RunScript(std::string_view sql) {
  const std::string text(sql);
  char* message = nullptr;
  // sqlite3_exec runs the ';'-separated statements in turn and stops at the first error; the
  // message it allocates is freed with sqlite3_free.
  const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    const std::string why = message != nullptr ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    throw SqlError(FailureOf(code), path_ + ": " + why);
  }
}

}  // namespace mqt
