// ardevon-citygen writes where it is told and makes the folder when it is missing: a
// fresh folder gets maps/, --out any folder, nested or not; a file in the way is refused.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

// Runs the city generator in a scratch folder with a fixed 10 by 8 city named town, so that the
// output arguments are what differs from case to case. The first test expects both town.city and
// town.gcity in the folder asked for. The second puts a plain file at maps and expects status 1, a
// single line of error and the file unchanged.
ProgramResult citygen(const ScratchDir& dir, std::vector<std::string> out) {
    RunOptions options;
    options.args = {"--width", "10", "--height", "8", "--seed", "3", "--name", "town"};
    options.args.insert(options.args.end(), out.begin(), out.end());
    options.withDisplay = false;
    return runProgram(binaryDir() + "/ardevon-citygen", dir.path(), options);
}

TEST(CitygenFolder, MakesTheFolderItIsToldToWriteInto) {
    const struct {
        std::vector<std::string> args;
        const char* folder;
    } cases[] = {
        {{}, "maps"},
        {{"--out", "towns"}, "towns"},
        {{"--out", "a/b/c"}, "a/b/c"},
        {{"--out", "maps/"}, "maps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // A new folder for each case matters because two cases write to maps: in a shared folder
        // the "maps/" case could pass on files left by the first.
        ScratchDir dir;
        const ProgramResult run = citygen(dir, c.args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(c.folder) + "/town.city"));
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(c.folder) + "/town.gcity"));
    }
}

TEST(CitygenFolder, AFileInThePlaceOfTheFolderIsOneLineAndStatusOne) {
    ScratchDir dir;
    dir.write("maps", "a file, not a folder\n");
    const ProgramResult run = citygen(dir, {});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err.find("ardevon-citygen: cannot make folder maps: "), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(ScratchDir::read(dir.file("maps")), "a file, not a folder\n");
}

} // namespace
