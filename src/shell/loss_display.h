#pragma once

#include "capture/capture_loop.h"

#include <string>
#include <vector>

class QPlainTextEdit;

namespace mqt {

struct StationContext;

// Tells the operator what a finished capture lost on the way: a line at the
// end of `console_page` (an expert console memo; may be null) and a message
// box naming the count and its likely causes, in the active language; with
// `instead_of_box` the message goes there instead (production mode's verdict
// area). Nothing at all when nothing was lost.
void ShowCaptureLosses(StationContext& context, const CaptureLosses& losses,
                       QPlainTextEdit* console_page,
                       std::vector<std::string>* instead_of_box = nullptr);

}  // namespace mqt
