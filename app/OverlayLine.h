// One line of overlay text at its place, and the one formatter that makes the overlay's
// lines from printf-style formats, as long as their text is.
#pragma once

#include <string>

// (x, y) is the first character's baseline in window pixels, origin bottom left.
struct OverlayLine {
    int x;
    int y;
    std::string text;

    static OverlayLine format(int x, int y, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
};
