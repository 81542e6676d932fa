// Files that lose or change data if read leniently: each is refused with one message that
// names the file, the section, the record and the field; the sound variants beside them
// load as they always have.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "city/City.h"
#include "city/MessageList.h"
#include "support/ScratchDir.h"

namespace {

// Picks the loader: a city file goes through City::load, a buildings file through
// City::loadBuildings on top of baseCity.
enum class Kind { CityFile, BuildingsFile };

// One row of the table below, filled by position, so a new field has to go into all rows in the
// same place. The result and the buildings kept are separate expectations: BuildingTypeFour is
// refused at record 2, yet the building of record 1 stays in the city.
struct HostileCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    Kind kind;
    const char* text;
    // What the loader must return. A row with true also has an empty message, so a sound file has
    // to load without a word.
    bool loads;
    size_t buildings;    // for buildings files: the buildings kept
    const char* message; // every message, the path written as P; empty for none
};

// The buildings files go on this 10 x 10 city.
const char* const baseCity = "[Globals] base 10 10 0 0 0 [Intersections] [Roads] [Zones]";
// The city files vary this 3 x 3 city with one intersection and one zone.
#define CITY_HEAD "[Globals] T 3 3 1 0 1 [Intersections] 0 1 1 -1 -1 -1 -1 [Roads] "

