// The station's unit flow without widgets, as a line works it: a scanner
// typing the serial and Enter into whatever field has the focus, units back
// to back, an operator who presses F10, a unit nobody moves, a mouse pulled
// out mid-test, a line's server that knows a serial this station does not
// (or does not answer). Each case: what the station kept (serial, verdict,
// retest), the day's count and what the verdict area said last.
#include "session/unit_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mqt {

// Google Test looks up PrintTo in the type's own namespace, so a failed comparison of day counts
// prints the four counts by name instead of raw bytes.
void PrintTo(const DayCount& d, std::ostream* out) {
  *out << d.tested << " tested, " << d.passed << " passed, " << d.failed << " failed, " << d.retests
       << " retests";
}

namespace {

// Snapshot takes the text before the first space as the mouse's id and the whole string as its
// list entry.
const std::string kUnit = "HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-2  :  USB_MOUSE_Quality_Test";
// Both models share one usb-id. Only the K2 gives start-within=10s, which is the limit the Still
// case expects to be armed. Its lowest score of 85 puts a Noisy score of 70 at FAIL and a Good
// score of 92 at PASS.
const std::string kModels =
    "Kestrel K2: lowest-score=85 usb-id=VID_F0A1&PID_C077 start-within=10s\n"
    "Kestrel K2 Pro: lowest-score=90 usb-id=VID_F0A1&PID_C077\n";

// How a unit's test comes out once it runs.
enum class Hand { Good, Noisy, Stopped, Still, Pulled };

// The station around the flow: it starts what the flow asks, remembers what
// is kept and shows what the verdict area shows; the serial field is the
// text a scanner types into.
struct Line : UnitFlowActions, UnitFlowView {
  // Holds what the scanner has typed. Scan appends to it and only ClearSerial empties it, so a
  // serial the flow fails to clear would be joined to the next one.
  std::string field;
  // Read through LineServerSet. When it is true, the flow is expected to ask the server about each
  // scanned serial through AskLine.
  bool line_server = false;
  // When it is false, Snapshot lists no mice, which is how a case makes the tested mouse vanish
  // from a rebuilt list.
  bool plugged = true;
  std::vector<std::string> asked;
  // Set by StartTest and reset by Ends, so being empty right after a scan means the flow started
  // nothing. Its unit is empty for a normal, non-production test.
  std::optional<TestSessionSettings> started;
  // Holds the seconds the flow armed, and is emptied again on disarm.
  std::optional<std::int32_t> limit_armed;
  bool stop_asked = false;
  bool no_movement_asked = false;
  bool mouse_gone_asked = false;
  // Every result the flow handed to Keep, in order. IsKept may later rewrite the verdict of the
  // last one.
  std::vector<TestSessionResult> kept;
  std::vector<std::string> area;  // what the verdict area said, in order
  DayCount day;
  // Messages sent to the operator in a box. Every production case expects this to stay empty,
  // since scans are refused in the verdict area instead.
  std::vector<std::string> boxes;
  // Declared last so it is built after every field the flow can reach through *this. The Line
  // serves as both its actions and its view, and the lambda supplies a fixed day key for the
  // count.
  UnitFlow flow{*this, *this, [] { return std::string("2026-12-11"); }};

  // Enters production with the K2 model, then gives and asks for the operator, so each case begins
  // with the flow ready for a scan.
  Line() {
    flow.EnterProduction(ParseModelFile(kModels, "models.txt"), "line-3", "Kestrel K2", "");
    flow.OperatorGiven("Ana");
    flow.OperatorAsked();
  }

