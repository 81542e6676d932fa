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

bool Log::open(const char* path) {
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(path, "w");
    if (!file_)
        return false;
    write("%s -- Log Init...\n", systemName);
    return true;
}

void Log::openInWorkingFolder() {
    if (open(logPath))
        return;
    // One line: what failed, where, and why.
    const int error = errno;
    std::fprintf(stderr, "Can't init Logfile! %s: %s\n", fullLogPath().c_str(),
                 std::strerror(error));
    std::exit(1);
}

void Log::write(const char* format, ...) {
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
    std::fputs(text.data(), file_);
    std::fflush(file_);
    keepLastLine(text.data());
}

void Log::keepLastLine(const std::string& text) {
    std::string line = text;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    const size_t start = line.rfind('\n');
    lastLine_ = start == std::string::npos ? line : line.substr(start + 1);
}

void Log::close() {
    write("-- Closing Log...\n");
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}