// Records count from 1 in the messages but signal codes from 0, so the 1.5 in second place is code
// 1. A number too large for 32 bits is reported as the limit it was clamped to: 2147483648 appears
// as 2147483647. An overlong token appears as its first 29 characters and three dots. Between
// sections a plain word such as notes is passed over, while a number or a token with a bracket is
// refused.
const HostileCase hostileCases[] = {
    // Section headers cut short or misspelt.
    {"CityHeaderCutAtTheEnd", Kind::CityFile, CITY_HEAD "[Zones] 1 0 0 [Zon", false, 0,
     "Invalid file <P> : unexpected header [Zon (after [Zones] record 1)\n"},
    {"CityHeaderMisspelt", Kind::CityFile, CITY_HEAD "[zones] 1 0 0", false, 0,
     "Invalid file <P> : unexpected header [zones] (after [Roads])\n"},
    {"CityHeaderWithoutItsBracket", Kind::CityFile, CITY_HEAD "Zones] 1 0 0", false, 0,
     "Invalid file <P> : unexpected header Zones] (after [Roads])\n"},
    {"CityGlobalsAgain", Kind::CityFile, CITY_HEAD "[Zones] 1 0 0 [Globals] T 3 3", false, 0,
     "Invalid file <P> : unexpected header [Globals] (after [Zones] record 1)\n"},
    {"CityWithABuildingsHeader", Kind::CityFile, CITY_HEAD "[Zones] 1 0 0 [Buildings]", false, 0,
     "Invalid file <P> : unexpected header [Buildings] (after [Zones] record 1)\n"},
    {"BuildingsHeaderCutShort", Kind::BuildingsFile, "[Globals] 2 [Buil", false, 0,
     "Invalid file <P> : unexpected header [Buil (after [Globals])\n"},
    {"BuildingsHeaderMisspelt", Kind::BuildingsFile, "[Globals] 1 [Building] 1 0 0 1 1 1", false, 0,
     "Invalid file <P> : unexpected header [Building] (after [Globals])\n"},
    {"BuildingsHeaderCutInASecondSection", Kind::BuildingsFile,
     "[Globals] 1 [Buildings] 1 0 0 1 1 1 [Buildings", false, 1,
     "Invalid file <P> : unexpected header [Buildings (after [Buildings] record 1)\n"},
    // Counts: negative, or more or fewer records than they say.
    {"BuildingsCountNegative", Kind::BuildingsFile, "[Globals] -1 [Buildings] 1 0 0 1 1 1", false,
     0,
     "Invalid file <P> : invalid building count ([Globals], count -1 outside 0 to 2147483647)\n"},
    {"BuildingsMoreThanTheCount", Kind::BuildingsFile,
     "[Globals] 1 [Buildings] 1 0 0 1 1 1 2 1 1 1 1 1", false, 1,
     "Invalid file <P> : section [Buildings] holds more records than its count 1 (record 2 "
     "begins with 2)\n"},
    {"BuildingsFewerThanTheCount", Kind::BuildingsFile, "[Globals] 2 [Buildings] 1 0 0 1 1 1",
     false, 1,
     "Invalid file <P> : section [Buildings] ends after 1 of 2 records (record 2, type: end of "
     "file)\n"},
    {"ZonesMoreThanTheCount", Kind::CityFile, CITY_HEAD "[Zones] 1 0 0 2 2 2", false, 0,
     "Invalid file <P> : section [Zones] holds more records than its count 1 (record 2 begins "
     "with 2)\n"},
    {"RoadsWithCountZeroAndARecord", Kind::CityFile, CITY_HEAD "0 0 [Zones] 1 0 0", false, 0,
     "Invalid file <P> : section [Roads] holds more records than its count 0 (record 1 begins "
     "with 0)\n"},
    {"CityGlobalsWithAValueMore", Kind::CityFile,
     "[Globals] T 3 3 0 0 0 4 [Intersections] [Roads] [Zones]", false, 0,
     "Invalid file <P> : number 4 after the values of [Globals]\n"},
    {"CityGlobalsCutShort", Kind::CityFile, "[Globals] T 3", false, 0,
     "Invalid file <P> : section [Globals] ends before its height (end of file)\n"},
    // Junk after a number, or no number at all.
    {"CityWidthWithJunk", Kind::CityFile, "[Globals] T 24x 3 0 0 0 [Intersections] [Roads] [Zones]",
     false, 0, "Invalid file <P> : not a number ([Globals], width 24x)\n"},
    {"ZoneColumnWithJunk", Kind::CityFile, CITY_HEAD "[Zones] 1 0x 0", false, 0,
     "Invalid file <P> : not a number ([Zones] record 1, col 0x)\n"},
    {"SignalCodeAsAFraction", Kind::CityFile,
     "[Globals] T 3 3 1 0 0 [Intersections] 0 1 1 -1 1.5 -1 -1 [Roads] [Zones]", false, 0,
     "Invalid file <P> : not a number ([Intersections] record 1, code 1 1.5)\n"},
    {"BuildingHeightWithJunk", Kind::BuildingsFile, "[Globals] 1 [Buildings] 1 0 0 1 24x 1", false,
     0, "Invalid file <P> : not a number ([Buildings] record 1, height 24x)\n"},
    {"BuildingCountAWord", Kind::BuildingsFile, "[Globals] many [Buildings] 1 0 0 1 1 1", false, 0,
     "Invalid file <P> : not a number ([Globals], count many)\n"},
    {"NumberLongerThanAToken", Kind::BuildingsFile,
     "[Globals] 1 [Buildings] 1 0 0 1 000000000000000000000000000001 1", false, 0,
     "Invalid file <P> : token longer than 29 characters ([Buildings] record 1, height "
     "00000000000000000000000000000...)\n"},
    {"NameLongerThanAToken", Kind::CityFile,
     "[Globals] NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN 3 3 0 0 0 [Intersections] [Roads] [Zones]", false, 0,
     "Invalid file <P> : token longer than 29 characters ([Globals], name "
     "NNNNNNNNNNNNNNNNNNNNNNNNNNNNN...)\n"},
    // Values that do not fit their field.
    {"BuildingTypeZero", Kind::BuildingsFile, "[Globals] 1 [Buildings] 0 0 0 1 1 1", false, 0,
     "Invalid file <P> : invalid building type ([Buildings] record 1, type 0 outside 1 to 3)\n"},
    {"BuildingTypeFour", Kind::BuildingsFile, "[Globals] 2 [Buildings] 3 0 0 1 1 1 4 0 0 1 1 1",
     false, 1,
     "Invalid file <P> : invalid building type ([Buildings] record 2, type 4 outside 1 to 3)\n"},
    {"BuildingSizeXOf256", Kind::BuildingsFile, "[Globals] 1 [Buildings] 1 0 0 256 1 1", false, 0,
     "Invalid file <P> : invalid building size or position ([Buildings] record 1, size x 256 "
     "outside 0 to 255)\n"},
    {"BuildingHeightOf257", Kind::BuildingsFile, "[Globals] 1 [Buildings] 1 0 0 1 257 1", false, 0,
     "Invalid file <P> : invalid building size or position ([Buildings] record 1, height 257 "
     "outside 0 to 255)\n"},
    {"BuildingSizeZOf2To31", Kind::BuildingsFile, "[Globals] 1 [Buildings] 1 0 0 1 1 2147483648",
     false, 0,
     "Invalid file <P> : invalid building size or position ([Buildings] record 1, size z "
     "2147483647 outside 0 to 255)\n"},
    // Sound files load as they always have, a byte-order mark first included.
    {"CityAfterAByteOrderMark", Kind::CityFile,
     "\xEF\xBB\xBF[Globals] T 3 3 0 0 0 [Intersections] [Roads] [Zones]", true, 0, ""},
    {"BuildingsAfterAByteOrderMark", Kind::BuildingsFile,
     "\xEF\xBB\xBF[Globals] 1 [Buildings] 1 0 0 1 1 1", true, 1, ""},
    {"CityWithWordsAndSignedNumbers", Kind::CityFile,
     "made-by hand --width 3\n[Globals] T +3 3 1 0 1 notes [Intersections] +0 1 1 -1 -1 -1 -1 "
     "[Roads] [Zones] 1 0 0 end",
     true, 0, ""},
    {"BuildingsLargestSizes", Kind::BuildingsFile, "[Globals] 1 [Buildings] 3 9 9 255 255 255",
     true, 1, ""},
};

