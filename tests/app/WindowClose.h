// Asks a window to close the way a window manager does when its close button is pressed:
// a WM_DELETE_WINDOW message. Kept apart because Xlib's macros clash with the test
// framework's names.
#pragma once

#include <string>

// display: ":N"; false when the display cannot be reached or the message not sent.
bool askWindowToClose(const std::string& display, unsigned long window);