  // --- what the station does for the flow ---
  StationSnapshot Snapshot() override {
    // Built fresh on every call from the current field and plug state, so a snapshot taken after a
    // change sees that change.
    StationSnapshot s;
    s.settings.mouse = kUnit.substr(0, kUnit.find(' '));
    s.settings.mouse_entry = kUnit;
    s.mouse_listed = true;
    s.serial_field = field;
    if (plugged) s.listed_mice = {s.settings.mouse};
    return s;
  }
  // Each action only records the request. The test itself then reports the start, the end and the
  // keeping back to the flow.
  void StartTest(const TestSessionSettings& settings) override { started = settings; }
  void StopTest() override { stop_asked = true; }
  void EndTestForNoMovement() override { no_movement_asked = true; }
  void EndTestForMouseGone() override { mouse_gone_asked = true; }
  void ArmMovementLimit(std::int32_t seconds) override { limit_armed = seconds; }
  void DisarmMovementLimit() override { limit_armed.reset(); }
  bool LineServerSet() override { return line_server; }
  void AskLine(const std::string& serial) override { asked.push_back(serial); }
  void Keep(const TestSessionResult& result) override { kept.push_back(result); }

  void ClearSerial() override { field.clear(); }
  void ShowReady() override { area.push_back("ready"); }
  // Produces the refusal key followed by its values, each after a space, for example
  // "ScanDuringTest K2-000008".
  void ShowRefusal(const ProductionLine::Refusal& refusal) override {
    std::string text = refusal.key;
    for (const std::string& value : refusal.values) text += " " + value;
    area.push_back(text);
  }
  void ShowTesting(const ProductionUnit& unit, bool line_note) override {
    area.push_back("testing " + unit.serial + (unit.retest ? " retest" : "") +
                   (line_note ? " (line silent)" : ""));
  }
  // An unset retest counts as no retest. A silent line server adds " (line silent)".
  void ShowVerdict(const TestSessionResult& result, bool line_note) override {
    const ProductionFields& unit = result.outcome.production;
    area.push_back(unit.verdict + " " + unit.serial +
                   (unit.retest.value_or(false) ? " retest" : "") +
                   (line_note ? " (line silent)" : ""));
  }
  void ShowDayCount(const DayCount& count) override { day = count; }
  void TellOperator(const std::string& key) override { boxes.push_back(key); }
  void TellOperatorText(const std::string& text) override { boxes.push_back(text); }
  // Evidence failures are not checked by these cases and are dropped.
  void TellEvidence(const std::vector<EvidenceFailure>&) override {}

