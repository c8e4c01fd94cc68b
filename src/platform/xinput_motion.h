#pragma once

#include <memory>

#include "platform/mouse_hook.h"

namespace mqt {

// Watches XInput2 raw motion of the master pointers on the root window,
// through the application's own X connection: every physical and injected
// motion once, wherever the pointer is on an X server, and on Xwayland only
// while it is over one of Xwayland's windows. Each event is one move, timed
// when it is handled. Null without an X11 display or XInput 2.
std::unique_ptr<MotionWatch> WatchXInputRawMotion(MoveHandler on_move);

}  // namespace mqt
