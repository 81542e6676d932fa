// Reads a whole map or image file into memory. Only regular files are read: a FIFO, a
// device or a directory is refused before any read that could block.
#pragma once

#include <string>

enum class FileRead {
    Ok,
    CannotOpen, // missing, not permitted, or a read failed
    NotRegular, // a directory, FIFO, device or socket
};

// On Ok, contents holds the file's bytes; otherwise it is empty. After CannotOpen, errno
// holds the system's reason.
FileRead readRegularFile(const char* path, std::string& contents);
// Opens the file as readRegularFile does and reads nothing.
FileRead probeRegularFile(const char* path);
