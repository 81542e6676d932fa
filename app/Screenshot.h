// The screenshot key's picture: the frame being drawn, overlay included, saved as PNG
// under screenshots/ in the working directory.
#pragma once

#include <ctime>
#include <string>

class Log;

// "screenshots/ardevon-<city>-<YYYYMMDD>-<HHMMSS>.png" at the given local time; the
// repeat-th picture of the same second gets "-<repeat>" before the extension.
std::string screenshotPath(const std::string& city, std::time_t when, int repeat = 1);

// Reads the current framebuffer (w x h), makes the folder when missing and writes the
// picture; prints the path on the console and logs it in log. A failure is one log line;
// the path written, or empty.
std::string saveScreenshot(Log& log, int w, int h, const std::string& city);
