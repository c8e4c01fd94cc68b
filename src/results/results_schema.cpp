#include "results/results_schema.h"

namespace mqt {
namespace {

// Any number of our own: the lock every station's migration takes on the server.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(2028170301)";

}  // namespace

const std::vector<SchemaStep>& ResultsSchemaSteps() {
  // Columns are added at the end and never changed or dropped: an older
  // station sending to a newer server still writes every column it knows.
  static const std::vector<SchemaStep> steps = {
      {1,
       R"(CREATE TABLE results (
            uuid TEXT PRIMARY KEY,
            started TEXT NOT NULL,
            finished TEXT NOT NULL DEFAULT '',
            stored_utc TEXT NOT NULL,
            mouse_entry TEXT NOT NULL,
            verdict TEXT NOT NULL,
            score INTEGER,
            grade TEXT NOT NULL DEFAULT '',
            d_value TEXT NOT NULL DEFAULT '',
            lost_reports INTEGER NOT NULL DEFAULT 0,
            report_rate_hz REAL,
            recording TEXT NOT NULL DEFAULT '',
            recording_sha256 TEXT NOT NULL DEFAULT '',
            serial TEXT NOT NULL DEFAULT '',
            model TEXT NOT NULL DEFAULT '',
            operator_name TEXT NOT NULL DEFAULT '',
            station TEXT NOT NULL DEFAULT '',
            limits_version TEXT NOT NULL DEFAULT '',
            production_verdict TEXT NOT NULL DEFAULT '',
            failed_limits TEXT NOT NULL DEFAULT '',
            retest INTEGER);
          CREATE TABLE outbox (uuid TEXT PRIMARY KEY REFERENCES results(uuid)))",
       R"(CREATE TABLE results (
            uuid UUID PRIMARY KEY,
            started TEXT NOT NULL,
            finished TEXT NOT NULL DEFAULT '',
            stored_utc TEXT NOT NULL,
            mouse_entry TEXT NOT NULL,
            verdict TEXT NOT NULL,
            score INTEGER,
            grade TEXT NOT NULL DEFAULT '',
            d_value TEXT NOT NULL DEFAULT '',
            lost_reports BIGINT NOT NULL DEFAULT 0,
            report_rate_hz DOUBLE PRECISION,
            recording TEXT NOT NULL DEFAULT '',
            recording_sha256 TEXT NOT NULL DEFAULT '',
            serial TEXT NOT NULL DEFAULT '',
            model TEXT NOT NULL DEFAULT '',
            operator_name TEXT NOT NULL DEFAULT '',
            station TEXT NOT NULL DEFAULT '',
            limits_version TEXT NOT NULL DEFAULT '',
            production_verdict TEXT NOT NULL DEFAULT '',
            failed_limits TEXT NOT NULL DEFAULT '',
            retest SMALLINT))"},
      // The machine that stored each result, and what the supervisors'
      // questions look things up by: the day, the serial, the model.
      {2,
       R"(ALTER TABLE results ADD COLUMN host TEXT NOT NULL DEFAULT '';
          CREATE INDEX results_started ON results (started);
          CREATE INDEX results_serial ON results (serial);
          CREATE INDEX results_model ON results (model, started))",
       R"(ALTER TABLE results ADD COLUMN host TEXT NOT NULL DEFAULT '';
          CREATE INDEX results_started ON results (started);
          CREATE INDEX results_serial ON results (serial);
          CREATE INDEX results_model ON results (model, started))"},
      // When each test started as an instant (its local time with the
      // station's offset from UTC), so a line whose stations lie in other
      // zones, or either side of a clock change, orders and counts by day
      // right; rows stored before it get the offset their local start and
      // their UTC storing time tell (to the quarter hour, where they tell one).
      // On the station's file, the results the line's server refused for
      // their content: set aside with the reason, the rest go on.
      {3,
       R"(ALTER TABLE results ADD COLUMN started_at TEXT;
          UPDATE results SET started_at =
            CASE WHEN abs(CAST(round((julianday(started) - julianday(stored_utc)) * 96) AS INTEGER))
                      <= 56
                 THEN replace(started, ' ', 'T') ||
                      CASE WHEN CAST(round((julianday(started) - julianday(stored_utc)) * 96)
                                     AS INTEGER) < 0 THEN '-' ELSE '+' END ||
                      printf('%02d:%02d',
                        abs(CAST(round((julianday(started) - julianday(stored_utc)) * 96) AS INTEGER))
                          * 15 / 60,
                        abs(CAST(round((julianday(started) - julianday(stored_utc)) * 96) AS INTEGER))
                          * 15 % 60)
            END
          WHERE julianday(started) IS NOT NULL AND julianday(stored_utc) IS NOT NULL
            AND length(started) = 19;
          CREATE INDEX results_started_at ON results (started_at);
          CREATE TABLE refused (uuid TEXT PRIMARY KEY REFERENCES results(uuid),
                                reason TEXT NOT NULL,
                                refused_utc TEXT NOT NULL))",
       R"(ALTER TABLE results ADD COLUMN started_at TIMESTAMPTZ;
          UPDATE results SET started_at =
            (started::timestamp - make_interval(secs =>
               round(extract(epoch from started::timestamp - (stored_utc::timestamptz AT TIME ZONE 'UTC'))
                     / 900) * 900)) AT TIME ZONE 'UTC'
          WHERE started ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$'
            AND stored_utc ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$'
            AND abs(extract(epoch from started::timestamp
                            - (stored_utc::timestamptz AT TIME ZONE 'UTC'))) <= 50400;
          CREATE INDEX results_started_at ON results (started_at))"},
  };
  return steps;
}

int ResultsSchemaVersionOf(SqlDatabase& db) {
  db.RunScript("CREATE TABLE IF NOT EXISTS results_schema (version INTEGER NOT NULL)");
  const std::vector<SqlRow> rows = db.Run("SELECT max(version) FROM results_schema");
  return rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
}

void MigrateResultsSchema(SqlDatabase& db, int target) {
  const bool postgres = db.Dialect() == SqlDialect::Postgres;
  for (;;) {
    SqlTransaction transaction(db);
    if (postgres) db.Run(kMigrationLock);
    const int version = ResultsSchemaVersionOf(db);
    if (version > kResultsSchemaVersion) {
      throw SqlError(SqlFailure::Statement,
                     "the results tables are of version " + std::to_string(version) +
                         ", newer than this program's " + std::to_string(kResultsSchemaVersion) +
                         "; update the program");
    }
    if (version >= target) {
      transaction.Commit();
      return;
    }
    const SchemaStep& step = ResultsSchemaSteps()[static_cast<std::size_t>(version)];
    db.RunScript(postgres ? step.postgres : step.sqlite);
    db.Run("DELETE FROM results_schema");
    db.Run("INSERT INTO results_schema (version) VALUES ($1)", {std::to_string(step.version)});
    transaction.Commit();
  }
}

}  // namespace mqt
