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
