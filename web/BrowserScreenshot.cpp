// F12 in the page: the frame being drawn, overlay included, downloaded as a PNG file named
// as the desktop names its screenshots. The page takes it once the frame is on the canvas
// (a multisampled frame resolved), while the drawing buffer still holds it.
#include <cstdio>
#include <ctime>

#include <emscripten.h>

#include "app/Log.h"
#include "app/Screenshot.h"

std::string saveScreenshot(Log& log, int, int, const std::string& city) {
    const char* cityName = city.c_str();
    char name[160];
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::snprintf(name, sizeof name, "ardevon-%s-%s.png", cityName, stamp);
    EM_ASM({ Module.screenshotWanted = UTF8ToString($0); }, name);
    std::printf("Screenshot %s\n", name);
    std::fflush(stdout);
    log.message("Screenshot %s\n", name);
    return name;
}
