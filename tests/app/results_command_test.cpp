/*
 * Runs the results command against a SQLite results file in a temporary folder and checks what it
 * writes to its output and error streams. The fixture can store three made-up results, runs the
 * command on an argument list, and counts the answer's lines. Each test asks for yield, score
 * buckets, history, export with filters, import of a station's CSV log, or a bad option. It then
 * compares the CSV or JSON text and the exit status. The last test checks that text cells which a
 * spreadsheet could read as a formula come out prefixed with an apostrophe.
 */
#include "app/results/results_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "results/results_store.h"
#include "results/sqlite_database.h"
#include "support/result_records.h"
#include "support/temp_folder.h"

namespace mqt {
namespace {

using ::testing::HasSubstr;
using testing::MadeUpResult;
using testing::TempFolder;

// A station's data folder with a results file of two units of one model,
// one of them retested.
class ResultsCommandTest : public ::testing::Test {
 protected:
  // The data folder ends in a slash because the import test appends "results.csv" to it directly;
  // "bench-1" is the station name that imported log rows carry.
  ResultsCommandTest()
      : places_{folder_.File("results.sqlite"), folder_.path().string() + "/", "bench-1"} {}

  // SN-1 fails at score 71 and passes its retest at 95; SN-2 passes at 93. The retest is added
  // first, so the ordered outputs below must come from start times, not insertion order.
  void StoreADay() {
    auto db = SqliteDatabase::Open(places_.database);
    ResultsStore store(*db);
    ResultRecord retest = MadeUpResult("2026-12-11 09:00:00", 95, "SN-1", "K1", "PASS");
    retest.production.retest = true;
    retest.uuid = "00000000-0000-4000-8000-000000000003";
    ResultRecord first = MadeUpResult("2026-12-11 08:00:00", 71, "SN-1", "K1", "FAIL");
    first.uuid = "00000000-0000-4000-8000-000000000001";
    ResultRecord other = MadeUpResult("2026-12-11 08:30:00", 93, "SN-2", "K1", "PASS");
    other.uuid = "00000000-0000-4000-8000-000000000002";
    store.Add({retest, first, other});
  }

  // Both streams are cleared before each call, so a test that runs several commands sees only the
  // last answer.
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunResultsCommand(args, places_, out_, err_);
  }

  // Lines of the last answer.
  std::ptrdiff_t Lines() const {
    // The count is the header plus one line per row, so three stored tests give 4.
    const std::string text = out_.str();
    return std::count(text.begin(), text.end(), '\n');
  }

