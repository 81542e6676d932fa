#include "app/Log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
constexpr const char* logPath = "log.txt";
constexpr const char* systemName = "Ardevon";

// The log's path as the user can find it: the working directory's, when it can be read.
std::string fullLogPath() {
    std::vector<char> dir(4096);
    if (!getcwd(dir.data(), dir.size()))
        return logPath;
    return std::string(dir.data()) + "/" + logPath;
}
} // namespace

Log::~Log() {
    if (file_)
        std::fclose(file_);
}

void Log::keepLastLine(const char* text) {
    std::string line = text;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    const size_t start = line.rfind('\n');
    lastLine_ = start == std::string::npos ? line : line.substr(start + 1);
}

bool Log::write(const char* text) {
    errno = 0;
    const bool done =
        std::fputs(text, file_) >= 0 && std::fflush(file_) == 0 && std::ferror(file_) == 0;
    if (!done && errno == 0)
        errno = EIO;
    return done;
}

bool Log::openAt(const char* path) {
    if (file_)
        std::fclose(file_);
    writeError_ = 0;
    shownPath_ = path == std::string(logPath) ? fullLogPath() : path;
    file_ = std::fopen(path, "w");
    if (!file_)
        return false;
    char first[64];
    std::snprintf(first, sizeof first, "%s -- Log Init...\n", systemName);
    if (!write(first)) {
        // A log whose first line cannot be written (a full device) is no log.
        const int error = errno;
        std::fclose(file_);
        file_ = nullptr;
        errno = error;
        return false;
    }
    keepLastLine(first);
    return true;
}

void Log::open() {
    if (!openAt(logPath)) {
        // One line: what failed, where, and why.
        const int error = errno;
        std::fprintf(stderr, "Can't init Logfile! %s: %s\n", fullLogPath().c_str(),
                     std::strerror(error));
        std::exit(1);
    }
}

void Log::message(const char* format, ...) {
    if (!file_)
        return;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> text(size > 0 ? static_cast<size_t>(size) + 1 : 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    if (!write(text.data()) && writeError_ == 0) {
        // Said once, when the first line is lost; the run goes on and ends with status 1.
        writeError_ = errno;
        std::fprintf(stderr, "Can't write Logfile! %s: %s\n", shownPath_.c_str(),
                     std::strerror(writeError_));
    }
    keepLastLine(text.data());
}

void Log::close() {
    message("-- Closing Log...\n");
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}
