/*
 * Implements the results command-line tool. Parse turns the arguments into Options, and
 * RunResultsCommand checks the command and its operands. It then opens the local SQLite file or a
 * PostgreSQL connection and runs one command through ResultsStore. history and export stream each
 * record straight into a TableWriter, which prints CSV or JSON as rows arrive, while yield and
 * scores feed a YieldTally or ScoreTally and write its rows at the end. Usage errors exit 2 and
 * database errors 1; an SqlError of kind BadSetting also exits 2.
 */
#include "app/results/results_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>

#include "analysis/analysis_json.h"
#include "base/real_text.h"
#include "base/regular_file.h"
#include "base/whole_number.h"
#include "evidence/evidence_format.h"
#include "results/postgres_database.h"
#include "results/result_time.h"
#include "results/results_log_import.h"
#include "results/results_store.h"
#include "results/results_summary.h"
#include "results/sqlite_database.h"

namespace mqt {

// Printed to out for --help or -h.
const char* const kResultsUsage =
    R"(Usage: mouse-quality-results [--db FILE | --server CONNINFO] [--json] COMMAND ...

Answers questions about the tests in the results database: the station's own
file ($XDG_DATA_HOME/mouse-quality-test/results.sqlite) unless --db names
another or --server names the line's PostgreSQL server (a libpq connection
string such as "host=db.line dbname=mice user=report"). Answers are CSV with
a header line, or with --json an array of objects.

Commands:
  yield [--by day|model|station|operator|all]
                    tests, units, retests, first-pass and final yield and the
                    mean score per group (default: by day)
  scores [--width N]
                    each model's score distribution in bins N wide (default 5)
  history SERIAL    every test of one serial number, oldest first
  export            every field of every test the filters leave
  import [LOG [FOLDER]]
                    adds a results log's tests (default: the station's
                    results.csv; recordings from FOLDER, default tests/ beside
                    the log); importing a log again adds nothing
  send              sends the station's file's results to --server

Filters (yield, scores, export):
  --from DAY --to DAY   days as 2026-12-11, both included
  --model M  --station S  --operator O  --serial N

Exit status: 0 answered, 1 the database failed, 2 bad options or input.
)";

namespace {

constexpr int kExitDatabase = 1;
constexpr int kExitUsage = 2;

// Defaults when no option says otherwise: yield grouped by day, score bins 5 wide, CSV output, an
// empty filter.
struct Options {
  std::string command;
  std::vector<std::string> operands;
  std::string database;
  std::string server;
  bool json = false;
  bool help = false;
  ResultFilter filter;
  YieldBy by = YieldBy::Day;
  std::int32_t width = 5;
};

struct UsageFailure {
  std::string message;
};

// Options may appear anywhere. The first plain word is the command and later ones are operands;
// after -- every word is an operand, even one that starts with a dash. A repeated option keeps its
// last value. Any problem throws UsageFailure.
Options Parse(const std::vector<std::string>& args) {
  Options options;
  bool only_operands = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // Takes the next argument by advancing k, so the loop skips it. A value may itself start with
    // a dash, and an option at the very end fails with "needs a value".
    const auto value = [&]() -> const std::string& {
      if (k + 1 >= args.size()) throw UsageFailure{arg + " needs a value"};
      return args[++k];
    };
    const auto day = [&]() {
      const std::string& text = value();
      if (!IsCalendarDay(text))
        throw UsageFailure{arg + " takes a day as 2026-12-11, not \"" + text + "\""};
      return text;
    };
    // An empty argument counts as a plain word, while a lone - reaches the unknown option error.
    if (only_operands || arg.empty() || arg[0] != '-') {
      if (options.command.empty()) {
        options.command = arg;
      } else {
        options.operands.push_back(arg);
      }
    } else if (arg == "--") {
      only_operands = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--db") {
      options.database = value();
    } else if (arg == "--server") {
      options.server = value();
    } else if (arg == "--from") {
      options.filter.from_day = day();
    } else if (arg == "--to") {
      options.filter.to_day = day();
    } else if (arg == "--model") {
      options.filter.model = value();
    } else if (arg == "--station") {
      options.filter.station = value();
    } else if (arg == "--operator") {
      options.filter.operator_name = value();
    } else if (arg == "--serial") {
      options.filter.serial = value();
    } else if (arg == "--by") {
      static const std::map<std::string, YieldBy> kinds = {{"day", YieldBy::Day},
                                                           {"model", YieldBy::Model},
                                                           {"station", YieldBy::Station},
                                                           {"operator", YieldBy::Operator},
                                                           {"all", YieldBy::All}};
      const std::string& kind = value();
      const auto found = kinds.find(kind);
      if (found == kinds.end()) {
        throw UsageFailure{"--by takes day, model, station, operator or all, not \"" + kind + "\""};
      }
      options.by = found->second;
    } else if (arg == "--width") {
      const std::string& text = value();
      const std::optional<std::int32_t> width = WholeNumber(text);
      // WholeNumber must parse the text and the result must lie in 1..100.
      if (!width || *width < 1 || *width > 100) {
        throw UsageFailure{"--width takes a whole number from 1 to 100, not \"" + text + "\""};
      }
      options.width = *width;
    } else {
      throw UsageFailure{"unknown option " + arg};
    }
  }
  // Both databases are allowed together only for send, which reads the local file and writes to
  // the server.
  if (!options.database.empty() && !options.server.empty() && options.command != "send") {
    throw UsageFailure{"--db and --server name two databases; give one"};
  }
  return options;
}

