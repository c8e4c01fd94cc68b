/*
 * Sets up the zoom hint on its base: a non-modal, always-on-top window with the picture over its
 * top 230 pixels.
 */
#include "shell/zoom_hint.h"

namespace mqt {

TEnlargeForm::TEnlargeForm(const FormContext& context, Settings& settings, Prompter& prompter,
                           QWidget* parent)
    : SwitchOffDialog(context, settings, prompter, "NoHint", QSize(553, 271), 230,
                      QStringLiteral("Enlarge.bmp"), Qt::WindowStaysOnTopHint, parent) {
  setObjectName("EnlargeForm");
  setModal(false);

  cb_NoHint = AddSwitchOffBox("cb_NoHint", context.Text("MsgNoHint"), QRect(104, 237, 177, 17));
  AddOkButton(context.Text("MsgClose"), QRect(328, 236, 75, 25));

  // Centred across the screen only; the caller places it vertically.
  move(CentredOffset(context.Screen().width(), width()), y());
}

bool TEnlargeForm::ShowUnlessSwitchedOff(int image_screen_top, int image_height) {
  if (SwitchedOff()) return false;
  show();
  // The window is shown first so that the frame height is the real one. For example, top 100,
  // height 400 and frame 300 give 100 + 400 − 300 − 3 = 197.
  move(x(), image_screen_top + image_height - frameGeometry().height() - 3);
  return true;
}

}  // namespace mqt
