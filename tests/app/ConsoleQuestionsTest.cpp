// The console's two questions: the city menu and the full-screen yes/no question, fed
// from in-memory streams.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CityMenu.h"
#include "app/QuestionBox.h"
#include "cli/CityCatalog.h"
#include "support/ScratchDir.h"

namespace {

// Runs ask on a stream holding input and returns what it wrote.
template <typename Ask> std::string transcript(const std::string& input, Ask ask) {
    // fmemopen takes a writable buffer, hence the copy, which must outlive inFile.
    std::string in = input;
    // An empty input reads /dev/null, which ends at once, because fmemopen may refuse a buffer of
    // size 0.
    FILE* inFile = in.empty() ? std::fopen("/dev/null", "r") : fmemopen(in.data(), in.size(), "r");
    char* outBuffer = nullptr;
    size_t outSize = 0;
    FILE* outFile = open_memstream(&outBuffer, &outSize);
    ask(inFile, outFile);
    // Closing outFile flushes it and brings outBuffer and outSize up to date, so the text is
    // copied only afterwards. The buffer came from malloc and is freed here.
    std::fclose(inFile);
    std::fclose(outFile);
    std::string out(outBuffer, outSize);
    std::free(outBuffer);
    return out;
}

// The menu is expected once per call of ask; each rejected answer adds menuError and does not
// repeat the menu.
constexpr const char* menu =
    "\nLoad the city :\n  [1] Small\n  [2] Medium\n  [3] Big\n\nChoice : ? ";
constexpr const char* menuError = "\nError, enter your choice : ? ";

// A catalog of the three shipped names and a generated town.
struct FourCities {
    FourCities() {
        for (const char* name : {"small", "medium", "big", "mytown"})
            dir.write(std::string("maps/") + name + ".city", "[Globals]\nx 8 8 0 0 0\n");
    }
    ScratchDir dir;
};

class CityMenuTest : public ::testing::Test {
  protected:
    FourCities cities_;
    // Declared after cities_, since members are initialised in that order and the catalog is given
    // the folder that cities_ has filled.
    const CityCatalog catalog_{std::vector<std::string>{cities_.dir.file("maps") + "/"}};
};

TEST_F(CityMenuTest, AsksAgainUntilANumberOrANameAndStopsAtTheEndOfInput) {
    struct Case {
        std::string input;
        std::string city; // "": the input ended
        int errorPrompts;
    };
    // Numbers reach only 1 to 3, so "4" is an error although the catalog holds four cities. A
    // rejected number leaves the rest of its line to be read: "7 big" gives one error and then
    // big. A rejected word drops its line: in "x 1 2" the 1 is not taken, and the 3 on the next
    // line answers. A number too large for 64 bits counts as one error like any other.
    const Case cases[] = {
        {"1\n", "small", 0},
        {"  3", "big", 0},
        {"0\n4\n-1\n2\n", "medium", 3},
        {"medium\n", "medium", 0},
        {"MyTown\n", "mytown", 0}, // any city of the catalog, in any case
        {"nosuch\n2\n", "medium", 1},
        {"2x\n", "medium", 0},    // the number is read, the rest waits
        {"x 1 2\n3\n", "big", 1}, // a word that names no city discards the rest of its line
        {"7 big\n", "big", 1},
        {"-\n+3\n", "big", 1},
        {"99999999999999999999\n1\n", "small", 1},
        {"", "", 0},
        {"word", "", 1},
        {"5\n", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        // A value ask does not return in these cases, so that an empty city is known to come from
        // ask.
        std::string city = "-";
        const std::string out = transcript(c.input, [&](FILE* in, FILE* out) {
            CityMenu menu(catalog_);
            city = menu.ask(in, out);
        });
        EXPECT_EQ(city, c.city);
        std::string expected = menu;
        for (int i = 0; i < c.errorPrompts; ++i)
            expected += menuError;
        EXPECT_EQ(out, expected);
    }
}

TEST_F(CityMenuTest, AnswersEachLineAsItArrives) {
    std::string out = transcript("", [&](FILE*, FILE* out) {
        CityMenu menu(catalog_);
        // feed returns "" while it has no answer; the pieces "sm" and "all" are joined until the
        // line end arrives.
        EXPECT_EQ(menu.feed("sm", out), "");
        EXPECT_EQ(menu.feed("all", out), "") << "answered before the line ended";
        EXPECT_EQ(menu.feed("\n", out), "small");
    });
    // Empty because feed writes no menu; in the cases above the menu text came through ask.
    EXPECT_EQ(out, "");
    out = transcript("", [&](FILE*, FILE* out) {
        CityMenu menu(catalog_);
        // The 9 is rejected at its line end, which writes the one menuError expected below, while
        // "big" stays pending until finish.
        EXPECT_EQ(menu.feed("9\nbig", out), "");
        EXPECT_EQ(menu.finish(out), "big"); // the last line had no line end
    });
    EXPECT_EQ(out, menuError);
}

TEST(CityMenu, NumbersNameTheThreeCitiesWhateverTheCatalogHolds) {
    // With no folders the catalog is empty, yet 3 still gives big: the numbers do not depend on
    // what the catalog finds.
    const CityCatalog none{std::vector<std::string>{}};
    CityMenu menu(none);
    std::string chosen;
    transcript("3\n", [&](FILE* in, FILE* out) { chosen = menu.ask(in, out); });
    EXPECT_EQ(chosen, "big");
    EXPECT_STREQ(CityMenu::cityName(1), "small");
    EXPECT_STREQ(CityMenu::cityName(2), "medium");
    EXPECT_STREQ(CityMenu::cityName(3), "big");
    EXPECT_EQ(CityMenu::cityName(0), nullptr);
    EXPECT_EQ(CityMenu::cityName(4), nullptr);
}

TEST(QuestionBox, OnlyYAndYesMeanYes) {
    struct Case {
        std::string input;
        QuestionBox::Answer answer;
    };
    // Case, surrounding blanks and a carriage return do not matter, but blanks inside the word do:
    // "y e s" is No. The first line decides, so "no" followed by "y" stays No, and an input that
    // ends without an answer is No as well.
    const Case cases[] = {
        {"y\n", QuestionBox::Yes},    {"YES\n", QuestionBox::Yes}, {"  Yes \r\n", QuestionBox::Yes},
        {"yes", QuestionBox::Yes},    {"n\n", QuestionBox::No},    {"\n", QuestionBox::No},
        {"", QuestionBox::No},        {"yess\n", QuestionBox::No}, {"y e s\n", QuestionBox::No},
        {"no\ny\n", QuestionBox::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        // Starts as Yes, so that each No below must have been set by askOn.
        QuestionBox::Answer answer = QuestionBox::Yes;
        const std::string out = transcript(c.input, [&](FILE* in, FILE* out) {
            answer = QuestionBox::askOn(in, out, "Caption?", "Some text");
        });
        EXPECT_EQ(answer, c.answer);
        // The question appears once whatever the answer, as an unknown word means No and is not
        // asked again.
        EXPECT_EQ(out, "\nCaption?\nSome text [y/N] ? ");
    }
}

} // namespace
