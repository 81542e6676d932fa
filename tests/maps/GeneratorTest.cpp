// The city generator on sizes a user may ask for: every city it makes loads cleanly and
// holds a sound network; the seed changes the city; bad arguments write nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "CityCheck.h"
#include "support/ScratchDir.h"

namespace {

// Runs ardevon-citygen with the arguments; its output goes to a file in dir.
int runCitygen(const std::string& arguments, const ScratchDir& dir) {
    const std::string command = "'" + binaryDir() + "/ardevon-citygen' " + arguments + " > '" +
                                dir.file("output.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Size {
    int width, height, seed;
};

TEST(Citygen, MakesSoundCitiesOfAnySize) {
    const Size sizes[] = {{8, 8, 1}, {8, 61, 2}, {70, 9, 3}, {101, 37, 5}, {255, 180, 8}};
    for (const Size& size : sizes) {
        const std::string shape = std::to_string(size.width) + " x " + std::to_string(size.height) +
                                  " seed " + std::to_string(size.seed);
        SCOPED_TRACE(shape);
        ScratchDir dir;
        const std::string arguments = "--width " + std::to_string(size.width) + " --height " +
                                      std::to_string(size.height) + " --name town --out '" +
                                      dir.path() + "' --seed ";
        ASSERT_EQ(runCitygen(arguments + std::to_string(size.seed), dir), 0)
            << ScratchDir::read(dir.file("output.txt"));
        const CityFacts facts = checkCity(dir.file("town.city"), dir.file("town.gcity"));
        EXPECT_EQ(facts.width, size.width);
        EXPECT_EQ(facts.height, size.height);
        EXPECT_GT(facts.buildings, 0);

        const std::string first = ScratchDir::read(dir.file("town.city"));
        ASSERT_EQ(runCitygen(arguments + std::to_string(size.seed + 1), dir), 0);
        EXPECT_NE(ScratchDir::read(dir.file("town.city")), first) << "the seed changes nothing";
    }
}

TEST(Citygen, RejectsBadArgumentsWithoutWritingFiles) {
    struct Case {
        const char* arguments;
        int status;
    };
    const Case cases[] = {
        {"", 2},
        {"--width 24 --height 24 --seed 1", 2},
        {"--width 7 --height 24 --seed 1 --name town", 2},
        {"--width 24 --height 256 --seed 1 --name town", 2},
        {"--width 24x --height 24 --seed 1 --name town", 2},
        {"--width 24 --height 24 --seed -1 --name town", 2},
        {"--width 24 --height 24 --seed 1 --name ../town", 2},
        {"--width 24 --height 24 --seed 1 --name 'two words'", 2},
        {"--width 24 --height 24 --seed 1 --name abcdefghijklmnopqrstuvwxyz1234", 2},
        {"--width 24 --height 24 --seed 1 --name town --colour red", 2},
        {"--width 24 --height 24 --seed 1 --name", 2},
        // A folder that cannot be made: below a file.
        {"--width 24 --height 24 --seed 1 --name town --out output.txt/folder", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Run in a folder that has the default output folder, so that arguments taken
        // wrongly for good ones would leave files there.
        ScratchDir dir;
        std::filesystem::create_directory(dir.file("maps"));
        const std::string command = "cd '" + dir.path() + "' && '" + binaryDir() +
                                    "/ardevon-citygen' " + c.arguments + " > output.txt 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << ScratchDir::read(dir.file("output.txt"));
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("maps"))) << "files written";
    }
}

} // namespace
