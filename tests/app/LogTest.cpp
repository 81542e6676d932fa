// The log's writes are checked: a log that fills its device says so once on standard
// error, and the run knows it must end with status 1.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Log.h"
#include "support/ScratchDir.h"

namespace {

struct ChildLog {
    int status; // 0 opened and written() false, 1 true, 2 not opened (EFBIG), else -1
    std::string err;
};

// In a child whose files may not grow past limit bytes (the limit's signal ignored, so
// that writes fail as on a full device): opens the log at path and writes lines of text.
// Its standard error comes through a pipe, which the limit leaves alone.
ChildLog logInChild(const std::string& path, rlim_t limit, int lines) {
    int fds[2];
    if (pipe(fds) != 0)
        return {-1, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDERR_FILENO);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bytes{limit, limit};
        setrlimit(RLIMIT_FSIZE, &bytes);
        Log log;
        if (!log.openAt(path.c_str()))
            _exit(errno == EFBIG ? 2 : 3);
        for (int i = 0; i < lines; ++i)
            log.message("line %d of a long run of messages\n", i);
        _exit(log.written() ? 1 : 0);
    }
    close(fds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildLog result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ""};
    char buffer[512];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.err.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    return result;
}

TEST(Log, AWriteThatFailsIsSaidOnceAndRemembered) {
    ScratchDir dir;
    const std::string log = dir.file("log.txt");
    const ChildLog full = logInChild(log, 100, 20);
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.err, "Can't write Logfile! " + log + ": File too large\n");
    const ChildLog room = logInChild(log, 1 << 20, 20);
    EXPECT_EQ(room.status, 1);
    EXPECT_EQ(room.err, "");
    // Not even the first line fits: no log.
    EXPECT_EQ(logInChild(log, 10, 0).status, 2);
}

// The last line is what the window repeats of a failure: the end of the last message,
// whatever line ends it held; each log keeps its own, in its own file.
TEST(Log, EachLogKeepsItsFileAndTheLastLineOfItsLastMessage) {
    struct Case {
        const char* message;
        const char* lastLine;
    } const cases[] = {
        {"one line\n", "one line"},
        {"first\nsecond\n", "second"},
        {"no line end", "no line end"},
        {"ends twice\n\n", "ends twice"},
    };
    ScratchDir dir;
    Log first;
    Log second;
    ASSERT_TRUE(first.openAt(dir.file("first.txt").c_str()));
    ASSERT_TRUE(second.openAt(dir.file("second.txt").c_str()));
    EXPECT_EQ(first.lastLine(), "Ardevon -- Log Init...");
    for (const Case& c : cases) {
        first.message("%s", c.message);
        EXPECT_EQ(first.lastLine(), c.lastLine) << c.message;
    }
    second.message("only %d\n", 2);
    EXPECT_EQ(second.lastLine(), "only 2");
    EXPECT_EQ(first.lastLine(), "ends twice");
    first.close();
    second.close();
    const auto text = [&](const char* name) {
        std::ifstream in(dir.file(name));
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    };
    EXPECT_EQ(text("first.txt"), "Ardevon -- Log Init...\none line\nfirst\nsecond\nno line end"
                                 "ends twice\n\n-- Closing Log...\n");
    EXPECT_EQ(text("second.txt"), "Ardevon -- Log Init...\nonly 2\n-- Closing Log...\n");
    // Closed, it writes nothing.
    first.message("after\n");
    EXPECT_EQ(text("first.txt").find("after"), std::string::npos);
}

} // namespace