  // --- what the operator and the unit do ---
  // The scanner types into the field and sends Enter.
  void Scan(const std::string& serial) {
    // Appends rather than replaces, as a scanner does when typing into a field that may still hold
    // text.
    field += serial;
    flow.Scan(field, Snapshot());
  }
  // Sends whatever the field holds. After a verdict the field is empty, so this checks that an
  // empty Enter starts nothing.
  void Enter() { flow.Scan(field, Snapshot()); }
  // The accepted test's capture starts.
  void Starts() {
    // A failed ASSERT leaves only this helper; the case goes on and fails on its later checks.
    ASSERT_TRUE(started.has_value());
    flow.TestStarted();
  }
  // The unit is moved (or not) and its test ends.
  void Ends(Hand hand) {
    // Only a production test carries a unit, and its model is what the test is judged against.
    ASSERT_TRUE(started && started->unit);
    UnitMeasures m;
    m.verdict = Verdict::Scored;
    m.score = hand == Hand::Noisy ? 70 : 92;
    m.report_rate_hz = 125;
    // A Still unit never crosses the threshold, so the armed limit is what ends its test.
    if (hand != Hand::Still) flow.MovementPastThreshold();
    // The operator's F10 stops the capture, and a capture that ends this way is judged ABORTED.
    if (hand == Hand::Stopped) {
      flow.Stop();
      m.capture_end = CaptureEnd::Stopped;
    }
    if (hand == Hand::Still) {
      flow.MovementLimitReached();
      EXPECT_TRUE(no_movement_asked);
      m.capture_end = CaptureEnd::Stopped;
      m.no_movement = true;
    }
    // A failed read of the capture is what makes a pulled unit an ERROR.
    if (hand == Hand::Pulled) m.capture_end = CaptureEnd::ReadFailed;
    TestSessionResult result;
    result.settings.mouse_entry = started->mouse_entry;
    result.outcome.started = {2026, 12, 11, 14, 3, 22};
    result.judgement = JudgeUnit(m, started->unit->model);
    result.outcome.production = ProductionFieldsOf(*started->unit, *result.judgement);
    // Cleared before TestJudged so that any start the flow asks for from now on shows up as
    // started again.
    started.reset();
    flow.TestJudged(result);
  }
  // The keeping thread reports back, with the verdict it kept where keeping
  // changed it.
  void IsKept(std::optional<UnitJudgement> changed = std::nullopt) {
    // Only the last kept result is rewritten. If nothing has been kept yet, because the server has
    // not answered, nothing changes.
    if (changed && !kept.empty()) {
      kept.back().outcome.production.verdict = UnitVerdictName(changed->verdict);
    }
    // The keeping report comes first and the end of the capture after it, as the station's threads
    // report them.
    flow.Kept({std::move(changed), "unit.csv", {}});
    flow.CaptureEnded();
  }
  void UnitTested(const std::string& serial, Hand hand) {
    Scan(serial);
    Starts();
    Ends(hand);
    IsKept();
  }
};

// A compact view of one kept result. The defaulted == compares serial, verdict and retest.
struct Kept {
  std::string serial;
  std::string verdict;
  bool retest = false;
  bool operator==(const Kept&) const = default;
};

// Lets Google Test print a Kept in failure messages.
std::ostream& operator<<(std::ostream& out, const Kept& k) {
  return out << k.serial << " " << k.verdict << (k.retest ? " retest" : "");
}

TEST(UnitFlow, EveryScanTestsExactlyItsUnitOrIsRefusedAloud) {
  struct Case {
    const char* name;
    std::function<void(Line&)> steps;
    std::vector<Kept> kept;
    DayCount day;
    std::string last_said;
  };
  const Case cases[] = {
      {"two units back to back",
       [](Line& l) {
         l.UnitTested("K2-000001", Hand::Good);
         l.UnitTested("K2-000002", Hand::Noisy);
       },
       {{"K2-000001", "PASS"}, {"K2-000002", "FAIL"}},
       {2, 1, 1, 0},
       "FAIL K2-000002"},
      {"a scan after another model was chosen is not joined to the last serial",
       [](Line& l) {
         // Choosing another model in between must leave the field empty, or K2P-000005 would be
         // appended to the last serial.
         l.UnitTested("K2-000004", Hand::Good);
         l.flow.ModelChosen("Kestrel K2 Pro");
         l.UnitTested("K2P-000005", Hand::Good);
       },
       {{"K2-000004", "PASS"}, {"K2P-000005", "PASS"}},
       {2, 2, 0, 0},
       "PASS K2P-000005"},
      {"a scan after Change operator is not joined either",
       [](Line& l) {
         l.UnitTested("K2-000004", Hand::Good);
         l.flow.OperatorGiven("Bea");
         l.flow.OperatorAsked();
         l.UnitTested("K2-000006", Hand::Good);
       },
       {{"K2-000004", "PASS"}, {"K2-000006", "PASS"}},
       {2, 2, 0, 0},
       "PASS K2-000006"},
      {"a scan during a test is refused aloud and leaves the test alone",
       [](Line& l) {
         l.Scan("K2-000007");
         l.Starts();
         // Refused while testing, yet the field is still cleared and the running test carries on
         // to its own verdict.
         l.Scan("K2-000008");
         EXPECT_EQ(l.area.back(), "ScanDuringTest K2-000008");
         EXPECT_EQ(l.field, "");
         l.Ends(Hand::Good);
         l.IsKept();
       },
       {{"K2-000007", "PASS"}},
       {1, 1, 0, 0},
       "PASS K2-000007"},
      {"a second Enter after the verdict starts no retest",
       [](Line& l) {
         l.UnitTested("K2-000009", Hand::Good);
         l.Enter();
         l.Enter();
         EXPECT_FALSE(l.started.has_value());
       },
       {{"K2-000009", "PASS"}},
       {1, 1, 0, 0},
       "PASS K2-000009"},
      {"F10 ends the unit's test as ABORTED, no test of it",
       [](Line& l) {
         l.Scan("K2-000010");
         l.Starts();
         // Aborted units add nothing to the day's count, which stays at zero.
         l.Ends(Hand::Stopped);
         l.IsKept();
       },
       {{"K2-000010", "ABORTED"}},
       {0, 0, 0, 0},
       "ABORTED K2-000010"},
      {"no movement within the model's limit: ABORTED, and the next test of it is no retest",
       [](Line& l) {
         l.Scan("K2-000011");
         l.Starts();
         // Ten seconds comes from the K2 model's start-within=10s.
         EXPECT_EQ(l.limit_armed, 10);
         l.Ends(Hand::Still);
         l.IsKept();
         // The aborted test did not count as tested, so the same serial comes back as a first test
         // rather than a retest.
         l.UnitTested("K2-000011", Hand::Good);
       },
       {{"K2-000011", "ABORTED"}, {"K2-000011", "PASS"}},
       {1, 1, 0, 0},
       "PASS K2-000011"},
      {"the mouse pulled out mid-test: ERROR",
       [](Line& l) {
         l.Scan("K2-000012");
         l.Starts();
         l.Ends(Hand::Pulled);
         l.IsKept();
       },
       {{"K2-000012", "ERROR"}},
       {0, 0, 0, 0},
       "ERROR K2-000012"},
      {"udev says the mouse went away: its test ends, an ERROR",
       [](Line& l) {
         l.Scan("K2-000023");
         l.Starts();
         l.flow.MovementPastThreshold();
         // The list is rebuilt without the unplugged mouse, and the flow is expected to end the
         // test through EndTestForMouseGone.
         l.flow.MiceChanging();
         l.plugged = false;
         l.flow.ListRebuilt(l.Snapshot());
         EXPECT_TRUE(l.mouse_gone_asked);
         l.Ends(Hand::Pulled);
         l.IsKept();
       },
       {{"K2-000023", "ERROR"}},
       {0, 0, 0, 0},
       "ERROR K2-000023"},
      {"a recording that cannot be written makes the unit an ERROR",
       [](Line& l) {
         l.Scan("K2-000013");
         l.Starts();
         l.Ends(Hand::Good);
         // Keeping failed to save the recording, so the verdict the judge gave is replaced by
         // ERROR.
         l.IsKept(RecordingNotSaved("/data/tests: No space left on device"));
       },
       {{"K2-000013", "ERROR"}},
       {0, 0, 0, 0},
       "ERROR K2-000013"},
      {"a retest of a unit tested here",
       [](Line& l) {
         l.UnitTested("K2-000014", Hand::Noisy);
         // A second test of a serial already tested here is a retest, so the day reads 2 tested, 1
         // passed, 1 failed, 1 retest.
         l.UnitTested("K2-000014", Hand::Good);
       },
       {{"K2-000014", "FAIL"}, {"K2-000014", "PASS", true}},
       {2, 1, 1, 1},
       "PASS K2-000014 retest"},
      {"a retest known only to the line's server",
       [](Line& l) {
         l.line_server = true;
         l.Scan("K2-000015");
         EXPECT_EQ(l.asked, std::vector<std::string>{"K2-000015"});
         l.Starts();
         // The server knows the serial even though this station has never tested it, so the result
         // is kept as a retest.
         l.flow.LineAnswered("K2-000015", LineAnswer::Tested);
         l.Ends(Hand::Good);
         l.IsKept();
       },
       {{"K2-000015", "PASS", true}},
       {1, 1, 0, 1},
       "PASS K2-000015 retest"},
      {"the test ends before the server answers: kept once it does",
       [](Line& l) {
         l.line_server = true;
         l.Scan("K2-000016");
         l.Starts();
         l.Ends(Hand::Good);
         // The judged result waits for the server's answer and is handed to Keep only once it
         // arrives.
         EXPECT_TRUE(l.kept.empty());
         l.flow.LineAnswered("K2-000016", LineAnswer::Tested);
         l.IsKept();
       },
       {{"K2-000016", "PASS", true}},
       {1, 1, 0, 1},
       "PASS K2-000016 retest"},
      {"a server that does not answer leaves it to this station, said in the area",
       [](Line& l) {
         l.UnitTested("K2-000017", Hand::Good);
         l.line_server = true;
         l.Scan("K2-000017");
         l.Starts();
         // With no answer, the flow falls back on this station's own record, which has K2-000017
         // already, and notes the silent line.
         l.flow.LineAnswered("K2-000017", LineAnswer::NoAnswer);
         EXPECT_EQ(l.area.back(), "testing K2-000017 retest (line silent)");
         l.Ends(Hand::Good);
         l.IsKept();
       },
       {{"K2-000017", "PASS"}, {"K2-000017", "PASS", true}},
       {2, 2, 0, 1},
       "PASS K2-000017 retest (line silent)"},
      {"a scan while the device list is rebuilt starts once it is, with that serial",
       [](Line& l) {
         // While the device list is rebuilt, a scan is held and the area says ScanWaitingForList.
         l.flow.MiceChanging();
         l.Scan("K2-000018");
         EXPECT_FALSE(l.started.has_value());
         EXPECT_EQ(l.area.back(), "ScanWaitingForList");
         l.flow.ListRebuilt(l.Snapshot());
         ASSERT_TRUE(l.started.has_value());
         EXPECT_EQ(l.started->unit->serial, "K2-000018");
         l.Starts();
         l.Ends(Hand::Good);
         l.IsKept();
       },
       {{"K2-000018", "PASS"}},
       {1, 1, 0, 0},
       "PASS K2-000018"},
      {"a scan while the last unit is being kept waits for it, then starts",
       [](Line& l) {
         l.Scan("K2-000019");
         l.Starts();
         l.Ends(Hand::Good);
         // The previous unit is still being kept, so this scan waits, and its test starts only
         // once Kept arrives.
         l.Scan("K2-000020");
         EXPECT_FALSE(l.started.has_value());
         l.IsKept();
         ASSERT_TRUE(l.started.has_value());
         EXPECT_EQ(l.started->unit->serial, "K2-000020");
         l.Starts();
         l.Ends(Hand::Good);
         l.IsKept();
       },
       {{"K2-000019", "PASS"}, {"K2-000020", "PASS"}},
       {2, 2, 0, 0},
       "PASS K2-000020"},
      {"a refused scan says why and is gone from the field",
       [](Line& l) {
         // The literal is split so that the hex escape stays a single byte and does not take in
         // the digits that follow.
         l.Scan(
             "K2-\x02"
             "000021");
         EXPECT_EQ(l.field, "");
         l.UnitTested("K2-000022", Hand::Good);
       },
       {{"K2-000022", "PASS"}},
       {1, 1, 0, 0},
       "PASS K2-000022"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Line for each case, so no state carries over from one case to the next.
    Line line;
    c.steps(line);
    std::vector<Kept> kept;
    for (const TestSessionResult& r : line.kept) {
      const ProductionFields& unit = r.outcome.production;
      kept.push_back({unit.serial, unit.verdict, unit.retest.value_or(false)});
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(line.day, c.day);
    // Asserted first, so back() is never called on an empty area.
    ASSERT_FALSE(line.area.empty());
    EXPECT_EQ(line.area.back(), c.last_said);
    EXPECT_TRUE(line.boxes.empty());
    // Waiting for the next scan: the field is empty.
    EXPECT_EQ(line.field, "");
  }
}

// The normal test runs through the same flow, as it always did: F9 starts
// it when the list names a mouse and says MsgValidDev otherwise; F10 ends
// it with what it has; a Continue run starts the next once the capture let
// go of the device, and an operator who started one meanwhile is not
// overruled.
TEST(UnitFlow, TheNormalTestRunsThroughTheSameFlow) {
  struct NormalLine : Line {
    // Runs after Line's constructor has entered production, so the flow starts this test in normal
    // mode.
    NormalLine() { flow.LeaveProduction(); }
  };
  NormalLine l;
  StationSnapshot none = l.Snapshot();
  none.mouse_listed = false;
  // Without a listed mouse the normal start is refused in a box, not in the area.
  l.flow.Record(none);
  EXPECT_EQ(l.boxes, std::vector<std::string>{"MsgValidDev"});
  EXPECT_EQ(l.flow.state(), UnitFlow::State::Idle);

  l.flow.Record(l.Snapshot());
  ASSERT_TRUE(l.started.has_value());
  EXPECT_FALSE(l.started->unit.has_value());
  EXPECT_TRUE(l.flow.Busy());
  l.flow.TestStarted();
  // Normal tests have no model and so no movement limit.
  EXPECT_FALSE(l.limit_armed.has_value());
  l.flow.Stop();
  EXPECT_TRUE(l.stop_asked);

  TestSessionResult result;
  result.analysis = AnalysisResult{};
  result.analysis->score = ScoreResult{};
  // A Continue run: the flow keeps this result, waits in Chaining and does not start the next test
  // until the capture has let go of the device.
  result.analysis->score->start_next_test = true;
  // Cleared so that the next check sees only the Continue run's own start.
  l.started.reset();
  l.flow.TestJudged(result);
  EXPECT_EQ(l.kept.size(), 1u);
  EXPECT_EQ(l.flow.state(), UnitFlow::State::Chaining);
  EXPECT_FALSE(l.flow.Busy());
  l.flow.CaptureEnded();
  EXPECT_TRUE(l.started.has_value());  // the Continue run's next test
  EXPECT_EQ(l.flow.state(), UnitFlow::State::Starting);

  // A test that cannot start says why in a box and leaves the station idle.
  l.flow.TestNotStarted("The capture device cannot be opened.");
  EXPECT_EQ(l.boxes.back(), "The capture device cannot be opened.");
  EXPECT_EQ(l.flow.state(), UnitFlow::State::Idle);
}

// Where the flow stands, as production mode's operator meets it.
TEST(UnitFlow, StatesFromTheOperatorToTheVerdict) {
  Line l;
  l.flow.LeaveProduction();
  // Re-entering with an empty model name drops the operator given in Line's constructor, so the
  // flow waits for an operator and then a model.
  l.flow.EnterProduction(ParseModelFile(kModels, "models.txt"), "line-3", "", "");
  EXPECT_EQ(l.flow.state(), UnitFlow::State::WaitingForOperator);
  l.Scan("K2-000030");
  EXPECT_EQ(l.area.back(), "ScanNoOperator");
  l.flow.OperatorGiven("Ana");
  EXPECT_EQ(l.flow.state(), UnitFlow::State::WaitingForModel);
  l.Scan("K2-000030");
  EXPECT_EQ(l.area.back(), "ScanNoModel");
  l.flow.ModelChosen("Kestrel K2");
  EXPECT_EQ(l.flow.state(), UnitFlow::State::WaitingForScan);
  l.Scan("K2-000030");
  EXPECT_EQ(l.flow.state(), UnitFlow::State::Starting);
  l.Starts();
  EXPECT_EQ(l.flow.state(), UnitFlow::State::Testing);
  l.Ends(Hand::Good);
  EXPECT_EQ(l.flow.state(), UnitFlow::State::Keeping);
  l.IsKept();
  EXPECT_EQ(l.flow.state(), UnitFlow::State::VerdictShown);
  // A unit whose test could not start is said in the area, not in a box.
  l.Scan("K2-000031");
  l.flow.TestNotStarted("The capture device cannot be opened.");
  EXPECT_EQ(l.area.back(), "ScanNotStarted The capture device cannot be opened.");
  EXPECT_TRUE(l.boxes.empty());
  EXPECT_EQ(l.flow.state(), UnitFlow::State::WaitingForScan);
}

}  // namespace
}  // namespace mqt
