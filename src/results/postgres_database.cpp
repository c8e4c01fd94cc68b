#include "results/postgres_database.h"

#include <libpq-fe.h>

#include <memory>

namespace mqt {
namespace {

struct ResultClearer {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// libpq says why a login failed only in words; these are its server's and its
// own words for a login that was turned away rather than never reached.
bool LoginRefused(const std::string& message) {
  return Contains(message, "authentication failed") || Contains(message, "no password supplied") ||
         Contains(message, "does not exist") || Contains(message, "pg_hba.conf") ||
         Contains(message, "permission denied") || Contains(message, "password is too long");
}

void IgnoreNotice(void*, const char*) {}

}  // namespace

std::unique_ptr<PostgresDatabase> PostgresDatabase::Connect(const std::string& conninfo) {
  char* parse_error = nullptr;
  PQconninfoOption* parsed = PQconninfoParse(conninfo.c_str(), &parse_error);
  if (parsed == nullptr) {
    const std::string why = parse_error != nullptr ? Trimmed(parse_error) : "out of memory";
    PQfreemem(parse_error);
    throw SqlError(SqlFailure::BadSetting, why);
  }
  PQconninfoFree(parsed);

  // The string's own values win over these defaults.
  const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {"5", "mouse-quality-test", conninfo.c_str(), nullptr};
  PGconn* conn = PQconnectdbParams(keys, values, 1);
  if (conn == nullptr) throw SqlError(SqlFailure::Unreachable, "out of memory");
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string why = Trimmed(PQerrorMessage(conn));
    PQfinish(conn);
    throw SqlError(LoginRefused(why) ? SqlFailure::Refused : SqlFailure::Unreachable, why);
  }
  PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
  return std::unique_ptr<PostgresDatabase>(new PostgresDatabase(conn));
}

PostgresDatabase::~PostgresDatabase() { PQfinish(conn_); }

namespace {

[[noreturn]] void Fail(PGconn* conn, const PGresult* result) {
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string sqlstate = state != nullptr ? state : "";
  // Class 08 is a connection exception; 57P01-57P03 a server shutting down.
  const bool connection = PQstatus(conn) != CONNECTION_OK || sqlstate.rfind("08", 0) == 0 ||
                          sqlstate.rfind("57P0", 0) == 0;
  const std::string why =
      Trimmed(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(conn));
  throw SqlError(connection ? SqlFailure::Unreachable : SqlFailure::Statement,
                 why.empty() ? Trimmed(PQerrorMessage(conn)) : why);
}

}  // namespace

std::vector<SqlRow> PostgresDatabase::Run(std::string_view sql,
                                          const std::vector<SqlValue>& params) {
  const std::string text(sql);
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const SqlValue& value : params) values.push_back(value ? value->c_str() : nullptr);
  Result result(PQexecParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr,
                             values.data(), nullptr, nullptr, 0));
  const ExecStatusType status =
      result != nullptr ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(conn_, result.get());
  std::vector<SqlRow> rows;
  const int count = PQntuples(result.get());
  const int columns = PQnfields(result.get());
  rows.reserve(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    SqlRow& row = rows.emplace_back();
    for (int c = 0; c < columns; ++c) {
      if (PQgetisnull(result.get(), r, c)) {
        row.emplace_back();
      } else {
        row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                     static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
      }
    }
  }
  return rows;
}

void PostgresDatabase::RunScript(std::string_view sql) {
  const std::string text(sql);
  Result result(PQexec(conn_, text.c_str()));
  const ExecStatusType status =
      result != nullptr ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(conn_, result.get());
}

std::string ConninfoForDisplay(const std::string& conninfo) {
  char* parse_error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parse_error);
  PQfreemem(parse_error);
  if (options == nullptr) return "(unreadable connection string)";
  std::string shown;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (option->val == nullptr) continue;
    if (!shown.empty()) shown += ' ';
    const std::string keyword = option->keyword;
    shown += keyword + "=" + (keyword == "password" ? std::string("***") : option->val);
  }
  PQconninfoFree(options);
  return shown;
}

}  // namespace mqt
