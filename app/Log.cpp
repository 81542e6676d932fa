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
// The reason of the first write that did not reach the file (errno), 0 while all did.
int writeError = 0;
// The open log's path as messages show it.
std::string shownPath;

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

// Writes text to the open log and flushes it; false with errno set when it did not all
// reach the file.
bool writeLog(const char* text) {
    errno = 0;
    const bool written =
        std::fputs(text, logFile) >= 0 && std::fflush(logFile) == 0 && std::ferror(logFile) == 0;
    if (!written && errno == 0)
        errno = EIO;
    return written;
}
} // namespace

bool openLogAt(const char* path) {
    if (logFile)
        std::fclose(logFile);
    writeError = 0;
    shownPath = path == std::string(logPath) ? fullLogPath() : path;
    logFile = std::fopen(path, "w");
    if (!logFile)
        return false;
    char first[64];
    std::snprintf(first, sizeof first, "%s -- Log Init...\n", systemName);
    if (!writeLog(first)) {
        // A log whose first line cannot be written (a full device) is no log.
        const int error = errno;
        std::fclose(logFile);
        logFile = nullptr;
        errno = error;
        return false;
    }
    keepLastLine(first);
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

bool logWritten() {
    return writeError == 0;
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
    if (!writeLog(text.data()) && writeError == 0) {
        // Said once, when the first line is lost; the run goes on and ends with status 1.
        writeError = errno;
        std::fprintf(stderr, "Can't write Logfile! %s: %s\n", shownPath.c_str(),
                     std::strerror(writeError));
    }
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