// A text cell as a spreadsheet will not take it for a formula: one that
// starts with = + - @ or a tab or carriage return gets a leading '.
std::string Inert(const std::string& text) {
  // For example, -3 becomes '-3 and =SUM(A1) becomes '=SUM(A1). Numeric columns are never passed
  // through this.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    return "'" + text;
  return text;
}

using Cells = std::vector<std::optional<std::string>>;

// An answer written as it is read: named columns, then rows whose cells are
// text, numbers or empty, as CSV with a header or a JSON array of objects.
class TableWriter {
 public:
  // The header is written on construction: column names joined by commas for CSV, or just the
  // opening bracket for JSON. numeric holds one flag per column, and every row must have one cell
  // per column.
  TableWriter(std::vector<std::string> columns, std::vector<bool> numeric, bool json,
              std::ostream& out)
      : columns_(std::move(columns)), numeric_(std::move(numeric)), json_(json), out_(out) {
    if (json_) {
      out_ << '[';
      return;
    }
    for (std::size_t c = 0; c < columns_.size(); ++c) out_ << (c > 0 ? "," : "") << columns_[c];
    out_ << '\n';
  }
  void Row(const Cells& row) {
    if (!json_) {
      for (std::size_t c = 0; c < row.size(); ++c) {
        const std::string cell = row[c].value_or("");
        // An empty optional prints as an empty field. Text cells go through Inert and then
        // CsvField; numeric cells go to CsvField unchanged.
        out_ << (c > 0 ? "," : "") << CsvField(numeric_[c] ? cell : Inert(cell));
      }
      out_ << '\n';
    } else {
      // JSON output is laid out as [ followed by one object per line, indented by a space, and
      // closed by End. A missing cell becomes null, and a numeric cell is written bare.
      out_ << (rows_ > 0 ? ",\n " : "\n ") << '{';
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        const std::optional<std::string>& cell = row[c];
        out_ << (c > 0 ? ", " : "") << JsonString(columns_[c]) << ": "
             << (!cell         ? "null"
                 : numeric_[c] ? *cell
                               : JsonString(Inert(*cell)));
      }
      out_ << '}';
    }
    ++rows_;
  }
  void End() {
    // End must be called so the JSON array is closed; a table with no rows prints []. CSV needs
    // nothing more.
    if (json_) out_ << (rows_ == 0 ? "]\n" : "\n]\n");
  }

 private:
  std::vector<std::string> columns_;
  std::vector<bool> numeric_;
  bool json_;
  std::ostream& out_;
  std::int64_t rows_ = 0;
};

// One decimal place, so 96.666... prints as 96.7.
std::string Percent(double value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << value;
  return text.str();
}

// The group is the only text column. A group with no mean score gets an empty CSV field or null.
void WriteYield(const std::vector<YieldRow>& rows, bool json, std::ostream& out) {
  TableWriter table({"group", "tests", "units", "retests", "first_pass", "first_pass_yield",
                     "final_pass", "final_yield", "mean_score"},
                    {false, true, true, true, true, true, true, true, true}, json, out);
  for (const YieldRow& row : rows) {
    table.Row({row.group, DecimalText(row.tests), DecimalText(row.units), DecimalText(row.retests),
               DecimalText(row.first_pass), Percent(row.FirstPassYield()),
               DecimalText(row.final_pass), Percent(row.FinalYield()),
               row.mean_score ? std::optional(Percent(*row.mean_score)) : std::nullopt});
  }
  table.End();
}

