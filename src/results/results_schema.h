#pragma once

#include <string>
#include <vector>

#include "results/sql_database.h"

namespace mqt {

// The results tables' version this station writes. Each version's step takes
// a database from the one before it; a database is moved forward one step at
// a time, each step in its own transaction with the new version number.
inline constexpr int kResultsSchemaVersion = 3;

struct SchemaStep {
  int version;           // the version the step brings the database to
  std::string sqlite;    // its statements on the station's file
  std::string postgres;  // and on the line's server
};
const std::vector<SchemaStep>& ResultsSchemaSteps();

// The database's version: 0 for one without the results tables.
int ResultsSchemaVersionOf(SqlDatabase& db);

// Creates the tables or moves them forward to kResultsSchemaVersion (or to
// `target`, for tests of a step). Stations starting at once each take a lock
// first, so the steps run once. A database newer than this station knows is
// left as it is and refused with a message saying so.
void MigrateResultsSchema(SqlDatabase& db, int target = kResultsSchemaVersion);

}  // namespace mqt
