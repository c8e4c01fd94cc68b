#pragma once

#include "shell/switch_off_dialog.h"

namespace mqt {

// The zoom hint, shown without blocking whenever the zoom-in tool is chosen,
// until the operator switches it off for good ("NoHint").
class TEnlargeForm : public SwitchOffDialog {
  Q_OBJECT
 public:
  // Throws PictureFileError when the language's hint picture is missing.
  TEnlargeForm(const FormContext& context, Settings& settings, Prompter& prompter,
               QWidget* parent = nullptr);

  QCheckBox* cb_NoHint = nullptr;

  // Unless "NoHint" is "1": shows the hint without blocking, its bottom edge
  // 3 pixels above the bottom of the plot image (top and height in screen
  // pixels); true when shown. The left edge stays where creation put it.
  bool ShowUnlessSwitchedOff(int image_screen_top, int image_height);
};

}  // namespace mqt
