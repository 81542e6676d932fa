// The command line of ardevon: the city, the start options and the toolkit's own
// options, which go to glutInit untouched.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/StartOptions.h"
#include "cli/CommandLine.h"

namespace {

// Checks how a command line becomes start options, without starting the program. Each test hands
// its words to a helper that builds an argument vector, runs the parser against string streams and
// returns status, options and both texts in one value. The tests then cover the defaults, a full
// mix of options and the rejected combinations.
struct Parsed {
    int status;
    StartOptions options;
    std::string out;
    std::string err;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "ardevon");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so they are taken only after the insert above,
    // which may move the strings, and args must outlive the parse call.
    for (std::string& a : args)
        argv.push_back(&a[0]);
    Parsed parsed{};
    std::ostringstream out, err;
    parsed.status = parsed.options.parse(static_cast<int>(argv.size()), argv.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(StartOptions, NoArgumentsAskAsBefore) {
    const Parsed parsed = parse({});
    EXPECT_EQ(parsed.status, CommandLine::statusGoOn);
    EXPECT_FALSE(parsed.options.cityGiven);
    EXPECT_EQ(parsed.options.vehicles, 1);
    EXPECT_FALSE(parsed.options.seedGiven);
    EXPECT_EQ(parsed.options.screen, StartOptions::Screen::Ask);
    EXPECT_FALSE(parsed.options.quiet);
    EXPECT_FALSE(parsed.options.referenceDraw);
    EXPECT_FALSE(parsed.options.paused);
    EXPECT_EQ(parsed.options.toolkitArgs, std::vector<std::string>{"ardevon"});
}

TEST(StartOptions, EveryOptionAndTheToolkitsOwn) {
    const Parsed parsed =
        parse({"-display", ":7", "maps/mytown.city", "--vehicles", "40", "--seed", "-3",
               "--fullscreen", "-iconic", "--quiet", "--reference-draw", "--paused"});
    ASSERT_EQ(parsed.status, CommandLine::statusGoOn) << parsed.err;
    EXPECT_TRUE(parsed.options.cityGiven);
    EXPECT_EQ(parsed.options.city, "maps/mytown.city");
    EXPECT_EQ(parsed.options.vehicles, 40);
    EXPECT_TRUE(parsed.options.seedGiven);
    EXPECT_EQ(parsed.options.seed, -3);
    EXPECT_EQ(parsed.options.screen, StartOptions::Screen::FullScreen);
    EXPECT_TRUE(parsed.options.quiet);
    EXPECT_TRUE(parsed.options.referenceDraw);
    EXPECT_TRUE(parsed.options.paused);
    // The program name stays first and the order is kept. ":7" goes along with "-display" and is
    // not taken for the city.
    EXPECT_EQ(parsed.options.toolkitArgs,
              (std::vector<std::string>{"ardevon", "-display", ":7", "-iconic"}));
    EXPECT_EQ(parse({"--window"}).options.screen, StartOptions::Screen::Window);
    // Zero is a valid count, while -1 is refused below.
    EXPECT_EQ(parse({"--vehicles", "0"}).options.vehicles, 0);
}

TEST(StartOptions, MistakesAreUsageErrors) {
    // The seed case pairs the largest 32-bit int with two vehicles.
    const std::vector<std::vector<std::string>> cases = {
        {"small", "extra"},
        {"--vehicles", "-1"},
        {"--vehicles"},
        {"--window", "--fullscreen"},
        {"--seed", "2147483647", "--vehicles", "2"},
        {"--nosuch"},
    };
    for (const std::vector<std::string>& args : cases) {
        const Parsed parsed = parse(args);
        EXPECT_EQ(parsed.status, CommandLine::statusUsage) << args[0];
        EXPECT_EQ(parsed.out, "");
        // Searching backwards from position 0 can match only at the start, so 0 means the message
        // begins with the program's name.
        EXPECT_EQ(parsed.err.rfind("ardevon: ", 0), 0u) << parsed.err;
    }
}

} // namespace