  // folder_ is declared before places_ so it is constructed first; places_ is built from its path.
  TempFolder folder_;
  ResultsCommandPlaces places_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ResultsCommandTest, YieldScoresAndHistoryAsCsv) {
  StoreADay();
  ASSERT_EQ(Run({"yield"}), 0) << err_.str();
  // Three tests of two units with one retest: first pass 1 of 2 is 50.0, final pass 2 of 2 is
  // 100.0, mean score (95 + 71 + 93) / 3 = 86.33 prints as 86.3.
  EXPECT_EQ(out_.str(),
            "group,tests,units,retests,first_pass,first_pass_yield,final_pass,final_yield,"
            "mean_score\n"
            "2026-12-11,3,2,1,1,50.0,2,100.0,86.3\n");

  // With width 10, 71 falls in 70 to 79 and 93 and 95 in 90 to 99; the empty 80 to 89 bucket
  // between them is still listed with 0 tests.
  ASSERT_EQ(Run({"scores", "--width", "10"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "model,score_from,score_to,tests\nK1,70,79,1\nK1,80,89,0\nK1,90,99,2\n");

  // SN-1 has exactly two rows, the failed first test (uuid ending 1, earlier start) before its
  // retest; a third read must fail.
  ASSERT_EQ(Run({"history", "SN-1"}), 0) << err_.str();
  std::istringstream lines(out_.str());
  std::string header, first, second, none;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_FALSE(std::getline(lines, none));
  EXPECT_THAT(header, ::testing::StartsWith("uuid,started,finished,stored_utc,host,mouse_entry"));
  EXPECT_THAT(first,
              ::testing::StartsWith("00000000-0000-4000-8000-000000000001,2026-12-11 08:00:00"));
  EXPECT_THAT(second, HasSubstr(",SN-1,K1,badge 0042,line-3,5d41402a,PASS,,1"));
}

TEST_F(ResultsCommandTest, JsonGivesNumbersAsNumbersAndEmptyAsNull) {
  StoreADay();
  // --json is taken before the command name; grouping by model puts all three tests under K1, with
  // numbers left unquoted.
  ASSERT_EQ(Run({"--json", "yield", "--by", "model"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "[\n {\"group\": \"K1\", \"tests\": 3, \"units\": 2, \"retests\": 1, "
            "\"first_pass\": 1, \"first_pass_yield\": 50.0, \"final_pass\": 2, "
            "\"final_yield\": 100.0, \"mean_score\": 86.3}\n]\n");
  // A serial with no results still succeeds and gives an empty array.
  ASSERT_EQ(Run({"export", "--json", "--serial", "SN-9"}), 0);
  EXPECT_EQ(out_.str(), "[]\n");
  ASSERT_EQ(Run({"export", "--json", "--serial", "SN-2"}), 0);
  EXPECT_THAT(out_.str(), HasSubstr("\"score\": 93, \"grade\": \"A+\""));
}

TEST_F(ResultsCommandTest, FiltersNarrowTheExport) {
  StoreADay();
  // Every filter matches all three stored tests, so the export holds the header and three rows.
  ASSERT_EQ(Run({"export", "--from", "2026-12-11", "--to", "2026-12-11", "--model", "K1",
                 "--station", "line-3", "--operator", "badge 0042"}),
            0);
  EXPECT_EQ(Lines(), 4);
  ASSERT_EQ(Run({"export", "--from", "2026-12-12"}), 0);
  EXPECT_EQ(Lines(), 1);  // the header alone
}

TEST_F(ResultsCommandTest, ImportTakesTheStationsLogOnceAndCreatesTheFile) {
  // The log has three tests, the last with a verdict but no score, grade or D value.
  std::ofstream(places_.data_folder + "results.csv")
      << "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording\n"
         "2026-12-11 14:03:22,SIM,scored,92,A+,34.2,0,\n"
         "2026-12-11 14:05:10,SIM,scored,88,A,41.7,0,\n"
         "2026-12-11 14:07:00,SIM,MsgTooSlow,,,,0,\n";
  ASSERT_EQ(Run({"import"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "log,tests,added\n" + places_.data_folder + "results.csv,3,3\n");
  // A second import of the same log adds none of its three tests again.
  ASSERT_EQ(Run({"import"}), 0);
  EXPECT_EQ(out_.str(), "log,tests,added\n" + places_.data_folder + "results.csv,3,0\n");
  ASSERT_EQ(Run({"export"}), 0);
  EXPECT_EQ(Lines(), 4);
  // Imported rows take the station name from places_, and the missing score is exported as an
  // empty cell.
  EXPECT_THAT(out_.str(), HasSubstr(",bench-1,SIM,MsgTooSlow,,"));
}

TEST_F(ResultsCommandTest, BadOptionsAndMissingDatabasesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // No results are stored here, so the case expecting "no results file" depends on the database
  // being absent; each case must exit with 2.
  const Case cases[] = {
      {{}, 2, "no command given"},
      {{"yields"}, 2, "unknown command \"yields\""},
      {{"history"}, 2, "history takes one serial number"},
      {{"yield", "extra"}, 2, "yield takes no such operand"},
      {{"yield", "--by", "week"},
       2,
       "--by takes day, model, station, operator or all, not \"week\""},
      {{"export", "--from", "11.12.2026"}, 2, "--from takes a day as 2026-12-11"},
      {{"export", "--to", "2026-13-45"}, 2, "--to takes a day as 2026-12-11, not \"2026-13-45\""},
      {{"yield", "--from", "2026-02-29"}, 2, "--from takes a day as 2026-12-11"},
      {{"scores", "--width", "0"}, 2, "--width takes a whole number from 1 to 100"},
      {{"yield", "--model"}, 2, "--model needs a value"},
      {{"yield", "--colour"}, 2, "unknown option --colour"},
      {{"send"}, 2, "send needs --server CONNINFO"},
      {{"yield", "--db", "a", "--server", "b"}, 2, "--db and --server name two databases"},
      {{"yield"}, 2, "no results file (the station makes it with its first test)"},
      {{"yield", "--db", "/"}, 2, "/: is a directory"},
      {{"yield", "--server", "nonsense"}, 2, "missing \"=\" after \"nonsense\""},
      {{"import", "/no/such/results.csv"}, 2, "/no/such/results.csv: No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.status) << c.message;
    EXPECT_THAT(err_.str(), HasSubstr(c.message));
    EXPECT_THAT(err_.str(), ::testing::StartsWith("mouse-quality-results: "));
  }
  // None of the failing runs may leave a database file behind.
  EXPECT_FALSE(std::filesystem::exists(places_.database));  // none made by a question
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_THAT(out_.str(), HasSubstr("Usage: mouse-quality-results"));
}

// Serial, model, operator and mouse entry start with =, +, @ and - respectively; the CSV export
// prefixes each with an apostrophe and doubles the quotes inside the quoted serial.
TEST_F(ResultsCommandTest, NoCellReachesASpreadsheetAsAFormula) {
  auto db = SqliteDatabase::Open(places_.database);
  ResultsStore store(*db);
  ResultRecord record =
      MadeUpResult("2026-12-11 08:00:00", 90, "=HYPERLINK(\"http://x\",\"y\")", "+K1", "PASS");
  record.production.operator_name = "@Ana";
  record.mouse_entry = "-1+2";
  store.Add({record});
  ASSERT_EQ(Run({"export"}), 0) << err_.str();
  EXPECT_THAT(out_.str(), HasSubstr("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",'+K1,'@Ana,"));
  EXPECT_THAT(out_.str(), HasSubstr(",'-1+2,"));
  // JSON keeps the apostrophe inside the string value, while the score stays a bare number.
  ASSERT_EQ(Run({"export", "--json"}), 0) << err_.str();
  EXPECT_THAT(out_.str(), HasSubstr("\"serial\": \"'=HYPERLINK("));
  EXPECT_THAT(out_.str(), HasSubstr("\"score\": 90,"));  // numbers stay numbers
}

}  // namespace
}  // namespace mqt
