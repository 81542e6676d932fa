#include "app/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
FILE* logFile = nullptr;
constexpr const char* logPath = "log.txt";
constexpr const char* systemName = "Ardevon";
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
        std::perror("Can't init Logfile!\n");
        std::exit(1);
    }
    return true;
}

int logMessage(const char* format, ...) {
    if (!logFile)
        return 0;
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
    std::fflush(logFile);
    return 0;
}

void closeLog() {
    logMessage("-- Closing Log...\n");
    if (logFile) {
        std::fclose(logFile);
        logFile = nullptr;
    }
}
