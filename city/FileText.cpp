/*
 * Opens a path, accepts it only if it turns out to be a regular file, and then either reads it to
 * the end or closes it at once. Reading and probing share the opening step, so both refuse a path
 * on the same grounds. That step hands over a descriptor only together with Ok, and its caller
 * must close it.
 */
#include "city/FileText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
int openRegular(const char* path, FileRead& result) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result = FileRead::CannotOpen;
        return -1;
    }
    struct stat info;
    // Asks about the descriptor, not the path, so the file checked is the file read even if the
    // path is renamed meanwhile.
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        result = FileRead::CannotOpen;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        result = FileRead::NotRegular;
        return -1;
    }
    result = FileRead::Ok;
    return fd;
}
} // namespace

FileRead readRegularFile(const char* path, std::string& contents) {
    contents.clear();
    FileRead result;
    const int fd = openRegular(path, result);
    if (fd < 0)
        return result;
    char buffer[65536];
    for (;;) {
        // One read may return less than the buffer holds, so only 0 ends the loop: 150000 bytes
        // can arrive as 65536, 65536, 18928, then 0.
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            contents.append(buffer, static_cast<size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            contents.clear();
            result = FileRead::CannotOpen;
            break;
        }
    }
    const int error = errno;
    close(fd);
    errno = error; // the reason of a failed read outlives the close
    return result;
}

FileRead probeRegularFile(const char* path) {
    FileRead result;
    const int fd = openRegular(path, result);
    if (fd >= 0)
        close(fd);
    return result;
}
