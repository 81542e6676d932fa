// The run's diagnostics file, log.txt in the working directory, replaced at every start.
// Every message is on disk when logMessage returns.
#pragma once

#include <string>

// Opens log.txt and writes its first line. On failure writes one line with the file's path
// and the reason to standard error and ends the process with status 1.
bool openLog();
// Opens the log at another path (tests, tools); false when it cannot be opened.
bool openLogAt(const char* path);
// printf-style; does nothing while the log is not open. Always returns 0.
int logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The last line written to the log so far, without its line end.
const std::string& lastLogLine();
// Writes the closing line and closes the file.
void closeLog();
