// What a window manager sends when the user clicks a window's close button (WM_DELETE_WINDOW),
// for end-to-end tests on a display without a window manager. Kept apart because Xlib's macros
// clash with GoogleTest's names.
#pragma once

#include <string>

namespace quorvel::testing {

// `window` is the X window id as xwininfo prints it ("0x1a00003"); false when the display
// could not be opened.
bool ask_window_to_close(const std::string& window);

}  // namespace quorvel::testing
