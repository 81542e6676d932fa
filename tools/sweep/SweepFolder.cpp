/*
 * Keeps a sweep's files under one folder and decides whether a record found there belongs to a
 * planned run. prepare() or open() comes first and makes the stored path absolute, since the other
 * methods build their paths from it. Records are read by checking their format and then compared
 * field by field with the plan, and they are written through a temporary file in the same folder.
 */
#include "tools/sweep/SweepFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/common/FileSet.h"
#include "tools/sim/SimResult.h"
#include "tools/sweep/SweepPlan.h"

namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return !in.bad();
}

bool has(const KeyValueRecord& record, const std::string& key, const std::string& value) {
    const std::string* found = record.find(key);
    return found && *found == value;
}

} // namespace

// Trailing slashes go, so that file() joins with a single one; a path of "/" alone keeps its
// slash.
SweepFolder::SweepFolder(std::string path) : path_(std::move(path)) {
    while (path_.size() > 1 && path_.back() == '/')
        path_.pop_back();
}

bool SweepFolder::prepare(std::string* error) {
    const std::string runs = file(runsFolder);
    std::error_code code;
    std::filesystem::create_directories(runs, code);
    if (code) {
        *error = "cannot make the folder " + runs + ": " + code.message();
        return false;
    }
    // create_directories also succeeds on folders that already exist, whatever their permissions,
    // so writing is checked separately. Making entries in a folder needs both write and search
    // permission.
    for (const std::string& folder : {path_, runs}) {
        if (access(folder.c_str(), W_OK | X_OK) != 0) {
            *error = "cannot write to " + folder + ": " + std::strerror(errno);
            return false;
        }
    }
    // realpath needs an existing path, so this comes after the folders are made. If it fails, the
    // path stays as given.
    char* resolved = realpath(path_.c_str(), nullptr);
    if (resolved) {
        path_ = resolved;
        std::free(resolved);
    }
    return true;
}

bool SweepFolder::open(std::string* error) {
    char* resolved = realpath(path_.c_str(), nullptr);
    if (!resolved) {
        *error = "cannot open " + path_ + ": " + std::strerror(errno);
        return false;
    }
    path_ = resolved;
    std::free(resolved);
    if (access(file(SweepPlan::fileName).c_str(), R_OK) != 0) {
        *error =
            "no sweep in " + path_ + ": " + file(SweepPlan::fileName) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string SweepFolder::resultPath(const SweepRun& run) const {
    return file(std::string(runsFolder) + "/" + run.resultName);
}

// A missing file, unparsable text and a record of another format all give the same false; the
// parser's message is dropped.
bool SweepFolder::readRecord(const SweepRun& run, KeyValueRecord& record) const {
    std::string text, error;
    return readFile(resultPath(run), text) && KeyValueRecord::parse(text, record, &error) &&
           has(record, "format", SimResult::recordFormat);
}

// The result name carries neither the city's path nor the frame time, so a file of the right name
// may still come from other settings. Values are compared as text, so a number must be written
// just as std::to_string writes it.
bool SweepFolder::isRecordOf(const SweepRun& run, const KeyValueRecord& record) {
    return has(record, "format", SimResult::recordFormat) &&
           has(record, "city_file", run.cityFile) && has(record, "rules", run.rules) &&
           has(record, "reference_scan", "0") &&
           has(record, "vehicles_asked", std::to_string(run.vehicles)) &&
           has(record, "seed", std::to_string(run.seed)) &&
           has(record, "frames", std::to_string(run.frames)) &&
           has(record, "frame_ms", std::to_string(frameMs));
}

bool SweepFolder::isFinishedWell(const KeyValueRecord& record) {
    return has(record, "status", "ok");
}

bool SweepFolder::writeRecord(const SweepRun& run, const std::string& text) const {
    const std::string path = resultPath(run);
    std::string temporary = file(std::string(runsFolder) + "/." + run.resultName + ".XXXXXX");
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // umask can only be read by setting it, so it is set and put back at once. mkstemp makes the
    // file private to its owner; with a mask of 022 the record becomes 0644, like an ordinary new
    // file.
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    size_t done = 0;
    // write may take only part of the text, so done moves on by what was taken. An interrupted
    // call is tried again, and a call that takes nothing counts as failure.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    // The bytes must reach the disk before the rename gives them the final name. close stands
    // first in its line so that it runs even after an earlier failure.
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

void SweepFolder::removeTemporaries() const {
    const std::string runs = file(runsFolder);
    DIR* folder = opendir(runs.c_str());
    if (!folder)
        return;
    // FileSet's temporaries: ".NAME.XXXXXX", and ".NAME.XXXXXX.earlier" beside them.
    std::vector<std::string> stale;
    // Names are gathered first and removed after closedir, so the folder does not change while it
    // is being read. Finished records lack the leading dot and stay. A temporary still being
    // written would match too, so no run may be writing here meanwhile.
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() > 2 && name[0] == '.' && name.find(".result.") != std::string::npos)
            stale.push_back(runs + "/" + name);
    }
    closedir(folder);
    for (const std::string& path : stale)
        unlink(path.c_str());
}

bool SweepFolder::write(const std::vector<std::pair<std::string, std::string>>& files) const {
    FileSet set("ardevon-sweep");
    for (const auto& entry : files)
        if (!set.add(file(entry.first), entry.second))
            return false;
    return set.commit();
}
