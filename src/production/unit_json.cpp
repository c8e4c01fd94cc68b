/*
 * Writes one unit's judgement as a JSON object. It holds the model and its limits version, the
 * verdict and failed limits in words, the measured rate and lost reports, and the values recorded
 * for the unit. The object is indented for a place one level inside an enclosing JSON text and has
 * no trailing newline.
 */
#include "production/unit_json.h"

#include "analysis/analysis_json.h"
#include "base/real_text.h"

namespace mqt {
namespace {

// An empty recorded field becomes JSON null rather than an empty string.
std::string TextOrNull(const std::string& text) { return text.empty() ? "null" : JsonString(text); }

}  // namespace

std::string UnitJudgementJson(const ModelLimits& model, const UnitMeasures& measures,
                              const UnitJudgement& judgement, const ProductionFields& recorded) {
  std::string failed = "[";
  // Items are joined with ", ", so no separator follows the last one.
  for (std::size_t k = 0; k < judgement.failed.size(); ++k) {
    if (k > 0) failed += ", ";
    failed += JsonString(FailedLimitWords(judgement.failed[k]));
  }
  failed += "]";
  // null when no report rate was measured.
  const std::string rate = measures.report_rate_hz ? NumberText(*measures.report_rate_hz) : "null";
  return "{\n"
         "    \"model\": " +
         JsonString(model.name) +
         ",\n"
         "    \"limits_version\": " +
         JsonString(LimitsVersion(model)) +
         ",\n"
         "    \"verdict\": " +
         JsonString(UnitVerdictName(judgement.verdict)) +
         ",\n"
         "    \"failed_limits\": " +
         failed +
         ",\n"
         "    \"report_rate_hz\": " +
         rate +
         ",\n"
         "    \"lost_reports\": " +
         DecimalText(measures.lost_reports) +
         ",\n"
         "    \"recorded_serial\": " +
         TextOrNull(recorded.serial) +
         ",\n"
         "    \"recorded_model\": " +
         TextOrNull(recorded.model) +
         ",\n"
         "    \"recorded_limits_version\": " +
         TextOrNull(recorded.limits_version) +
         ",\n"
         "    \"recorded_verdict\": " +
         TextOrNull(recorded.verdict) +
         "\n"
         "  }";
}

}  // namespace mqt
