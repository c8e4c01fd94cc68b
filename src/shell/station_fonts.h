#pragma once

namespace mqt {

// The forms ask for the fonts they were designed with, by those names ("MS
// Sans Serif" 8 points, "Courier New"); this puts the installed fonts of the
// same measure in their place (fonts-liberation) and makes the design font
// the default of every window, so a text measures the same on any desktop.
// Call once, after the application object exists.
void UseStationFonts();

}  // namespace mqt
