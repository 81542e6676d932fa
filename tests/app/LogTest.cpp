// The log's writes are checked: a log that fills its device says so once on standard
// error, and the run knows it must end with status 1.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Log.h"
#include "support/ScratchDir.h"

namespace {

struct ChildLog {
    int status; // 0 opened and logWritten() false, 1 true, 2 not opened (EFBIG), else -1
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
        if (!openLogAt(path.c_str()))
            _exit(errno == EFBIG ? 2 : 3);
        for (int i = 0; i < lines; ++i)
            logMessage("line %d of a long run of messages\n", i);
        _exit(logWritten() ? 1 : 0);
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

} // namespace
