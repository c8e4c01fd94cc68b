#include "results/results_store.h"

#include <type_traits>

#include "base/real_text.h"
#include "results/results_schema.h"

namespace mqt {
namespace {

constexpr const char* kColumns =
    "uuid, started, finished, stored_utc, host, mouse_entry, verdict, score, grade, d_value, "
    "lost_reports, report_rate_hz, recording, recording_sha256, serial, model, operator_name, "
    "station, limits_version, production_verdict, failed_limits, retest";
constexpr const char* kPlaceholders =
    "$1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, $20, "
    "$21, $22";

template <typename Number>
SqlValue Optional(const std::optional<Number>& value) {
  if (!value) return std::nullopt;
  if constexpr (std::is_same_v<Number, double>) {
    return RealText(*value);
  } else if constexpr (std::is_same_v<Number, bool>) {
    return std::string(*value ? "1" : "0");
  } else {
    return DecimalText(*value);
  }
}

std::vector<SqlValue> Params(const ResultRecord& r) {
  const ProductionFields& p = r.production;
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
          Optional(p.retest)};
}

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
  if (const SqlValue& score = row[k++]) r.score = std::stoi(*score);
  r.grade = Or(row[k++]);
  r.d_value = Or(row[k++]);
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
  return r;
}

std::int64_t CountOf(const std::vector<SqlRow>& rows) {
  return rows.empty() || !rows[0][0] ? 0 : std::stoll(*rows[0][0]);
}

}  // namespace

ResultsStore::ResultsStore(SqlDatabase& db) : db_(db) { MigrateResultsSchema(db_); }

std::int64_t ResultsStore::Add(const std::vector<ResultRecord>& records, bool to_send) {
  const std::string insert = std::string("INSERT INTO results (") + kColumns + ") VALUES (" +
                             kPlaceholders + ") ON CONFLICT (uuid) DO NOTHING RETURNING uuid";
  const bool outbox = to_send && db_.Dialect() == SqlDialect::Sqlite;
  std::int64_t added = 0;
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
  const std::string select = std::string("SELECT ") + kColumns +
                             " FROM results WHERE uuid IN (SELECT uuid FROM outbox)"
                             " ORDER BY started, uuid LIMIT $1";
  std::vector<ResultRecord> records;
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

std::int64_t ResultsStore::Count() { return CountOf(db_.Run("SELECT count(*) FROM results")); }

std::vector<ResultRecord> ResultsStore::Select(const ResultFilter& filter) {
  std::string sql = std::string("SELECT ") + kColumns + " FROM results WHERE 1 = 1";
  std::vector<SqlValue> params;
  const auto where = [&](const std::string& condition, const std::string& value) {
    params.push_back(value);
    sql += " AND " + condition + " $" + std::to_string(params.size());
  };
  // The start time is "YYYY-MM-DD hh:mm:ss", so days compare as text.
  if (!filter.from_day.empty()) where("started >=", filter.from_day);
  if (!filter.to_day.empty()) where("started <", filter.to_day + "~");
  if (!filter.model.empty()) where("model =", filter.model);
  if (!filter.operator_name.empty()) where("operator_name =", filter.operator_name);
  if (!filter.serial.empty()) where("serial =", filter.serial);
  if (!filter.station.empty()) {
    params.push_back(filter.station);
    const std::string k = "$" + std::to_string(params.size());
    sql += " AND (station = " + k + " OR (station = '' AND host = " + k + "))";
  }
  sql += " ORDER BY started, stored_utc, uuid";
  std::vector<ResultRecord> records;
  for (const SqlRow& row : db_.Run(sql, params)) records.push_back(RecordOfRow(row));
  return records;
}

}  // namespace mqt
