// Standard input read without waiting, between frames: whatever has been typed so far,
// and whether the input has ended. The window's loop asks it while it also takes the
// window's answers, so that whichever comes first wins.
#pragma once

#include <string>

class ConsoleInput {
  public:
    explicit ConsoleInput(int fd = 0);

    // What can be read now without blocking; "" when nothing has come.
    std::string poll();
    // The input has ended (or cannot be read); poll then gives nothing more.
    bool ended() const { return ended_; }

  private:
    int fd_;
    bool ended_ = false;
};
