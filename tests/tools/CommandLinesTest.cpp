// Every program's command line as a user meets it, without a display: help and version on
// standard output with status 0, one usage line on standard error with status 2, all
// before the program does anything else (no log, no files, no window).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

// Runs the installed programs with the command lines of one shared table and checks status, output
// and an untouched working folder. The parameterised test receives a program name, picks that
// program's rows and starts each in its own scratch folder. Rows with status 0 are judged by the
// first line of standard output, the others by the shape and content of standard error. A separate
// test covers a well-formed command line that fails for want of a display.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;
    // Help and version: the first line of standard output. Mistakes: a word that the one
    // line on standard error must name.
    const char* first;
};

// Rows are matched to a test instance by program name, so a row whose name is not in the list of
// instances at the end would not be run. A new program needs both a row here and an entry there.
const Case cases[] = {
    {"ardevon", {"--help"}, 0, "Usage: ardevon [OPTIONS] [CITY]"},
    {"ardevon", {"--version"}, 0, "ardevon (Ardevon) 1.0 b030520"},
    {"ardevon", {"small", "extra"}, 2, "extra"},
    {"ardevon", {"--nosuch"}, 2, "--nosuch"},
    {"ardevon", {"--vehicles"}, 2, "--vehicles"},
    {"ardevon", {"--vehicles", "-1"}, 2, "--vehicles"},
    {"ardevon", {"--window", "--fullscreen"}, 2, "--fullscreen"},
    {"ardevon-sim", {"--help"}, 0, "Usage: ardevon-sim [OPTIONS] CITY"},
    {"ardevon-sim", {"--version"}, 0, "ardevon-sim (Ardevon) 1.0 b030520"},
    {"ardevon-sim", {}, 2, "CITY"},
    {"ardevon-sim", {"small", "--junction-rules", "boxes"}, 2, "--junction-rules"},
    {"ardevon-sim", {"small", "--frame-ms", "0"}, 2, "--frame-ms"},
    {"ardevon-sim", {"small", "--frames", "-1"}, 2, "--frames"},
    {"ardevon-sweep", {"--help"}, 0, "Usage: ardevon-sweep [OPTIONS] [CITY...]"},
    {"ardevon-sweep", {"--version"}, 0, "ardevon-sweep (Ardevon) 1.0 b030520"},
    {"ardevon-sweep", {}, 2, "CITY"},
    {"ardevon-sweep", {"small"}, 2, "--out"},
    {"ardevon-sweep", {"small", "--out", "o", "--densities", "2"}, 2, "--densities"},
    {"ardevon-sweep", {"small", "--out", "o", "--jobs", "0"}, 2, "--jobs"},
    {"ardevon-sweep", {"--collect", "o", "--out", "o"}, 2, "--collect"},
    {"ardevon-check", {"--help"}, 0, "Usage: ardevon-check [OPTIONS] CITY"},
    {"ardevon-check", {"--version"}, 0, "ardevon-check (Ardevon) 1.0 b030520"},
    {"ardevon-check", {"small", "big"}, 2, "big"},
    {"ardevon-check", {"--nosuch", "small"}, 2, "--nosuch"},
    {"ardevon-citygen", {"--help"}, 0, "Usage: ardevon-citygen [OPTIONS]"},
    {"ardevon-citygen", {"--version"}, 0, "ardevon-citygen (Ardevon) 1.0 b030520"},
    {"ardevon-citygen",
     {"--width", "7", "--height", "8", "--seed", "1", "--name", "a"},
     2,
     "--width"},
    {"ardevon-citygen", {"--width", "8", "--height", "8", "--seed", "1"}, 2, "--name"},
    {"ardevon-citygen",
     {"--width", "8", "--height", "8", "--seed", "1", "--name", "a", "extra"},
     2,
     "extra"},
    {"ardevon-render", {"--help"}, 0, "Usage: ardevon-render [OPTIONS] CITY"},
    {"ardevon-render", {"--version"}, 0, "ardevon-render (Ardevon) 1.0 b030520"},
    {"ardevon-render", {}, 2, "CITY"},
    {"ardevon-render", {"small", "--camera", "Nowhere"}, 2, "Nowhere"},
    {"ardevon-render", {"small", "--size", "0x10"}, 2, "--size"},
    {"ardevon-render", {"small", "--size", "640"}, 2, "--size"},
    {"ardevon-render", {"small", "--every", "0"}, 2, "--every"},
    {"ardevon-render", {"small", "--out", ""}, 2, "--out"},
    {"ardevon-render", {"small", "--seed", "2147483647", "--vehicles", "2"}, 2, "--seed"},
    {"ardevon-skygen", {"--help"}, 0, "Usage: ardevon-skygen [OPTIONS]"},
    {"ardevon-skygen", {"--version"}, 0, "ardevon-skygen (Ardevon) 1.0 b030520"},
    {"ardevon-skygen", {"--out"}, 2, "--out"},
    {"ardevon-skygen", {"--out", ""}, 2, "--out"},
    {"ardevon-skygen", {"extra"}, 2, "extra"},
};

