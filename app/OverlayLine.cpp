/*
 * Measures the formatted text, then writes it into a string of that size.
 */
#include "app/OverlayLine.h"

#include <cstdarg>
#include <cstdio>

OverlayLine OverlayLine::format(int x, int y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring call uses up args, so the writing call needs its own copy.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    OverlayLine line{x, y, std::string()};
    if (length > 0) {
        // Room for the terminating null, cut off again below: "abc" takes 4, then 3.
        line.text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&line.text[0], line.text.size(), format, again);
        line.text.resize(static_cast<size_t>(length));
    }
    va_end(again);
    return line;
}
