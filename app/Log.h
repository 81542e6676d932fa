// The run's diagnostics file, log.txt in the working directory, replaced at every start.
// Every message is on disk when write returns. The application's scene owns the one the
// program writes; while it is not open, messages go nowhere.
#pragma once

#include <cstdio>
#include <string>

class Log {
  public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Opens log.txt in the working directory and writes its first line. On failure writes
    // one line with the file's path and the reason to standard error and ends the process
    // with status 1.
    void openInWorkingFolder();
    // Opens the log at another path (tests, tools); false when it cannot be opened.
    bool open(const char* path);
    // printf-style; does nothing while the log is not open.
    void write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The last line written so far, without its line end.
    const std::string& lastLine() const { return lastLine_; }
    // Writes the closing line and closes the file.
    void close();

  private:
    void keepLastLine(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string lastLine_; // for a console that repeats the reason of a failure
};
