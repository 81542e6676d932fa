#include "tools/common/ProgressLine.h"

#include <cstdio>
#include <unistd.h>

ProgressLine::ProgressLine() : shown_(isatty(STDERR_FILENO) != 0) {}

void ProgressLine::show(const std::string& text) {
    if (!shown_)
        return;
    // A shorter line must not leave the end of a longer one behind it.
    const int pad = width_ > text.size() ? static_cast<int>(width_ - text.size()) : 0;
    std::fprintf(stderr, "\r%s%*s", text.c_str(), pad, "");
    if (pad > 0)
        std::fprintf(stderr, "\r%s", text.c_str());
    std::fflush(stderr);
    width_ = text.size();
}

void ProgressLine::clear() {
    if (width_ == 0)
        return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(width_), "");
    std::fflush(stderr);
    width_ = 0;
}
