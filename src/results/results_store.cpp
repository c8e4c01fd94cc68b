/*
 * Maps ResultRecord to the results tables on the station's SQLite file or the line's Postgres
 * server, holding a reference to the database and migrating it on construction. Rows are written
 * through Params and read through SelectColumns and RecordOfRow, all in kColumns order. On the
 * station, the outbox table lists results still to send and refused lists those set aside: the
 * sender calls Unsent, MarkSent, Refuse, Refused and RetryRefused against them. SelectEach builds
 * a filtered, ordered query with numbered placeholders and streams each row to a callback.
 */
#include "results/results_store.h"

#include <type_traits>

#include "base/real_text.h"
#include "base/utf8.h"
#include "results/result_time.h"
#include "results/results_schema.h"

namespace mqt {
namespace {

// This order is shared by Params, RecordOfRow and SelectColumns, and kPlaceholders must have one
// placeholder per name (23). A new column changes all four.
constexpr const char* kColumns =
    "uuid, started, finished, stored_utc, host, mouse_entry, verdict, score, grade, d_value, "
    "lost_reports, report_rate_hz, recording, recording_sha256, serial, model, operator_name, "
    "station, limits_version, production_verdict, failed_limits, retest, started_at";
constexpr const char* kPlaceholders =
    "$1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, "
    "$21, $22, $23";

// The columns read back; the server gives its instants in UTC, in the form
// the station writes them.
std::string SelectColumns(SqlDialect dialect) {
  std::string columns = kColumns;
  if (dialect == SqlDialect::Postgres) {
    // The expression stays at the same position, so RecordOfRow still reads it as the 23rd value,
    // as text.
    columns.replace(columns.rfind("started_at"), std::string("started_at").size(),
                    "to_char(started_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')");
  }
  return columns;
}

// When a row started, to order by: its instant, or for a row stored before
// stations kept one, its local start.
std::string StartOrder(SqlDialect dialect) {
  // Rows with started_at compare by that instant. Older rows use their local start, taken on the
  // server as if it were UTC, so all rows sort on one scale.
  return dialect == SqlDialect::Postgres
             ? "COALESCE(started_at, CAST(started AS TIMESTAMP) AT TIME ZONE 'UTC')"
             : "COALESCE(julianday(started_at), julianday(started))";
}

template <typename Number>
SqlValue Optional(const std::optional<Number>& value) {
  // An empty optional becomes SQL NULL. Bools go as "1"/"0", which RecordOfRow reads back as true
  // for anything but "0".
  if (!value) return std::nullopt;
  if constexpr (std::is_same_v<Number, double>) {
    return RealText(*value);
  } else if constexpr (std::is_same_v<Number, bool>) {
    return std::string(*value ? "1" : "0");
  } else {
    return DecimalText(*value);
  }
}

// Text as the databases take it: UTF-8 (bytes that are not read as Latin-1).
std::string Utf8(const std::string& text) { return IsValidUtf8(text) ? text : Latin1AsUtf8(text); }

std::vector<SqlValue> Params(const ResultRecord& record) {
  // Works on a copy, so the caller's record is left unchanged; uuid is not converted.
  ResultRecord r = record;
  ProductionFields& p = r.production;
  for (std::string* text :
       {&r.started, &r.finished, &r.stored_utc, &r.host, &r.mouse_entry, &r.verdict, &r.grade,
        &r.d_value, &r.recording, &r.recording_sha256, &p.serial, &p.model, &p.operator_name,
        &p.station, &p.limits_version, &p.verdict, &p.failed_limits, &r.started_at}) {
    *text = Utf8(*text);
  }
  // An empty started_at goes as NULL, not '', which is what StartOrder's COALESCE and day_bound's
  // IS NULL test expect.
  return {r.uuid,
          r.started,
          r.finished,
          r.stored_utc,
          r.host,
          r.mouse_entry,
          r.verdict,
          Optional(r.score),
          r.grade,
          r.d_value,
          DecimalText(r.lost_reports),
          Optional(r.report_rate_hz),
          r.recording,
          r.recording_sha256,
          p.serial,
          p.model,
          p.operator_name,
          p.station,
          p.limits_version,
          p.verdict,
          p.failed_limits,
          Optional(p.retest),
          r.started_at.empty() ? SqlValue() : SqlValue(r.started_at)};
}

// A NULL column reads back as "".
std::string Or(const SqlValue& value) { return value.value_or(""); }

ResultRecord RecordOfRow(const SqlRow& row) {
  ResultRecord r;
  std::size_t k = 0;
  r.uuid = Or(row[k++]);
  r.started = Or(row[k++]);
  r.finished = Or(row[k++]);
  r.stored_utc = Or(row[k++]);
  r.host = Or(row[k++]);
  r.mouse_entry = Or(row[k++]);
  r.verdict = Or(row[k++]);
  // A NULL score leaves the optional empty; stoi throws on text that is not a number.
  if (const SqlValue& score = row[k++]) r.score = std::stoi(*score);
  r.grade = Or(row[k++]);
  r.d_value = Or(row[k++]);
  // A NULL count reads as 0. k is advanced on its own line because it is used twice here.
  r.lost_reports = row[k] ? std::stoll(*row[k]) : 0;
  ++k;
  if (const SqlValue& rate = row[k++]) r.report_rate_hz = std::stod(*rate);
  r.recording = Or(row[k++]);
  r.recording_sha256 = Or(row[k++]);
  ProductionFields& p = r.production;
  p.serial = Or(row[k++]);
  p.model = Or(row[k++]);
  p.operator_name = Or(row[k++]);
  p.station = Or(row[k++]);
  p.limits_version = Or(row[k++]);
  p.verdict = Or(row[k++]);
  p.failed_limits = Or(row[k++]);
  if (const SqlValue& retest = row[k++]) p.retest = *retest != "0";
  r.started_at = Or(row[k++]);
  return r;
}

// The day after "2026-12-11".
std::string NextDay(const std::string& day) {
  // Adding 86400 seconds to noon of "2026-12-11" gives a time on "2026-12-12", and the first 10
  // characters are that date. A day that does not parse is returned unchanged.
  const std::optional<std::int64_t> noon = EpochOf(day + "T12:00:00Z");
  return noon ? UtcText(*noon + 86400).substr(0, 10) : day;
}

std::int64_t CountOf(const std::vector<SqlRow>& rows) {
  // No row or a NULL count gives 0.
  return rows.empty() || !rows[0][0] ? 0 : std::stoll(*rows[0][0]);
}

}  // namespace

// Each construction runs the migration, including those Pass makes on every pass.
ResultsStore::ResultsStore(SqlDatabase& db) : db_(db) { MigrateResultsSchema(db_); }

std::int64_t ResultsStore::Add(const std::vector<ResultRecord>& records, bool to_send) {
  // A uuid already stored returns no row, so it is neither counted nor queued, and a batch sent
  // twice adds nothing the second time.
  const std::string insert = std::string("INSERT INTO results (") + kColumns + ") VALUES (" +
                             kPlaceholders + ") ON CONFLICT (uuid) DO NOTHING RETURNING uuid";
  // Only the station's file has an outbox table.
  const bool outbox = to_send && db_.Dialect() == SqlDialect::Sqlite;
  std::int64_t added = 0;
  // A single transaction: one failing row undoes the whole batch, which is why SendBatch retries
  // its results one at a time.
  SqlTransaction transaction(db_);
  for (const ResultRecord& record : records) {
    if (db_.Run(insert, Params(record)).empty()) continue;
    ++added;
    if (outbox) db_.Run("INSERT INTO outbox (uuid) VALUES ($1)", {record.uuid});
  }
  transaction.Commit();
  return added;
}

std::vector<ResultRecord> ResultsStore::Unsent(std::int64_t limit) {
  // A result the server refused for its content waits aside (Refuse).
  const std::string select = "SELECT " + SelectColumns(db_.Dialect()) +
                             " FROM results WHERE uuid IN (SELECT uuid FROM outbox)"
                             " AND uuid NOT IN (SELECT uuid FROM refused)"
                             " ORDER BY started, uuid LIMIT $1";
  std::vector<ResultRecord> records;
  // Ordered by the started text, then uuid, at most limit rows.
  for (const SqlRow& row : db_.Run(select, {DecimalText(limit)})) {
    records.push_back(RecordOfRow(row));
  }
  return records;
}

void ResultsStore::MarkSent(const std::vector<ResultRecord>& records) {
  SqlTransaction transaction(db_);
  for (const ResultRecord& record : records) {
    db_.Run("DELETE FROM outbox WHERE uuid = $1", {record.uuid});
  }
  transaction.Commit();
}

std::int64_t ResultsStore::UnsentCount() { return CountOf(db_.Run("SELECT count(*) FROM outbox")); }

void ResultsStore::Refuse(const ResultRecord& record, const std::string& reason,
                          const std::string& when_utc) {
  // Refusing a uuid again replaces its reason and time.
  db_.Run(
      "INSERT INTO refused (uuid, reason, refused_utc) VALUES ($1, $2, $3)"
      " ON CONFLICT (uuid) DO UPDATE SET reason = excluded.reason, refused_utc = "
      "excluded.refused_utc",
      {record.uuid, reason, when_utc});
}

std::vector<RefusedResult> ResultsStore::Refused() {
  std::vector<RefusedResult> refused;
  // Oldest refusal first, so the reason Pass publishes is that of the earliest result set aside.
  for (const SqlRow& row : db_.Run("SELECT r.uuid, r.serial, r.started, f.reason, f.refused_utc"
                                   " FROM refused f JOIN results r ON r.uuid = f.uuid"
                                   " ORDER BY f.refused_utc, r.uuid")) {
    refused.push_back({Or(row[0]), Or(row[1]), Or(row[2]), Or(row[3]), Or(row[4])});
  }
  return refused;
}

// Clears every row, so Unsent returns all of those results again.
void ResultsStore::RetryRefused() { db_.Run("DELETE FROM refused"); }

std::int64_t ResultsStore::Count() { return CountOf(db_.Run("SELECT count(*) FROM results")); }

std::vector<ResultRecord> ResultsStore::Select(const ResultFilter& filter) {
  std::vector<ResultRecord> records;
  SelectEach(filter, [&records](ResultRecord&& record) { records.push_back(std::move(record)); });
  return records;
}

void ResultsStore::SelectEach(const ResultFilter& filter,
                              const std::function<void(ResultRecord&&)>& each, Order order) {
  const SqlDialect dialect = db_.Dialect();
  // With "1 = 1" in place, each condition can be added with " AND".
  std::string sql = "SELECT " + SelectColumns(dialect) + " FROM results WHERE 1 = 1";
  std::vector<SqlValue> params;
  // Each value takes the next placeholder number: a model alone gives " AND model = $1".
  const auto where = [&](const std::string& condition, const std::string& value) {
    params.push_back(value);
    sql += " AND " + condition + " $" + std::to_string(params.size());
  };
  // A day is this machine's local day: from the instant its first second
  // began, for a row that knows when it started as an instant; for an
  // older row by its local start, "YYYY-MM-DD hh:mm:ss", as text.
  const auto day_bound = [&](const std::string& day, bool from) {
    // A from-bound starts at the day's first second; a to-bound stops before the next day's first
    // second, so the last day is included.
    const std::string instant = LocalDayStartUtc(from ? day : NextDay(day));
    params.push_back(instant);
    const std::string at = "$" + std::to_string(params.size());
    // For text, "~" sorts after digits and the space, so "2026-12-11 23:59:59" < "2026-12-11~",
    // and "2026-12-11 00:00:00" >= "2026-12-11".
    params.push_back(from ? day : day + "~");
    const std::string text = "$" + std::to_string(params.size());
    const std::string compare = from ? " >= " : " < ";
    const std::string instant_compare =
        dialect == SqlDialect::Postgres
            ? "started_at" + compare + "CAST(" + at + " AS TIMESTAMPTZ)"
            : "julianday(started_at)" + compare + "julianday(" + at + ")";
    sql += " AND ((started_at IS NOT NULL AND " + instant_compare +
           ") OR (started_at IS NULL AND started" + compare + text + "))";
  };
  if (!filter.from_day.empty()) day_bound(filter.from_day, true);
  if (!filter.to_day.empty()) day_bound(filter.to_day, false);
  if (!filter.model.empty()) where("model =", filter.model);
  if (!filter.operator_name.empty()) where("operator_name =", filter.operator_name);
  if (!filter.serial.empty()) where("serial =", filter.serial);
  if (!filter.station.empty()) {
    params.push_back(filter.station);
    const std::string k = "$" + std::to_string(params.size());
    // One placeholder is used twice: a row with an empty station matches by its host.
    sql += " AND (station = " + k + " OR (station = '' AND host = " + k + "))";
  }
  // As UnitKeyOf: the serial, or the test alone where none was scanned.
  if (order == Order::ByUnit)
    sql += " ORDER BY CASE WHEN serial = '' THEN '#' || uuid ELSE 's' || serial END,";
  else
    sql += " ORDER BY";
  // stored_utc and uuid break ties, so the order is complete.
  sql += " " + StartOrder(dialect) + ", stored_utc, uuid";
  // Rows are handed to each one at a time, with no vector built.
  db_.RunEach(sql, params, [&each](const SqlRow& row) { each(RecordOfRow(row)); });
}

}  // namespace mqt
