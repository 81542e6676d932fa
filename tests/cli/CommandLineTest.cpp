// The shared command line: help and version on standard output with status 0, and every
// kind of mistake as one line on standard error with status 2, before anything runs.
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CommandLine.h"

namespace {

struct Parsed {
    int status;
    std::string out;
    std::string err;
    std::string city;
    int count;
};

// A program shaped like the tools: one positional, a bounded number, a flag.
Parsed parse(const std::vector<std::string>& args) {
    CommandLine line("ardevon-demo", "Demonstrates the shared command line.");
    Parsed parsed{0, "", "", "", 7};
    line.app().add_option("CITY", parsed.city, "the city")->required();
    line.app().add_option("--count", parsed.count, "how many")->check(CLI::Range(1, 100));
    bool flag = false;
    line.app().add_flag("--flag", flag, "a flag");
    std::ostringstream out, err;
    parsed.status = line.parse(args, out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    const Parsed help = parse({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(firstLine(help.out), "Usage: ardevon-demo [OPTIONS] CITY");
    for (const char* word : {"--count", "--flag", "--version", "CITY", "Demonstrates"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word << "\n" << help.out;
    // Help wins over a missing positional and over other options.
    EXPECT_EQ(parse({"--count", "5", "-h"}).status, 0);

    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ardevon-demo (Ardevon) 1.0 b030520\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, MistakesAreOneLineOnStandardErrorWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"small", "--nosuch"},       // unknown option
        {"small", "--count"},        // missing value
        {"small", "--count", "0"},   // out of range
        {"small", "--count", "101"}, // out of range
        {"small", "--count", "many"},
        {"small", "extra"}, // extra argument
        {},                 // missing argument
    };
    for (const std::vector<std::string>& args : cases) {
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        const Parsed parsed = parse(args);
        EXPECT_EQ(parsed.status, CommandLine::statusUsage) << joined;
        EXPECT_EQ(parsed.out, "") << joined;
        ASSERT_FALSE(parsed.err.empty()) << joined;
        EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
        EXPECT_EQ(parsed.err.rfind("ardevon-demo: ", 0), 0u) << parsed.err;
    }
}

TEST(CommandLine, AcceptedArgumentsLetTheProgramRun) {
    const Parsed parsed = parse({"--count", "100", "small"});
    EXPECT_EQ(parsed.status, CommandLine::statusGoOn);
    EXPECT_EQ(parsed.city, "small");
    EXPECT_EQ(parsed.count, 100);
    EXPECT_EQ(parsed.out + parsed.err, "");
}

} // namespace

// Vehicle i starts at elapsed time seed + i: the last one's time must still be an int.
TEST(CommandLine, SeedPlusVehiclesMustStayAnInt) {
    const struct {
        long long seed;
        long long vehicles;
        bool accepted;
    } cases[] = {{0, 0, true},
                 {INT_MAX, 0, true},
                 {INT_MAX, 1, true},
                 {INT_MAX, 2, false},
                 {INT_MAX - 9, 10, true},
                 {INT_MAX - 9, 11, false},
                 {INT_MIN, INT_MAX, true},
                 {1, INT_MAX, true},
                 {2, INT_MAX, false},
                 {-1, INT_MAX, true}};
    const CommandLine line("ardevon-demo", "Demonstrates the shared command line.");
    for (const auto& c : cases) {
        std::ostringstream err;
        const int status = line.checkSeedAndVehicles(c.seed, c.vehicles, err);
        if (c.accepted) {
            EXPECT_EQ(status, CommandLine::statusGoOn) << c.seed << " + " << c.vehicles;
            EXPECT_EQ(err.str(), "");
        } else {
            EXPECT_EQ(status, CommandLine::statusUsage) << c.seed << " + " << c.vehicles;
            EXPECT_EQ(err.str(), "ardevon-demo: --seed plus --vehicles exceeds 2147483647 (see "
                                 "ardevon-demo --help)\n");
        }
    }
}
