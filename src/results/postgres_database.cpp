#include "results/postgres_database.h"

#include <algorithm>

#include <libpq-fe.h>

#include <exception>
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
    // libpq quotes the part it could not read, the password among them.
    const std::string why = parse_error != nullptr ? Trimmed(parse_error) : "out of memory";
    PQfreemem(parse_error);
    throw SqlError(SqlFailure::BadSetting, WithoutSecrets(why, conninfo));
  }
  PQconninfoFree(parsed);

  // The string's own values win over these defaults.
  // A server that is away costs a close of the station two seconds at most;
  // a statement or a lock that waits too long fails instead of hanging.
  const std::string connect = std::to_string(kConnectSeconds);
  const std::string limits = "-c statement_timeout=" + std::to_string(kStatementLimitMs) +
                             " -c lock_timeout=" + std::to_string(kLockLimitMs);
  const char* keys[] = {"connect_timeout", "application_name", "options", "dbname", nullptr};
  const char* values[] = {connect.c_str(), "mouse-quality-test", limits.c_str(), conninfo.c_str(),
                          nullptr};
  PGconn* conn = PQconnectdbParams(keys, values, 1);
  if (conn == nullptr) throw SqlError(SqlFailure::Unreachable, "out of memory");
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string why = WithoutSecrets(Trimmed(PQerrorMessage(conn)), conninfo);
    PQfinish(conn);
    throw SqlError(LoginRefused(why) ? SqlFailure::Refused : SqlFailure::Unreachable, why);
  }
  PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
  return std::unique_ptr<PostgresDatabase>(new PostgresDatabase(conn));
}

PostgresDatabase::PostgresDatabase(pg_conn* conn) : conn_(conn), cancel_(PQgetCancel(conn)) {}

PostgresDatabase::~PostgresDatabase() {
  if (cancel_ != nullptr) PQfreeCancel(cancel_);
  PQfinish(conn_);
}

void PostgresDatabase::Cancel() {
  if (cancel_ == nullptr) return;
  char why[256];
  PQcancel(cancel_, why, sizeof why);
}

namespace {

[[noreturn]] void Fail(PGconn* conn, const PGresult* result) {
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string sqlstate = state != nullptr ? state : "";
  // Class 08 is a connection exception; 57P01-57P03 a server shutting down;
  // 57014 a statement cancelled (its time limit, or the station closing),
  // 55P03 a lock not had in time, 40 a transaction the server rolled back,
  // 53 a server out of disk or memory, 58 its own system's error. None of
  // them is the row's fault: the same statement is tried again later.
  const auto is = [&](const char* prefix) { return sqlstate.rfind(prefix, 0) == 0; };
  const bool connection = PQstatus(conn) != CONNECTION_OK || is("08") || is("57P0") ||
                          is("57014") || is("55P03") || is("40") || is("53") || is("58");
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

void PostgresDatabase::RunEach(std::string_view sql, const std::vector<SqlValue>& params,
                               const std::function<void(const SqlRow&)>& each) {
  const std::string text(sql);
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const SqlValue& value : params) values.push_back(value ? value->c_str() : nullptr);
  if (PQsendQueryParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr,
                        values.data(), nullptr, nullptr, 0) == 0) {
    Fail(conn_, nullptr);
  }
  // One row at a time: a year of a line's results is never held at once.
  PQsetSingleRowMode(conn_);
  Result failed;
  std::exception_ptr thrown;  // by `each`: the rows are read to the end first
  SqlRow row;
  while (PGresult* raw = PQgetResult(conn_)) {
    Result result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_SINGLE_TUPLE) {
      row.clear();
      const int columns = PQnfields(raw);
      for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(raw, 0, c)) {
          row.emplace_back();
        } else {
          row.emplace_back(
              std::string(PQgetvalue(raw, 0, c), static_cast<std::size_t>(PQgetlength(raw, 0, c))));
        }
      }
      if (!thrown) {
        try {
          each(row);
        } catch (...) {
          thrown = std::current_exception();
        }
      }
    } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !failed) {
      failed = std::move(result);
    }
  }
  if (thrown) std::rethrow_exception(thrown);
  if (failed) Fail(conn_, failed.get());
}

void PostgresDatabase::RunScript(std::string_view sql) {
  const std::string text(sql);
  Result result(PQexec(conn_, text.c_str()));
  const ExecStatusType status =
      result != nullptr ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(conn_, result.get());
}

namespace {

bool IsSecretKey(std::string_view key) { return key == "password" || key == "sslpassword"; }

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> ConninfoSecrets(const std::string& conninfo) {
  std::vector<std::string> secrets;
  const auto add = [&secrets](std::string value) {
    if (value.empty()) return;
    for (const std::string& known : secrets)
      if (known == value) return;
    secrets.push_back(std::move(value));
  };
  const std::string_view text = conninfo;
  // A URI: postgresql://user:secret@host/db?password=...&sslpassword=...
  if (text.starts_with("postgresql://") || text.starts_with("postgres://")) {
    const std::size_t authority = text.find("://") + 3;
    const std::size_t end = text.find_first_of("/?", authority);
    const std::string_view host_part = text.substr(authority, end - authority);
    if (const std::size_t at = host_part.rfind('@'); at != std::string_view::npos) {
      const std::string_view user_info = host_part.substr(0, at);
      if (const std::size_t colon = user_info.find(':'); colon != std::string_view::npos) {
        const std::string_view secret = user_info.substr(colon + 1);
        add(std::string(secret));
        add(PercentDecoded(secret));
      }
    }
    if (const std::size_t query = text.find('?'); query != std::string_view::npos) {
      std::string_view rest = text.substr(query + 1);
      while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && IsSecretKey(pair.substr(0, equals))) {
          add(std::string(pair.substr(equals + 1)));
          add(PercentDecoded(pair.substr(equals + 1)));
        }
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
      }
    }
    return secrets;
  }
  // key=value pairs, a value quoted with '...' and \ escapes, or bare.
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    const std::size_t key_start = i;
    while (i < text.size() && text[i] != '=' && text[i] != ' ') ++i;
    const std::string_view key = text.substr(key_start, i - key_start);
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || text[i] != '=') break;
    ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string value;
    const std::size_t value_start = i;
    if (i < text.size() && text[i] == '\'') {
      ++i;
      while (i < text.size() && text[i] != '\'') {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        value += text[i++];
      }
      if (i < text.size()) ++i;
    } else {
      while (i < text.size() && text[i] != ' ') value += text[i++];
    }
    if (IsSecretKey(key)) {
      add(value);
      add(std::string(text.substr(value_start, i - value_start)));
    }
  }
  return secrets;
}

std::string WithoutSecrets(std::string message, const std::string& conninfo) {
  std::vector<std::string> secrets = ConninfoSecrets(conninfo);
  // The longest first, so a secret that holds another is hidden whole.
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& secret : secrets) {
    for (std::size_t at = message.find(secret); at != std::string::npos;
         at = message.find(secret, at + 3)) {
      message.replace(at, secret.size(), "***");
    }
  }
  return message;
}

std::string ConninfoForDisplay(const std::string& conninfo) {
  char* parse_error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parse_error);
  PQfreemem(parse_error);
  if (options == nullptr) return WithoutSecrets(conninfo, conninfo);
  std::string shown;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (option->val == nullptr) continue;
    if (!shown.empty()) shown += ' ';
    const std::string keyword = option->keyword;
    shown += keyword + "=" + (IsSecretKey(keyword) ? std::string("***") : option->val);
  }
  PQconninfoFree(options);
  return shown;
}

}  // namespace mqt