const char* const notBuilt = " is not built in this configuration (it needs GL)";

// The parameter is the program and not a single case, so a program that is not built gives one
// skipped test instead of one for each of its rows.
class CommandLines : public ::testing::TestWithParam<const char*> {};

TEST_P(CommandLines, AnswerHelpVersionAndMistakesAlike) {
    const std::string program = GetParam();
    if (!programBuilt(program))
        GTEST_SKIP() << program << notBuilt;
    // Counts the rows that matched, so that a program without rows fails at the end instead of
    // passing with nothing checked.
    int checked = 0;
    for (const Case& c : cases) {
        // One side is a std::string, so this compares the text; two plain char pointers would
        // compare addresses.
        if (c.program != program)
            continue;
        ++checked;
        std::string joined = c.program;
        for (const std::string& a : c.args)
            joined += " " + a;
        SCOPED_TRACE(joined);
        // The folder must be new for each case, because the last check of the loop takes anything
        // found in it as the work of this run.
        ScratchDir dir;
        RunOptions options;
        options.args = c.args;
        options.withDisplay = false;
        const ProgramResult run = runProgram(binaryDir() + "/" + c.program, dir.path(), options);
        // A program that did not start has no status or output to judge. The assertion leaves the
        // test body, so the remaining rows of this program are not run either.
        ASSERT_TRUE(run.started) << run.error;
        EXPECT_EQ(run.exitStatus, c.status) << run.out << run.err;
        if (c.status == 0) {
            // Only the first line is fixed here; the rest of the help text may change freely.
            EXPECT_EQ(firstLine(run.out), c.first);
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.out, "");
            const std::string prefix = std::string(c.program) + ": ";
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 or npos.
            EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
            EXPECT_NE(run.err.find(c.first), std::string::npos) << run.err;
            // The first newline must also be the last character, which means one finished line.
            // Empty text would pass this check, since npos equals 0 - 1 in size_t; the prefix
            // check above is what rules it out.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "it did something first";
    }
    EXPECT_GT(checked, 0) << "no case for " << program;
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLines,
                         ::testing::Values("ardevon", "ardevon-sim", "ardevon-sweep",
                                           "ardevon-check", "ardevon-citygen", "ardevon-render",
                                           "ardevon-skygen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest does not accept a hyphen in a parameter name, so
                             // ardevon-sim becomes ardevon_sim.
                             std::string name = info.param;
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

TEST(ArdevonWithoutDisplay, SaysSoInOneLine) {
    if (!programBuilt("ardevon"))
        GTEST_SKIP() << "ardevon" << notBuilt;
    ScratchDir dir;
    RunOptions options;
    options.args = {"small"};
    options.withDisplay = false;
    const ProgramResult run = runProgram(binaryDir() + "/ardevon", dir.path(), options);
    ASSERT_TRUE(run.started) << run.error;
    // The command line itself is well formed, so the status is 1 and not the 2 that usage mistakes
    // give.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("ardevon: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

} // namespace
