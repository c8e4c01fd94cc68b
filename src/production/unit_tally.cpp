#include "production/unit_tally.h"

#include <map>
#include <optional>
#include <vector>

#include "base/file_store.h"
#include "evidence/evidence_format.h"
#include "production/unit_judgement.h"

namespace mqt {

void UnitTally::ReadLog(std::string_view log, std::string_view today) {
  if (log.starts_with("\xEF\xBB\xBF")) log.remove_prefix(3);
  std::map<std::string, std::size_t> column;
  bool header = true;
  for (const std::string& line : TextLines(log)) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = CsvLineFields(line);
    if (header) {
      header = false;
      for (std::size_t k = 0; k < fields.size(); ++k) column.try_emplace(fields[k], k);
      if (!column.contains("serial")) return;  // a log from before production mode
      continue;
    }
    const auto field = [&](const char* name) -> std::string {
      const auto at = column.find(name);
      return at == column.end() || at->second >= fields.size() ? std::string() : fields[at->second];
    };
    const std::string serial = field("serial");
    const std::string verdict = field("production_verdict");
    // An ABORTED or ERROR test said nothing of its unit: no test of it.
    if (serial.empty() || !CountsAsTest(verdict)) continue;
    const std::string when = field("date_time");
    if (field("station") == station_ && when.starts_with(today)) {
      Add(today, serial, verdict == "PASS", field("retest") == RetestText(true));
    } else {
      serials_.insert(serial);
    }
  }
}

void UnitTally::Add(std::string_view day, const std::string& serial, bool passed, bool retest) {
  if (day != day_) {
    day_ = std::string(day);
    count_ = {};
  }
  serials_.insert(serial);
  ++count_.tested;
  ++(passed ? count_.passed : count_.failed);
  if (retest) ++count_.retests;
}

DayCount UnitTally::Day(std::string_view day) const { return day == day_ ? count_ : DayCount{}; }

}  // namespace mqt
