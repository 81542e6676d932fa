#include "app/Log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
FILE* logFile = nullptr;
constexpr const char* logPath = "log.txt";
constexpr const char* systemName = "Ardevon";
// The last line written, for a console that repeats the reason of a failure.
std::string lastLine;

void keepLastLine(const char* text) {
    std::string line = text;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    const size_t start = line.rfind('\n');
    lastLine = start == std::string::npos ? line : line.substr(start + 1);
}

// The log's path as the user can find it: the working directory's, when it can be read.
std::string fullLogPath() {
    std::vector<char> dir(4096);
    if (!getcwd(dir.data(), dir.size()))
        return logPath;
    return std::string(dir.data()) + "/" + logPath;
}
} // namespace

bool openLogAt(const char* path) {
    if (logFile)
        std::fclose(logFile);
    logFile = std::fopen(path, "w");
    if (!logFile)
        return false;
    logMessage("%s -- Log Init...\n", systemName);
    return true;
}

bool openLog() {
    if (!openLogAt(logPath)) {
        // One line: what failed, where, and why.
        const int error = errno;
        std::fprintf(stderr, "Can't init Logfile! %s: %s\n", fullLogPath().c_str(),
                     std::strerror(error));
        std::exit(1);
    }
    return true;
}

int logMessage(const char* format, ...) {
    if (!logFile)
        return 0;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> text(size > 0 ? static_cast<size_t>(size) + 1 : 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    std::fputs(text.data(), logFile);
    std::fflush(logFile);
    keepLastLine(text.data());
    return 0;
}

const std::string& lastLogLine() {
    return lastLine;
}

void closeLog() {
    logMessage("-- Closing Log...\n");
    if (logFile) {
        std::fclose(logFile);
        logFile = nullptr;
    }
}
