// The run's diagnostics file, log.txt in the working directory, replaced at every start.
// Every message is on disk when logMessage returns.
#pragma once

// Opens log.txt and writes its first line. On failure reports through perror and ends
// the process with status 1.
bool openLog();
// Opens the log at another path (tests, tools); false when it cannot be opened.
bool openLogAt(const char* path);
// printf-style; does nothing while the log is not open. Always returns 0.
int logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the closing line and closes the file.
void closeLog();
