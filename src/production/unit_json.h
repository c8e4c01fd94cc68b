#pragma once

#include <string>

#include "evidence/evidence_format.h"
#include "production/model_limits.h"
#include "production/unit_judgement.h"

namespace mqt {

// A unit judged again, as mouse-quality-analyze prints it: the model, its
// limits version, PASS or FAIL, the failed limits in words, the measures
// judged, and what the recording says it was judged as when it was tested
// (null where it says nothing), so a changed limit shows.
std::string UnitJudgementJson(const ModelLimits& model, const UnitMeasures& measures,
                              const UnitJudgement& judgement, const ProductionFields& recorded);

}  // namespace mqt
