/*
 * Measures the formatted text, writes it into a string of that size, and passes it to report.
 */
#include "city/Reporter.h"

#include <cstdarg>
#include <cstdio>

void Reporter::reportf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(&message[0], message.size() + 1, format, again);
    va_end(again);
    report(message);
}
