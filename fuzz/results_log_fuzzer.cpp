// A results log as `mouse-quality-results import` reads it, and the CSV line
// splitter under it: whatever the bytes, a refusal that names the log, or
// records whose text is UTF-8 for the database and warnings that name the
// log's line; and any fields written as the log writes them split back into
// the same fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "evidence/evidence_format.h"
#include "fuzz_check.h"
#include "results/results_log_import.h"

namespace {

void CheckSplitter(std::string_view text) {
  std::vector<std::string> fields(1);
  for (const char c : text) {
    if (c == '\n' || c == '\r') continue;  // a line's fields hold no line end
    if (c == '\x1F') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? "," : "") + mqt::CsvField(fields[k]);
  mqt::fuzz::Require(mqt::CsvLineFields(line) == fields, "fields split back as written", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckSplitter(text.substr(0, 512));
  (void)mqt::CsvLineFields(std::string(text));
  // No recordings folder: every line's recording is missing and warned of.
  const mqt::LogImport imported =
      mqt::ImportResultsLogText(text, "results.csv", "/nonexistent-recordings/", "bench-1");
  if (!imported.error.empty()) {
    Require(imported.records.empty(), "a refused log gives no records", imported.error);
    Require(imported.error.starts_with("results.csv"), "a refusal names the log", imported.error);
    return 0;
  }
  for (const std::string& warning : imported.warnings) {
    Require(warning.starts_with("results.csv:"), "a warning names the log's line", warning);
    Require(mqt::fuzz::ShowsNoControlBytes(warning, false), "a warning is one printable line",
            warning);
  }
  for (const mqt::ResultRecord& record : imported.records) {
    for (const std::string* field :
         {&record.started, &record.started_at, &record.mouse_entry, &record.verdict, &record.grade,
          &record.d_value, &record.recording, &record.production.serial, &record.production.model,
          &record.production.operator_name, &record.production.station,
          &record.production.failed_limits}) {
      Require(mqt::IsValidUtf8(*field), "stored text is UTF-8", *field);
    }
  }
  return 0;
}
