// The cities a user can choose: the working directory's maps first, then the installed
// ones, each with the grid size of its header; a local name hides the installed one.
#include <gtest/gtest.h>

#include "cli/CityCatalog.h"
#include "cli/CityPaths.h"
#include "cli/DataFolders.h"
#include "support/ScratchDir.h"

namespace {

// Puts the name and then the size after the [Globals] marker, so header("small", 30, 30) has the
// line "30 30" below "small"; the catalog sorts by that size and shows it.
std::string header(const std::string& name, int w, int h) {
    return "made-by hand\n\n[Globals]\n" + name + "\n" + std::to_string(w) + " " +
           std::to_string(h) + "\n0 0 0\n[Intersections]\n";
}

TEST(CityCatalog, LocalCitiesFirstThenInstalledOnesWithTheirGridSizes) {
    ScratchDir work, installed;
    work.write("maps/mytown.city", header("mytown", 80, 60));
    // Neither this buildings file nor the text file makes an entry: six .city files, less the
    // hidden small, leave the five entries expected below.
    work.write("maps/mytown.gcity", "");
    work.write("maps/small.city", header("small", 30, 30)); // hides the installed small
    work.write("maps/notes.txt", "not a city");
    // Has no [Globals] marker, so no size can be read; the file stays listed all the same, with 0
    // by 0 cells, which sorts it ahead of small.
    work.write("maps/broken.city", "no header here");
    installed.write("maps/small.city", header("small", 24, 24));
    installed.write("maps/medium.city", header("medium", 64, 64));
    installed.write("maps/big.city", header("big", 255, 255));

    const CityCatalog catalog(DataFolders(work.path(), installed.path()));
    struct Expected {
        const char* name;
        int width, height;
        bool local;
    };
    // Within a folder from the smallest grid up; an unreadable header counts as no cells.
    const Expected expected[] = {{"broken", 0, 0, true},
                                 {"small", 30, 30, true},
                                 {"mytown", 80, 60, true},
                                 {"medium", 64, 64, false},
                                 {"big", 255, 255, false}};
    // Must stop the test on a mismatch, since the loop and the fixed indices below would read past
    // a shorter list.
    ASSERT_EQ(catalog.entries().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CityEntry& entry = catalog.entries()[i];
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.name, expected[i].name);
        EXPECT_EQ(entry.width, expected[i].width);
        EXPECT_EQ(entry.height, expected[i].height);
        EXPECT_EQ(entry.local, expected[i].local);
    }
    EXPECT_EQ(catalog.entries()[2].cityPath, work.file("maps") + "/mytown.city");
    EXPECT_EQ(catalog.entries()[2].buildingsPath, work.file("maps") + "/mytown.gcity");
    EXPECT_EQ(catalog.entries()[4].cityPath, installed.file("maps") + "/big.city");
    EXPECT_EQ(CityCatalog::describe(catalog.entries()[2]), "mytown  80 x 60");
    EXPECT_EQ(CityCatalog::describe(catalog.entries()[0]), "broken  ?");

    // The lookup ignores case, and a null result must end the test here because the next line
    // dereferences it.
    ASSERT_NE(catalog.find("MEDIUM"), nullptr);
    EXPECT_EQ(catalog.find("MEDIUM")->name, "medium");
    EXPECT_EQ(catalog.find("small")->local, true);
    EXPECT_EQ(catalog.find("nosuch"), nullptr);
    EXPECT_TRUE(CityCatalog(std::vector<std::string>{}).entries().empty());
}

TEST(CityCatalog, GridSizeOnlyFromAWellFormedHeader) {
    ScratchDir dir;
    const struct {
        const char* text;
        bool read;
        int width, height;
    } cases[] = {
        {"[Globals]\ntown 8 9 0 0 0\n", true, 8, 9},
        {"made-by x --width 5\n[Globals] t 255 1 0 0 0", true, 255, 1},
        {"[Globals]\ntown 256 9 0 0 0\n", false, 0, 0},
        {"[Globals]\ntown -8 9 0 0 0\n", false, 0, 0},
        {"[Globals]\ntown 8\n", false, 0, 0},
        {"", false, 0, 0},
    };
    // Sides up to 255 are read and 256 is refused. Text ahead of [Globals] is skipped, so the 5 of
    // the second case is not taken for a width. A refusal must leave both outputs at 0: "town 8"
    // has a width but no height, and the 8 must not reach w.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.write("c.city", c.text);
        int w = 0, h = 0;
        EXPECT_EQ(CityCatalog::readGridSize(path, w, h), c.read);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    int w = 0, h = 0;
    EXPECT_FALSE(CityCatalog::readGridSize(dir.file("missing.city"), w, h));
}

TEST(CityPaths, InstalledCitiesStayReachableBesideALocalMapsFolder) {
    ScratchDir work, installed;
    work.write("maps/mytown.city", "");
    installed.write("maps/small.city", "");
    installed.write("maps/mytown.city", "");
    const DataFolders folders(work.path(), installed.path());
    // The search goes by file, not by folder: the working directory has a maps folder but no
    // small.city in it, so the installed one is taken, and the buildings path follows it there
    // although no such file was written.
    EXPECT_EQ(CityPaths::find("small", folders).city, installed.file("maps") + "/small.city");
    EXPECT_EQ(CityPaths::find("small", folders).buildings, installed.file("maps") + "/small.gcity");
    EXPECT_EQ(CityPaths::find("mytown", folders).city, work.file("maps") + "/mytown.city");
    // Found nowhere: the working directory's path, which the loader's message names.
    EXPECT_EQ(CityPaths::find("nosuch", folders).city, work.file("maps") + "/nosuch.city");
    EXPECT_EQ(CityPaths::find("/x/y.city", folders).buildings, "/x/y.gcity");
    EXPECT_EQ(folders.folders("maps"),
              (std::vector<std::string>{work.file("maps") + "/", installed.file("maps") + "/"}));
    // Both directories are the same here, so the folder must be listed only once.
    EXPECT_EQ(DataFolders(work.path(), work.path()).folders("maps").size(), 1u);
}

} // namespace
