// The data folders: the working directory's first, then the installation's, and the
// working directory's name when neither has it.
#include <gtest/gtest.h>

#include "cli/CityPaths.h"
#include "cli/DataFolders.h"
#include "support/ScratchDir.h"

namespace {

TEST(DataFolders, WorkingDirectoryFirstThenInstalledFolder) {
    ScratchDir work, installed;
    installed.write("maps/small.city", "");
    installed.write("gfx/opengl.tga", "");
    work.write("maps/mine.city", "");

    const DataFolders folders(work.path(), installed.path());
    EXPECT_EQ(folders.folder("maps"), work.file("maps") + "/");
    EXPECT_EQ(folders.folder("gfx"), installed.file("gfx") + "/");
    EXPECT_EQ(folders.folder("sounds"), work.file("sounds") + "/");

    // Without an installed folder, or when it lacks the folder too.
    EXPECT_EQ(DataFolders(work.path(), "").folder("gfx"), work.file("gfx") + "/");
    EXPECT_EQ(DataFolders(work.path(), work.path() + "/nowhere").folder("gfx"),
              work.file("gfx") + "/");
    // The working directory as such keeps paths relative, as messages show them.
    EXPECT_EQ(DataFolders("", installed.path()).folder("nosuch-folder"), "nosuch-folder/");
}

TEST(CityPaths, NameInTheMapsFolderOrPathToACityFile) {
    const struct {
        const char* argument;
        const char* city;
        const char* buildings;
    } cases[] = {
        {"small", "maps/small.city", "maps/small.gcity"},
        {"maps/mytown.city", "maps/mytown.city", "maps/mytown.gcity"},
        {"/tmp/x/a.b.city", "/tmp/x/a.b.city", "/tmp/x/a.b.gcity"},
        {".city", "maps/.city.city", "maps/.city.gcity"}, // no stem: a name
        {"town.gcity", "maps/town.gcity.city", "maps/town.gcity.gcity"},
    };
    for (const auto& c : cases) {
        const CityPaths paths = CityPaths::resolve(c.argument, "maps/");
        EXPECT_EQ(paths.city, c.city) << c.argument;
        EXPECT_EQ(paths.buildings, c.buildings) << c.argument;
    }
    EXPECT_EQ(CityPaths::resolve("big", "/usr/share/ardevon/maps/").city,
              "/usr/share/ardevon/maps/big.city");
}

} // namespace
