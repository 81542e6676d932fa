// The run's diagnostics file: log.txt in the working directory, replaced at every start, or
// a file elsewhere (tests). Every message is on disk when message returns. The
// application's scene owns the one the program writes; while it is not open, messages go
// nowhere.
#pragma once

#include <cstdio>
#include <string>

class Log {
  public:
    Log() = default;
    // Closes the file without the closing line (close writes it).
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Opens log.txt and writes its first line. On failure (the file cannot be made, or its
    // first line not written) writes one line with the file's path and the reason to
    // standard error and ends the process with status 1.
    void open();
    // Opens the log at another path, closing one open before; false, with errno set, when
    // it cannot be opened or its first line not written.
    bool openAt(const char* path);
    // printf-style; does nothing while the log is not open.
    void message(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // False once a message could not be written (a full device): the first such failure is
    // said on standard error with the path and the reason, and the run ends with status 1.
    bool written() const { return writeError_ == 0; }
    // The last line written so far, without its line end.
    const std::string& lastLine() const { return lastLine_; }
    // Writes the closing line and closes the file.
    void close();

  private:
    // Writes text and flushes it; false with errno set when it did not all reach the file.
    bool write(const char* text);
    void keepLastLine(const char* text);

    std::FILE* file_ = nullptr;
    std::string lastLine_;  // for a console that repeats the reason of a failure
    int writeError_ = 0;    // errno of the first write that did not reach the file
    std::string shownPath_; // the open log's path as messages show it
};
