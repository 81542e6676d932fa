#include "city/FileWrite.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of path, "." when it has none, so that the temporary file lies on the
// same file system as the file it replaces and the rename cannot cross one.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".<name>.tmp-": what every temporary of the file begins with, the writer's pid after it.
std::string temporaryPrefix(const std::string& path) {
    return "." + nameOf(path) + ".tmp-";
}

// The mode a file made by fopen would get: what the process's umask leaves of rw-rw-rw-.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A pid that no process has any more (one we may not signal still runs).
bool gone(long pid) {
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = temporaryPrefix(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (end && *end == '-' && gone(pid))
            unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

int createTemporaryBeside(const std::string& path, std::string& temporary) {
    removeStaleTemporaries(path);
    temporary = folderOf(path) + "/" + temporaryPrefix(path) + std::to_string(getpid()) + "-XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0)
        return -1;
    if (fchmod(fd, newFileMode()) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

int writeTemporaryBeside(const std::string& path, const void* data, size_t size,
                         std::string& temporary) {
    const int fd = createTemporaryBeside(path, temporary);
    if (fd < 0)
        return errno;
    // Complete means on the disk: a crash after the rename must not find the file empty.
    int reason = writeAll(fd, data, size) && fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && reason == 0)
        reason = errno;
    if (reason != 0) {
        unlink(temporary.c_str());
        temporary.clear();
    }
    return reason;
}

bool writeFileWhole(const std::string& path, const void* data, size_t size, std::string& error) {
    std::string temporary;
    int reason = writeTemporaryBeside(path, data, size, temporary);
    // Over a directory the rename fails, and the directory stays.
    if (reason == 0 && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    if (reason == 0) {
        reason = errno;
        unlink(temporary.c_str());
    }
    error = "cannot write " + path + ": " + std::strerror(reason);
    return false;
}

std::string safeFileName(const std::string& text) {
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            name += c;
    }
    return name;
}