void WriteScores(const std::vector<ScoreBin>& bins, bool json, std::ostream& out) {
  TableWriter table({"model", "score_from", "score_to", "tests"}, {false, true, true, true}, json,
                    out);
  for (const ScoreBin& bin : bins) {
    table.Row({bin.model, DecimalText(bin.from), DecimalText(bin.to), DecimalText(bin.count)});
  }
  table.End();
}

// 22 columns, of which only score, lost_reports, report_rate_hz and retest are numeric.
// RecordCells must list its cells in this same order.
TableWriter RecordsWriter(bool json, std::ostream& out) {
  return TableWriter({"uuid",           "started",
                      "finished",       "stored_utc",
                      "host",           "mouse_entry",
                      "verdict",        "score",
                      "grade",          "d_value",
                      "lost_reports",   "report_rate_hz",
                      "recording",      "recording_sha256",
                      "serial",         "model",
                      "operator",       "station",
                      "limits_version", "production_verdict",
                      "failed_limits",  "retest"},
                     {false, false, false, false, false, false, false, true,  false, false, true,
                      true,  false, false, false, false, false, false, false, false, false, true},
                     json, out);
}

// Optional numbers become their text or stay empty. retest becomes 1 or 0, or stays empty when
// unknown.
Cells RecordCells(const ResultRecord& r) {
  const ProductionFields& p = r.production;
  return {r.uuid,
          r.started,
          r.finished,
          r.stored_utc,
          r.host,
          r.mouse_entry,
          r.verdict,
          r.score ? std::optional(DecimalText(*r.score)) : std::nullopt,
          r.grade,
          r.d_value,
          DecimalText(r.lost_reports),
          r.report_rate_hz ? std::optional(RealText(*r.report_rate_hz)) : std::nullopt,
          r.recording,
          r.recording_sha256,
          p.serial,
          p.model,
          p.operator_name,
          p.station,
          p.limits_version,
          p.verdict,
          p.failed_limits,
          p.retest ? std::optional(std::string(*p.retest ? "1" : "0")) : std::nullopt};
}

// /data/results.csv gives /data/, and a bare results.csv gives ./.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// The station's file, or the one --db names. Only import creates one.
std::unique_ptr<SqlDatabase> OpenLocal(const std::string& path, bool create) {
  // A non-empty text from NotARegularFile becomes a BadSetting error, which the caller turns into
  // exit 2.
  if (const std::string odd = NotARegularFile(path); !odd.empty()) {
    throw SqlError(SqlFailure::BadSetting, path + ": " + odd);
  }
  struct stat info {};
  // A path that cannot be stat'ed counts as missing. Without create that is a BadSetting error;
  // with create only the last folder level is made, and mkdir's result is not checked.
  if (::stat(path.c_str(), &info) != 0) {
    if (!create) {
      throw SqlError(SqlFailure::BadSetting,
                     path + ": no results file (the station makes it with its first test)");
    }
    const std::string folder = FolderOf(path);
    ::mkdir(folder.c_str(), 0777);
  }
  return SqliteDatabase::Open(path);
}

}  // namespace

