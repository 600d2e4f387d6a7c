/*
 * Sends one X11 window the WM_DELETE_WINDOW message, over a display connection opened just for
 * that call.
 */
#include "e2e/window_manager_close.h"

#include <X11/Xlib.h>

namespace quorvel::testing {

bool ask_window_to_close(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  // Base 16 accepts the 0x prefix: "0x1a00003" becomes 27262979.
  event.xclient.window = std::stoul(window, nullptr, 16);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  // XSendEvent only queues the event; closing the display flushes it out.
  XCloseDisplay(display);
  return true;
}

}  // namespace quorvel::testing
