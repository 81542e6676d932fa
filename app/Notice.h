// A short message in the window about something the user did or should know: a saved
// or failed screenshot, a city that loaded with problems. It shows for a few seconds of
// the toolkit's clock, or until the next key or click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Notice {
  public:
    static constexpr int32_t shownMs = 6000;

    // Replaces what is shown. untilInput keeps it until dismiss instead of for shownMs.
    void show(std::vector<std::string> lines, int32_t nowMs, bool untilInput = false);
    // A key or a click: a notice kept until input goes.
    void dismiss();
    bool visible(int32_t nowMs) const;
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
    int32_t shownAtMs_ = 0;
    bool untilInput_ = false;
};
