// The run's diagnostics file, log.txt in the working directory, replaced at every start.
// Every message is on disk when logMessage returns.
#pragma once

#include <string>

// Opens log.txt and writes its first line. On failure (the file cannot be made, or its
// first line not written) writes one line with the file's path and the reason to standard
// error and ends the process with status 1.
bool openLog();
// Opens the log at another path (tests, tools); false, with errno set, when it cannot be
// opened or its first line not written.
bool openLogAt(const char* path);
// printf-style; does nothing while the log is not open. Always returns 0.
int logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// False once a message could not be written to the log (a full device): the first such
// failure is said on standard error with the path and the reason, and the run ends with
// status 1.
bool logWritten();
// The last line written to the log so far, without its line end.
const std::string& lastLogLine();
// Writes the closing line and closes the file.
void closeLog();
