/*
 * Finds data folders by name, first under a working directory and then under an installed one.
 * folder() gives a single path even when neither exists, while folders() lists only those that
 * exist, in the same order. The default constructor leaves the working directory empty, which
 * makes its paths relative, and takes the other from installedDir(). Paths from both methods end
 * in '/', so a file name can be appended directly.
 */
#include "cli/DataFolders.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef ARDEVON_DATA_DIR
// Used only when the build does not define its own value.
#define ARDEVON_DATA_DIR "/usr/local/share/ardevon"
#endif
#ifndef ARDEVON_DATA_FROM_BIN
#define ARDEVON_DATA_FROM_BIN "../share/ardevon"
#endif

namespace {

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An empty dir must give the bare name: adding a slash would turn "maps" into "/maps", at the
// root.
std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

} // namespace

DataFolders::DataFolders() : DataFolders("", installedDir()) {}

DataFolders::DataFolders(std::string workingDir, std::string installedDir)
    : workingDir_(std::move(workingDir)), installedDir_(std::move(installedDir)) {}

std::string DataFolders::folder(const std::string& name) const {
    const std::string local = joined(workingDir_, name);
    if (isFolder(local))
        return local + "/";
    if (!installedDir_.empty()) {
        const std::string installed = joined(installedDir_, name);
        if (isFolder(installed))
            return installed + "/";
    }
    // With no folder found, the working directory's path is returned all the same, so callers must
    // expect that opening files in it can fail.
    return local + "/";
}

std::vector<std::string> DataFolders::folders(const std::string& name) const {
    std::vector<std::string> found;
    const std::string local = joined(workingDir_, name);
    if (isFolder(local))
        found.push_back(local + "/");
    if (!installedDir_.empty()) {
        const std::string installed = joined(installedDir_, name);
        // The installed folder may be the working directory's own (run from share/ardevon).
        char* a = realpath(local.c_str(), nullptr);
        char* b = realpath(installed.c_str(), nullptr);
        // realpath resolves links and "..", so two spellings of one folder compare equal. It
        // returns null for a path that does not exist, which counts as not the same. Both results
        // are allocated and freed here.
        const bool same = a && b && std::string(a) == b;
        std::free(a);
        std::free(b);
        if (isFolder(installed) && !same)
            found.push_back(installed + "/");
    }
    return found;
}

std::string DataFolders::installedDir() {
    // Beside the running program first, so that an installation moved or made under
    // another prefix finds its own data.
    std::vector<char> exe(4096);
    // readlink writes no terminating null, so the text is built from the length n. When it fails,
    // n is -1 and the built-in folder is returned.
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n > 0) {
        const std::string program(exe.data(), static_cast<size_t>(n));
        const size_t slash = program.rfind('/');
        // Keeps the program's directory with its slash: "/opt/bin/prog" gives "/opt/bin/", then
        // "/opt/bin/../share/ardevon" with the default value.
        const std::string besideProgram =
            program.substr(0, slash == std::string::npos ? 0 : slash + 1) + ARDEVON_DATA_FROM_BIN;
        if (isFolder(besideProgram))
            return besideProgram;
    }
    return ARDEVON_DATA_DIR;
}
