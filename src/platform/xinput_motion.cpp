/*
 * Reports raw pointer motion through Qt's own xcb connection. WatchXInputRawMotion checks for an
 * X11 application, the XInput extension and version 2, then builds an XInputMotionWatch on the
 * first screen's root window. The watch selects raw-motion events when it is built and listens as
 * a Qt native event filter. It calls the handler with a PerformanceCounter time for each matching
 * event, and unhooks and deselects itself when destroyed.
 */
#include "platform/xinput_motion.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

#include "platform/performance_counter.h"

namespace mqt {
namespace {

class XInputMotionWatch final : public MotionWatch, public QAbstractNativeEventFilter {
 public:
  XInputMotionWatch(xcb_connection_t* connection, xcb_window_t root, std::uint8_t opcode,
                    MoveHandler on_move)
      : connection_(connection), root_(root), opcode_(opcode), on_move_(std::move(on_move)) {
    Select(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~XInputMotionWatch() override {
    // Without a running application there is no filter to remove, and the selection is left as it
    // is too.
    if (QCoreApplication* app = QCoreApplication::instance()) {
      app->removeNativeEventFilter(this);
      Select(0);
    }
  }
  XInputMotionWatch(const XInputMotionWatch&) = delete;
  XInputMotionWatch& operator=(const XInputMotionWatch&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit of response_type marks an event sent by another client; masking it lets such
    // events count as well.
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    // Only the XInput extension's generic events count; the opcode is the one the server assigned
    // to the extension.
    if (generic->extension == opcode_ && generic->event_type == XCB_INPUT_RAW_MOTION)
      on_move_(PerformanceCounter::Now());
    // The event goes on to the application either way.
    return false;
  }

 private:
  void Select(std::uint32_t mask) {
    struct {
      xcb_input_event_mask_t head;
      std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
    xcb_input_xi_select_events(connection_, root_, 1, &selection.head);
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  std::uint8_t opcode_;
  MoveHandler on_move_;
};

}  // namespace

std::unique_ptr<MotionWatch> WatchXInputRawMotion(MoveHandler on_move) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  xcb_connection_t* connection = x11->connection();
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
  if (extension == nullptr || !extension->present) return nullptr;
  // The connection is Qt's, which has asked for XInput 2.2 or later already;
  // the server refuses a lower version on it afterwards.
  xcb_input_xi_query_version_reply_t* version = xcb_input_xi_query_version_reply(
      connection, xcb_input_xi_query_version(connection, 2, 4), nullptr);
  const bool xi2 = version != nullptr && version->major_version >= 2;
  // xcb allocates the reply with malloc, so it is released with free whether or not one came back.
  std::free(version);
  if (!xi2) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
  if (screen.rem == 0) return nullptr;
  return std::make_unique<XInputMotionWatch>(connection, screen.data->root, extension->major_opcode,
                                             std::move(on_move));
}

}  // namespace mqt
