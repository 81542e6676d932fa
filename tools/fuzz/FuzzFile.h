// The loaders read from a path, so each fuzz input is written to one temporary file of
// the process first; the file goes when the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

class FuzzFile {
  public:
    explicit FuzzFile(const char* suffix) {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ardevon-fuzz-XXXXXX" + suffix;
        const int fd = mkstemps(&path_[0], static_cast<int>(std::string(suffix).size()));
        if (fd < 0) {
            std::perror("ardevon fuzz: temporary file");
            std::abort();
        }
        close(fd);
    }
    ~FuzzFile() { unlink(path_.c_str()); }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    // Replaces the file's contents; returns its path.
    const char* write(const uint8_t* data, size_t size) const {
        FILE* file = std::fopen(path_.c_str(), "wb");
        if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size)) {
            std::perror("ardevon fuzz: writing the input");
            std::abort();
        }
        std::fclose(file);
        return path_.c_str();
    }
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
};

// A loaded city prints its link matrix; sending standard output to /dev/null keeps the
// fuzzer's own report readable.
inline void silenceStandardOutput() {
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
}
