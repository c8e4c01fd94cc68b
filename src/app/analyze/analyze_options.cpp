/*
 * Holds the command-line side of mouse-quality-analyze. ParseAnalyzeOptions turns the argument
 * list into AnalyzeOptions or a UsageError. AnalyzeOverrides turns the options given into recorded
 * settings that override a recording's comment lines, and AnalyzeDefaults supplies what counts
 * where neither says. SlotLengthOf is shared by parsing and overriding, so an interval text yields
 * the same slot length in both.
 */
#include "app/analyze/analyze_options.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "base/printable_text.h"
#include "base/whole_number.h"
#include "capture/record_placement.h"

namespace mqt {

// Printed unchanged for --help or -h; the defaults it lists are the ones AnalyzeDefaults sets.
const char* const kAnalyzeUsage =
    "usage: mouse-quality-analyze [options] RECORDING\n"
    "Places a recording on a fresh sample timeline as a test would, analyses\n"
    "it and prints one JSON object. RECORDING is the station's own CSV, an\n"
    "evemu-record file or a libinput record file, known by its content; the\n"
    "frames of the latter two become reports as the station's capture makes\n"
    "them from a live event node. A test the station saved carries\n"
    "its settings in comment lines (\"# slot-length: 8\" ...); each option given\n"
    "overrides its line, and without either the default below counts. The\n"
    "reports of a mouse faster than 1000 Hz are combined per millisecond first,\n"
    "as the station combines them; the JSON then says so\n"
    "(reports_combined_per_ms, measured_report_rate_hz).\n"
    "  --mode TEXT            operator mode (default empty; \"Expert\" runs algorithms A-D)\n"
    "  --screen-width N       screen width in pixels (default 1024)\n"
    "  --interval TEXT        the \"Interval (ms)\" field (default 8)\n"
    "  --last-position N      last timeline position (default 964)\n"
    "  --peak-threshold N     peak threshold (default 10)\n"
    "  --language NAME        active language (default English)\n"
    "  --slot-carry 0|1       the slot carry the test started with (default 0)\n"
    "  --model NAME           also judge the unit by this model's limits, as production\n"
    "                         mode does: a \"production\" member ends the JSON (PASS or\n"
    "                         FAIL, every failed limit, the limits version, and what the\n"
    "                         recording says it was judged as)\n"
    "  --models FILE          the model file (default: the station's, models.txt in\n"
    "                         $XDG_CONFIG_HOME/mouse-quality-test/)\n"
    "  --                     ends the options: the next word is the recording\n"
    "Exit codes: 0 analysed (whatever the verdict), 2 bad input or options.\n";

TestSettings AnalyzeDefaults() {
  TestSettings defaults;
  defaults.operator_mode = "";
  defaults.screen_width = 1024;
  defaults.interval_text = "8";
  // Must agree with interval_text: SlotLengthOf("8") is 8.
  defaults.slot_length = 8;
  defaults.last_position = 964;
  defaults.peak_threshold = 10;
  defaults.language = "English";
  defaults.slot_carry = 0;
  return defaults;
}

RecordedSettings AnalyzeOverrides(const AnalyzeOptions& options) {
  RecordedSettings given;
  given.operator_mode = options.operator_mode;
  given.screen_width = options.screen_width;
  // Without --interval both fields stay unset, so the recording's lines, or the defaults, decide
  // both together.
  if (options.interval_text) {
    // The one field sets both, as on the station.
    given.interval_text = options.interval_text;
    given.slot_length = SlotLengthOf(*options.interval_text);
  }
  given.last_position = options.last_position;
  given.peak_threshold = options.peak_threshold;
  given.language = options.language;
  given.slot_carry = options.slot_carry;
  return given;
}

std::int32_t SlotLengthOf(const std::string& interval_text) {
  // The window reads its field this way; CheckPlacementSettings refuses 0.
  return WholeNumber(interval_text).value_or(0);
}

// The arguments exclude the program name. Any word not starting with "--" is the recording path,
// so a single-dash word other than -h is taken as the recording.
std::variant<AnalyzeOptions, UsageError> ParseAnalyzeOptions(const std::vector<std::string>& args) {
  AnalyzeOptions o;
  bool have_path = false;
  bool options_ended = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // Help returns at once, before later arguments are checked, so "--help --bogus" still prints
    // the usage; after "--" the word is a path instead.
    if (!options_ended && (arg == "--help" || arg == "-h")) {
      o.help = true;
      return o;
    }
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    // rfind from position 0 tests only for the "--" prefix.
    if (options_ended || arg.rfind("--", 0) != 0) {
      // A second path, even one after "--", is refused rather than replacing the first.
      if (have_path) return UsageError{"more than one recording given: " + PrintableText(arg)};
      o.recording_path = arg;
      have_path = true;
      continue;
    }
    std::string name = arg;
    std::string value;
    const std::size_t equals = arg.find('=');
    // Split at the first "=", so "--mode=a=b" gives the value "a=b"; "--=x" gives the name "--",
    // later refused as unknown.
    if (equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    } else {
      if (k + 1 >= args.size()) return UsageError{PrintableText(name) + " needs a value"};
      // The next argument is the value whatever it looks like, so "--mode --help" sets the mode to
      // "--help".
      value = args[++k];
    }

    // Every number option reads as the station's fields read theirs (a plus
    // sign included), as --interval does.
    auto integer = [&](std::optional<std::int32_t>& out,
                       std::int32_t minimum) -> std::optional<UsageError> {
      // A failed read and a number below minimum get the same message.
      const std::optional<std::int32_t> number = WholeNumber(value);
      if (!number || *number < minimum) {
        return UsageError{PrintableText(name) + " needs a whole number of at least " +
                          std::to_string(minimum) + ", not \"" + PrintableText(value) + "\""};
      }
      out = *number;
      return std::nullopt;
    };
    std::optional<UsageError> error;
    // A repeated option is not refused: its last value replaces the earlier one.
    if (name == "--mode") {
      o.operator_mode = value;
    } else if (name == "--screen-width") {
      error = integer(o.screen_width, 1);
    } else if (name == "--interval") {
      o.interval_text = value;
      // Checked now so that a bad interval fails while parsing, with placement's own refusal text;
      // the text itself is stored unchanged.
      PlacementSettings settings;
      settings.slot_length = SlotLengthOf(value);
      if (std::string refusal = CheckPlacementSettings(settings); !refusal.empty()) {
        return UsageError{"--interval \"" + PrintableText(value) + "\": " + refusal};
      }
    } else if (name == "--last-position") {
      error = integer(o.last_position, 1);
    } else if (name == "--peak-threshold") {
      // Any 32-bit value passes, so the threshold may be zero or negative.
      error = integer(o.peak_threshold, std::numeric_limits<std::int32_t>::min());
    } else if (name == "--language") {
      o.language = value;
    } else if (name == "--model") {
      o.model = value;
    } else if (name == "--models") {
      o.models_path = value;
    } else if (name == "--slot-carry") {
      // Only the exact texts "0" and "1", unlike the number options, so "+1" or "01" is refused.
      if (value != "0" && value != "1") {
        return UsageError{"--slot-carry needs 0 or 1, not \"" + PrintableText(value) + "\""};
      }
      o.slot_carry = value == "1" ? 1 : 0;
    } else {
      return UsageError{"unknown option " + PrintableText(name)};
    }
    if (error) return *error;
  }
  // Reached only without help, so --help alone needs no recording.
  if (!have_path) return UsageError{"no recording given"};
  // Checked after the loop, so the order of --models and --model does not matter.
  if (o.models_path && !o.model) return UsageError{"--models needs --model"};
  return o;
}

}  // namespace mqt
