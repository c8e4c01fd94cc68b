#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/result_record.h"
#include "results/sql_database.h"

namespace mqt {

// Which results a question is about. Days are "2026-12-11", this machine's
// local days, both ends included; an empty field asks nothing of it.
struct ResultFilter {
  std::string from_day;
  std::string to_day;
  std::string model;
  std::string station;  // production mode's station name, or the machine's
  std::string operator_name;
  std::string serial;
};

// A result the line's server refused for its content, set aside.
struct RefusedResult {
  std::string uuid;
  std::string serial;
  std::string started;
  std::string reason;
  std::string refused_utc;
};

// The results tables of one database, the station's file or the line's
// server; the tables are created or migrated before the first use.
class ResultsStore {
 public:
  // Migrates the tables; throws SqlError (a newer database is refused).
  explicit ResultsStore(SqlDatabase& db);

  // Adds the records not there yet, in one transaction, and on the station's
  // file marks them to be sent when `to_send`. A record whose key is already
  // there is left as it is. Returns how many were new.
  std::int64_t Add(const std::vector<ResultRecord>& records, bool to_send = false);

  // The oldest results still to be sent, at most `limit`, but those the
  // server refused for their content.
  std::vector<ResultRecord> Unsent(std::int64_t limit);
  // The server refused this result for its content: it waits aside, with
  // why, until RetryRefused(); the others go on.
  void Refuse(const ResultRecord& record, const std::string& reason, const std::string& when_utc);
  std::vector<RefusedResult> Refused();
  void RetryRefused();
  // The server has them: they are not sent again.
  void MarkSent(const std::vector<ResultRecord>& records);
  std::int64_t UnsentCount();

  // The results the filter asks for, in the order they started.
  std::vector<ResultRecord> Select(const ResultFilter& filter);
  // The same one at a time, never all of them held at once. By unit: each
  // unit's tests together (UnitKeyOf), in the order they started, as
  // YieldTally takes them.
  enum class Order { Started, ByUnit };
  void SelectEach(const ResultFilter& filter, const std::function<void(ResultRecord&&)>& each,
                  Order order = Order::Started);
  std::int64_t Count();

 private:
  SqlDatabase& db_;
};

}  // namespace mqt
