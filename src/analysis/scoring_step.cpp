/*
 * Turns a finished test's deviation sum into the shown result. RunScoringStep halves the sum and
 * adds 0.5 for the D value, then maps its truncation to a score. It looks up the grade row for
 * that score and fills the captions and the caption position. In Expert mode only, it also fills
 * the summary line built from the four algorithms' D labels.
 */
#include "analysis/scoring_step.h"

#include <cmath>

#include "analysis/grade_table.h"
#include "analysis/score_mapping.h"
#include "base/real_text.h"
#include "display/zoomed_wave.h"

namespace mqt {
namespace {

constexpr std::int32_t kLowestShownScore = 60;

// Characters from the 1-based position `first`, at most `count`; a shorter
// text yields what it has.
std::string Cut(const std::string& text, std::size_t first, std::size_t count) {
  // Guards substr, which throws for a start past the end; e.g. Cut("ab", 3, 4) returns empty here.
  if (text.size() < first) return {};
  return text.substr(first - 1, count);
}

}  // namespace

std::string PaintedDifferenceNumber(float difference_value) {
  // Truncated toward zero, not rounded: 12.349 becomes 1234 hundredths.
  const double hundredths = std::trunc(static_cast<double>(difference_value) * 100.0);
  return RealText(hundredths * 0.01);
}

std::string SummaryLine(float difference_value,
                        const std::array<std::string, 4>& algorithm_d_labels) {
  std::string line = Cut(RealText(difference_value), 1, 4);
  for (const std::string& label : algorithm_d_labels) {
    line += '\t';
    // Characters 6 to 9 of each label: after DLabel's five-character " D = " this is the first
    // four characters of the number, and a bare "D=" gives nothing.
    line += Cut(label, 6, 4);
  }
  return line;
}

ScoreResult RunScoringStep(float deviation_sum, const ScoringInputs& inputs) {
  ScoreResult r;
  // Example: a sum of 20.0 gives a D value of 10.5.
  r.d_value = static_cast<double>(deviation_sum) * 0.5 + 0.5;
  r.x = TruncateDValue(r.d_value);
  r.score = ScoreMapping(r.x);
  r.difference_value = static_cast<float>(r.d_value);

  // Scores below 60 show as "000", but the grade row below still comes from the real score.
  r.score_caption = r.score >= kLowestShownScore ? DecimalText(r.score) : "000";
  const GradeRow& row = GradeRowFor(r.score);
  r.advice_key = row.advice_key;
  r.grade = row.grade_letters;
  r.advice_font_size = AdviceFontSize(row, inputs.active_language);

  r.difference_caption = PaintedDifferenceNumber(r.difference_value);
  // The same place the zoomed view repaints the caption.
  const PanelPosition caption = DifferenceCaptionPosition(inputs.screen_width);
  r.caption_x = caption.left;
  r.caption_y = caption.top;

  if (inputs.operator_mode == "Expert") {
    r.summary_line = SummaryLine(r.difference_value, inputs.algorithm_d_labels);
    // Only Expert mode can start the next test on its own; otherwise start_next_test keeps its
    // default.
    r.start_next_test = inputs.continue_ticked;
  }
  return r;
}

}  // namespace mqt
