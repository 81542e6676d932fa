#include "app/Screenshot.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "app/Log.h"
#include "city/FileWrite.h"
#include "view/Picture.h"

namespace {
constexpr const char* folder = "screenshots";
constexpr int maxRepeats = 100; // pictures in one second that get a name of their own
} // namespace

std::string screenshotPath(const std::string& city, std::time_t when, int repeat) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // A city name is a token of its file; anything but letters, digits, - and _ is left out
    // of the file name.
    const std::string name = safeFileName(city);
    std::string path = std::string(folder) + "/ardevon-" + name + "-" + stamp;
    if (repeat > 1)
        path += "-" + std::to_string(repeat);
    return path + ".png";
}

std::string saveScreenshot(Log& log, int w, int h, const std::string& city) {
    const Picture picture = Picture::readFramebuffer(w, h);
    if (mkdir(folder, 0777) != 0 && errno != EEXIST) {
        log.message("Unable to save screenshot : cannot make folder %s : %s\n", folder,
                    std::strerror(errno));
        return "";
    }
    const std::time_t now = std::time(nullptr);
    std::string path = screenshotPath(city, now);
    struct stat taken;
    // A name counts as taken by anything there, a dangling link too.
    for (int repeat = 2; repeat <= maxRepeats && lstat(path.c_str(), &taken) == 0; ++repeat)
        path = screenshotPath(city, now, repeat);
    std::string error;
    if (!picture.writePng(path, error)) {
        log.message("Unable to save screenshot : %s\n", error.c_str());
        return "";
    }
    std::printf("Screenshot saved to %s\n", path.c_str());
    std::fflush(stdout);
    log.message("Screenshot saved to %s\n", path.c_str());
    return path;
}
