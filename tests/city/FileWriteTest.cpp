// Writing a file whole: a link at the name is replaced, not followed; a writer killed at a
// given byte leaves the earlier file and a temporary that the next writer removes; a write
// that fails part way (a full disk) leaves the earlier file and nothing else.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "city/FileWrite.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

const std::string newText(20000, 'n'); // more than the byte limits below

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Writes newText to path in a child whose files may not grow past limit bytes; with the
// signal of that limit ignored the write fails as on a full disk, else the child dies of
// it at that byte. The child's wait status.
int writeInChild(const std::string& path, rlim_t limit, bool ignoreSignal) {
    const pid_t child = fork();
    if (child == 0) {
        if (ignoreSignal)
            std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bytes{limit, limit};
        setrlimit(RLIMIT_FSIZE, &bytes);
        std::string error;
        const bool written = writeFileWhole(path, newText.data(), newText.size(), error);
        _exit(written ? 0 : error == "cannot write " + path + ": File too large" ? 3 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(FileWrite, ReplacesALinkInsteadOfWritingThroughIt) {
    ScratchDir dir;
    const std::string victim = dir.write("victim.txt", "not to be touched\n");
    const std::string path = dir.file("frame.png");
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    std::string error;
    ASSERT_TRUE(writeFileWhole(path, newText.data(), newText.size(), error)) << error;
    EXPECT_EQ(ScratchDir::read(victim), "not to be touched\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(ScratchDir::read(path), newText);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"frame.png", "victim.txt"}));
}

TEST(FileWrite, AKillMidWriteKeepsTheEarlierFileAndTheNextWriterCleansUp) {
    ScratchDir dir;
    const std::string path = dir.write("town.city", "the earlier file\n");
    for (const rlim_t byte : {rlim_t{1}, rlim_t{4096}, rlim_t{12345}}) {
        const int status = writeInChild(path, byte, false);
        ASSERT_TRUE(WIFSIGNALED(status)) << byte;
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ) << byte;
        EXPECT_EQ(ScratchDir::read(path), "the earlier file\n") << byte;
    }
    // Each writer removed the temporary of the one killed before it; the last is left,
    // named for its dead writer.
    const std::set<std::string> left = namesIn(dir.path());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left.begin()->rfind(".town.city.tmp-", 0), 0u) << *left.begin();
    std::string error;
    ASSERT_TRUE(writeFileWhole(path, "new\n", 4, error)) << error;
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"town.city"});
    EXPECT_EQ(ScratchDir::read(path), "new\n");
}

TEST(FileWrite, AFailedWriteKeepsTheEarlierFileAndSaysWhy) {
    ScratchDir dir;
    const std::string path = dir.write("town.city", "the earlier file\n");
    const int status = writeInChild(path, 4096, true);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "not refused with the path and the reason";
    EXPECT_EQ(ScratchDir::read(path), "the earlier file\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"town.city"});

    // A folder where the file goes, and a folder that is not there.
    dir.write("folder/inside", "x");
    std::string error;
    EXPECT_FALSE(writeFileWhole(dir.file("folder"), "x", 1, error));
    EXPECT_EQ(error, "cannot write " + dir.file("folder") + ": Is a directory");
    EXPECT_EQ(ScratchDir::read(dir.file("folder/inside")), "x");
    EXPECT_FALSE(writeFileWhole(dir.file("absent/f"), "x", 1, error));
    EXPECT_EQ(error, "cannot write " + dir.file("absent/f") + ": No such file or directory");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"folder", "town.city"}));
}

// A running writer's temporary is not another's to remove.
TEST(FileWrite, TemporariesOfLiveWritersStay) {
    ScratchDir dir;
    const std::string path = dir.file("f.png");
    const std::string live = dir.write(".f.png.tmp-" + std::to_string(getppid()) + "-abcdef", "");
    const std::string other = dir.write(".g.png.tmp-999999999-abcdef", "");
    std::string error;
    ASSERT_TRUE(writeFileWhole(path, "x", 1, error)) << error;
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other)); // another file's
}

TEST(FileWrite, SafeNamesKeepLettersDigitsDashAndUnderscore) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {{"small", "small"},
                 {"my-town_2", "my-town_2"},
                 {"../../escaped", "escaped"},
                 {"/etc/passwd", "etcpasswd"},
                 {".hidden", "hidden"},
                 {"a b\tc", "abc"},
                 {"..", ""},
                 {"caf\xC3\xA9", "caf"}};
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(c.text), c.name) << c.text;
}

} // namespace
