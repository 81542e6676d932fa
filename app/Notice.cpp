/*
 * Keeps one message at a time and judges by the caller's clock whether it still shows.
 */
#include "app/Notice.h"

#include <utility>

void Notice::show(std::vector<std::string> lines, int32_t nowMs, bool untilInput) {
    lines_ = std::move(lines);
    shownAtMs_ = nowMs;
    untilInput_ = untilInput;
}

void Notice::dismiss() {
    if (untilInput_)
        lines_.clear();
}

bool Notice::visible(int32_t nowMs) const {
    if (lines_.empty())
        return false;
    // A timed notice shown at 1000 is visible up to 6999 and gone at 7000.
    return untilInput_ || nowMs - shownAtMs_ < shownMs;
}
