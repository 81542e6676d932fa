// The console's two questions: the city menu and the full-screen yes/no question, fed
// from in-memory streams.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/CityMenu.h"
#include "app/QuestionBox.h"

namespace {

// Runs ask on a stream holding input and returns what it wrote.
template <typename Ask> std::string transcript(const std::string& input, Ask ask) {
    std::string in = input;
    FILE* inFile = in.empty() ? std::fopen("/dev/null", "r") : fmemopen(in.data(), in.size(), "r");
    char* outBuffer = nullptr;
    size_t outSize = 0;
    FILE* outFile = open_memstream(&outBuffer, &outSize);
    ask(inFile, outFile);
    std::fclose(inFile);
    std::fclose(outFile);
    std::string out(outBuffer, outSize);
    std::free(outBuffer);
    return out;
}

constexpr const char* menu =
    "\nLoad the city :\n  [1] Small\n  [2] Medium\n  [3] Big\n\nChoice : ? ";
constexpr const char* menuError = "\nError, enter your choice : ? ";

TEST(CityMenu, AsksAgainUntilOneToThreeAndStopsAtTheEndOfInput) {
    struct Case {
        std::string input;
        int choice; // 0: the input ended
        int errorPrompts;
    };
    const Case cases[] = {
        {"1\n", 1, 0},
        {"  3", 3, 0},
        {"0\n4\n-1\n2\n", 2, 3},
        {"medium\n2\n", 2, 1},
        {"2x\n", 2, 0},       // the number is read, the rest waits
        {"x 1 2\n3\n", 3, 1}, // a word discards the rest of its line
        {"-\n+3\n", 3, 1},
        {"99999999999999999999\n1\n", 1, 1},
        {"", 0, 0},
        {"word", 0, 1},
        {"5\n", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        int choice = -1;
        const std::string out =
            transcript(c.input, [&](FILE* in, FILE* out) { choice = CityMenu::ask(in, out); });
        EXPECT_EQ(choice, c.choice);
        std::string expected = menu;
        for (int i = 0; i < c.errorPrompts; ++i)
            expected += menuError;
        EXPECT_EQ(out, expected);
    }
}

TEST(CityMenu, ChoicesNameTheThreeCities) {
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
    const Case cases[] = {
        {"y\n", QuestionBox::Yes},    {"YES\n", QuestionBox::Yes}, {"  Yes \r\n", QuestionBox::Yes},
        {"yes", QuestionBox::Yes},    {"n\n", QuestionBox::No},    {"\n", QuestionBox::No},
        {"", QuestionBox::No},        {"yess\n", QuestionBox::No}, {"y e s\n", QuestionBox::No},
        {"no\ny\n", QuestionBox::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        QuestionBox::Answer answer = QuestionBox::Yes;
        const std::string out = transcript(c.input, [&](FILE* in, FILE* out) {
            answer = QuestionBox::askOn(in, out, "Caption?", "Some text");
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(out, "\nCaption?\nSome text [y/N] ? ");
    }
}

} // namespace