// Writes answers to out and messages to err, and returns the exit status. SqlError is caught here;
// UsageFailure is caught only around Parse.
int RunResultsCommand(const std::vector<std::string>& args, const ResultsCommandPlaces& places,
                      std::ostream& out, std::ostream& err) {
  Options options;
  try {
    options = Parse(args);
  } catch (const UsageFailure& failure) {
    err << "mouse-quality-results: " << failure.message << " (see --help)\n";
    return kExitUsage;
  }
  if (options.help) {
    out << kResultsUsage;
    return 0;
  }
  // The most operands each command takes. history also needs exactly one, which is checked below,
  // and import takes up to two.
  static const std::map<std::string, std::size_t> kOperands = {
      {"yield", 0}, {"scores", 0}, {"history", 1}, {"export", 0}, {"import", 2}, {"send", 0}};
  const auto command = kOperands.find(options.command);
  if (command == kOperands.end()) {
    err << "mouse-quality-results: "
        << (options.command.empty() ? "no command given"
                                    : "unknown command \"" + options.command + "\"")
        << " (see --help)\n";
    return kExitUsage;
  }
  if (options.operands.size() > command->second ||
      (options.command == "history" && options.operands.empty())) {
    err << "mouse-quality-results: " << options.command
        << (options.command == "history" ? " takes one serial number" : " takes no such operand")
        << " (see --help)\n";
    return kExitUsage;
  }
  if (options.command == "send" && options.server.empty()) {
    err << "mouse-quality-results: send needs --server CONNINFO (see --help)\n";
    return kExitUsage;
  }

  // --db overrides the station's file for every command, including send's source.
  const std::string local_path = options.database.empty() ? places.database : options.database;
  try {
    if (options.command == "send") {
      // The local file is never created for send; a missing file exits 2.
      std::unique_ptr<SqlDatabase> local_db = OpenLocal(local_path, false);
      ResultsStore local(*local_db);
      std::unique_ptr<SqlDatabase> server_db = PostgresDatabase::Connect(options.server);
      ResultsStore server(*server_db);
      // An empty filter selects every record, held in memory at once unlike SelectEach.
      const std::vector<ResultRecord> records = local.Select({});
      const std::int64_t added = server.Add(records);
      // Marking happens only after Add returns. If Add throws, nothing is marked and the next send
      // offers the same records again.
      local.MarkSent(records);
      err << "mouse-quality-results: " << added << " of " << records.size()
          << " results were new to the server\n";
      return 0;
    }

    if (options.command == "import") {
      // The log is read before any database is opened or made.
      const std::string log =
          !options.operands.empty() ? options.operands[0] : places.data_folder + "results.csv";
      const std::string folder =
          options.operands.size() > 1
              ? options.operands[1] + (options.operands[1].ends_with('/') ? "" : "/")
              : FolderOf(log) + "tests/";
      const LogImport imported = ImportResultsLog(log, folder, places.host);
      if (!imported.error.empty()) {
        err << "mouse-quality-results: " << imported.error << '\n';
        // A log that cannot be imported exits 2 before any database is touched. Warnings are
        // printed but do not stop the import.
        return kExitUsage;
      }
      for (const std::string& warning : imported.warnings) {
        err << "mouse-quality-results: " << warning << '\n';
      }
      std::unique_ptr<SqlDatabase> db = options.server.empty()
                                            ? OpenLocal(local_path, true)
                                            : PostgresDatabase::Connect(options.server);
      ResultsStore store(*db);
      const std::int64_t added = store.Add(imported.records);
      TableWriter table({"log", "tests", "added"}, {false, true, true}, options.json, out);
      table.Row({log, DecimalText(static_cast<std::int64_t>(imported.records.size())),
                 DecimalText(added)});
      table.End();
      out.flush();
      // Exit 1 if writing the answer failed, for example because the output pipe was closed.
      return out ? 0 : kExitDatabase;
    }

    // Other commands need an existing local file, or a server when --server is given.
    std::unique_ptr<SqlDatabase> db = options.server.empty()
                                          ? OpenLocal(local_path, false)
                                          : PostgresDatabase::Connect(options.server);
    ResultsStore store(*db);
    // Rows are read and written one at a time: a year of a line's tests
    // is never held at once.
    if (options.command == "history" || options.command == "export") {
      ResultFilter filter = options.filter;
      if (options.command == "history") {
        // history ignores every other filter option and uses the serial alone.
        filter = ResultFilter{};
        filter.serial = options.operands[0];
      }
      TableWriter table = RecordsWriter(options.json, out);
      store.SelectEach(filter, [&table](ResultRecord&& record) { table.Row(RecordCells(record)); });
      table.End();
    } else if (options.command == "yield") {
      YieldTally tally(options.by);
      store.SelectEach(
          options.filter, [&tally](ResultRecord&& record) { tally.Add(record); },
          ResultsStore::Order::ByUnit);
      WriteYield(tally.Rows(), options.json, out);
    } else {
      ScoreTally tally(options.width);
      store.SelectEach(options.filter, [&tally](ResultRecord&& record) { tally.Add(record); });
      WriteScores(tally.Bins(), options.json, out);
    }
  } catch (const SqlError& error) {
    err << "mouse-quality-results: " << error.what() << '\n';
    // A bad setting, such as a missing results file or a path that is not a regular file, counts
    // as a usage error.
    return error.failure() == SqlFailure::BadSetting ? kExitUsage : kExitDatabase;
  }
  out.flush();
  // Checked after the flush so that a failed write anywhere in the answer gives exit 1.
  if (!out) {
    err << "mouse-quality-results: cannot write the answer\n";
    return kExitDatabase;
  }
  return 0;
}

}  // namespace mqt