#undef CITY_HEAD

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostileCase. Without it a failure would show the bytes of the struct instead of the case's name.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// Lets the table spell out whole messages without knowing where the scratch folder lies: "Invalid
// file </x/t.city> :" becomes "Invalid file <P> :". The search goes on from the P just put in, so
// path must be longer than that one letter; each replacement then shortens the text and the loop
// ends.
std::string withPathAsP(const MessageList& messages, const std::string& path) {
    std::string text = messages.text();
    for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
        text.replace(at, path.size(), "P");
    return text;
}

// Needs no members, as the test body sets up its own folder and city. The parameterized tests run
// under the suite name Loaders/HostileFiles, which keeps them apart from the plain TEST further
// down; GoogleTest does not let one suite mix two fixture classes.
class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

// Writes the row's text to a real file and loads it by path, so opening and reading are covered
// along with parsing. The result, the buildings kept and the message text are checked with EXPECT,
// so one run shows all the differences of a row.
TEST_P(HostileFiles, AreRefusedNamingTheRecordAndField) {
    const HostileCase& c = GetParam();
    ScratchDir dir;
    const bool buildings = c.kind == Kind::BuildingsFile;
    const std::string path = dir.write(buildings ? "t.gcity" : "t.city", c.text);
    City city;
    MessageList messages;
    bool loaded = false;
    if (buildings) {
        MessageList base;
        // Buildings need a grid to stand on. The base city reports into its own list, so nothing
        // it says can mix with the messages compared below.
        ASSERT_TRUE(city.loadText(baseCity, "base.city", base, nullptr)) << base.text();
        loaded = city.loadBuildings(path.c_str(), messages);
        // Checked after a refusal too: the records read before the bad one stay, so a caller
        // cannot take a false result to mean that the city is unchanged.
        EXPECT_EQ(city.buildings().size(), c.buildings);
    } else {
        loaded = city.load(path.c_str(), messages, nullptr);
    }
    EXPECT_EQ(loaded, c.loads);
    // Compares the whole text, not a part of it, so a second message following from the first
    // error would fail the case.
    EXPECT_EQ(withPathAsP(messages, path), c.message);
}

// The lambda names a test after its row, as in
// Loaders/HostileFiles.AreRefusedNamingTheRecordAndField/BuildingTypeZero, so a row can be run
// alone by name and moving rows does not rename tests.
INSTANTIATE_TEST_SUITE_P(Loaders, HostileFiles, ::testing::ValuesIn(hostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every file that cannot be opened is named with the system's reason.
TEST(HostileFiles, FilesThatCannotBeOpenedSayWhy) {
    ScratchDir dir;
    const std::string loop = dir.file("loop.city");
    // symlink does not look up its target, so a link to itself can be made; only opening it fails.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    const std::string dangling = dir.file("dangling.gcity");
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dangling.c_str()), 0);
    // The folder's reason is not an errno text like the other three: Linux lets a folder be opened
    // for reading, so it has to be told apart by its file type.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{dir.file("absent.city"), "No such file or directory"},
                 {loop, "Too many levels of symbolic links"},
                 {dangling, "No such file or directory"},
                 {dir.path(), "not a regular file"}};
    for (const auto& c : cases) {
        // The city is still empty when loadBuildings runs, since load has just failed; the
        // unopenable file must be what gets reported, not the lack of a grid.
        City city;
        MessageList messages;
        EXPECT_FALSE(city.load(c.path.c_str(), messages, nullptr));
        EXPECT_FALSE(city.loadBuildings(c.path.c_str(), messages));
        const std::string line = "Cannot open file <" + c.path + "> : " + c.reason + "\n";
        // Both loaders add to the same list and must word the failure alike, hence the same line
        // twice.
        EXPECT_EQ(messages.text(), line + line);
    }
}

} // namespace
