// A private virtual X server (Xvfb, 1280 x 1024 x 24) for one program run. The server
// chooses a free display number itself (-displayfd), so runs in parallel never share a
// display or the focus. No window manager runs: a window sits exactly where the program
// puts it, and key events go to the window that has been given the focus.
#pragma once

#include <string>
#include <sys/types.h>

class VirtualDisplay {
  public:
    VirtualDisplay() = default;
    // Ends the server, if one was started.
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts the server and waits until it accepts clients; what it writes on standard
    // error goes to logPath. False, with the reason in *error, when it does not come up.
    bool start(const std::string& logPath, std::string* error);
    // ":N", empty before start() succeeded.
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};
