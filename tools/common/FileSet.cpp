#include "tools/common/FileSet.h"

#include "city/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileSet::FileSet(std::string program) : program_(std::move(program)) {}

FileSet::~FileSet() {
    discard();
}

bool FileSet::fail(const std::string& path, int error) const {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program_.c_str(), path.c_str(),
                 std::strerror(error));
    return false;
}

bool FileSet::add(const std::string& path, const void* data, size_t size) {
    std::string temporary;
    const int reason = writeTemporaryBeside(path, data, size, temporary);
    if (reason != 0)
        return fail(path, reason);
    entries_.push_back({path, temporary, "", false});
    return true;
}

// Gives the file now at the entry's path a second name beside it, so that it can be put
// back; a directory there can never be replaced, so it fails the set before anything moves.
// A file system without hard links keeps no second name: the check for a directory is then
// what keeps a set whole.
bool FileSet::keepEarlier(Entry& entry) const {
    struct stat info;
    if (lstat(entry.path.c_str(), &info) != 0)
        return errno == ENOENT || fail(entry.path, errno);
    if (S_ISDIR(info.st_mode))
        return fail(entry.path, EISDIR);
    entry.existed = true;
    const std::string earlier = entry.temporary + ".earlier";
    if (link(entry.path.c_str(), earlier.c_str()) == 0)
        entry.earlier = earlier;
    return true;
}

bool FileSet::commit() {
    for (Entry& entry : entries_) {
        if (!keepEarlier(entry)) {
            discard();
            return false;
        }
    }
    for (size_t k = 0; k < entries_.size(); ++k) {
        if (std::rename(entries_[k].temporary.c_str(), entries_[k].path.c_str()) == 0)
            continue;
        fail(entries_[k].path, errno);
        for (size_t j = 0; j < k; ++j) {
            Entry& done = entries_[j];
            done.temporary.clear();
            if (!done.existed)
                unlink(done.path.c_str());
            else if (!done.earlier.empty() &&
                     std::rename(done.earlier.c_str(), done.path.c_str()) != 0)
                fail(done.path, errno); // the earlier file stays under its second name
            done.earlier.clear();
        }
        discard();
        return false;
    }
    for (Entry& entry : entries_)
        entry.temporary.clear();
    discard();
    return true;
}

void FileSet::discard() {
    for (const Entry& entry : entries_) {
        if (!entry.temporary.empty())
            unlink(entry.temporary.c_str());
        if (!entry.earlier.empty())
            unlink(entry.earlier.c_str());
    }
    entries_.clear();
}
