#include "cli/DataFolders.h"

#include <sys/stat.h>
#include <utility>

#ifndef ARDEVON_DATA_DIR
#define ARDEVON_DATA_DIR "/usr/local/share/ardevon"
#endif

namespace {

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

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
    return local + "/";
}

const char* DataFolders::installedDir() {
    return ARDEVON_DATA_DIR;
}
