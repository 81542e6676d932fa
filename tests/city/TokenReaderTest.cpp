#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "city/TokenReader.h"
#include "support/ScratchDir.h"

namespace {

TEST(TokenReader, SplitsOnEveryBlankAndReadsEmptyAfterTheEnd) {
    ScratchDir dir;
    const std::string longRun(40, 'a');
    const std::string path =
        dir.write("t.txt", " one\ttwo\r\nthree\vfour\ffive  " + longRun + "b six");
    TokenReader reader;
    ASSERT_EQ(reader.openFile(path.c_str()), FileRead::Ok);
    for (const char* expected : {"one", "two", "three", "four", "five"})
        EXPECT_EQ(reader.next(), expected);
    EXPECT_EQ(reader.next(), std::string(TokenReader::maxTokenLength, 'a'));
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next(), "six");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.next(), "");
    EXPECT_EQ(reader.nextInt(), 0);

    TokenReader missing;
    EXPECT_EQ(missing.openFile(dir.file("absent").c_str()), FileRead::CannotOpen);
    EXPECT_TRUE(missing.atEnd());
    EXPECT_EQ(missing.next(), "");
}

TEST(TokenReader, NumbersReadLikeAtoi) {
    const struct {
        const char* token;
        int value;
    } cases[] = {{"42", 42},
                 {"-7", -7},
                 {"+3", 3},
                 {"12abc", 12},
                 {"abc", 0},
                 {"-", 0},
                 {"--1", 0},
                 {"007", 7},
                 {"2147483647", INT_MAX},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN},
                 {"3.9", 3}};
    std::string text;
    for (const auto& c : cases)
        text += std::string(c.token) + "\n";
    TokenReader reader;
    reader.openText(text);
    for (const auto& c : cases)
        EXPECT_EQ(reader.nextInt(), c.value) << c.token;
}

TEST(TokenReader, FindStopsAtTheHeaderOrTheEnd) {
    TokenReader reader;
    reader.openText("x [globals] [Globals] 5");
    EXPECT_TRUE(reader.find("[Globals]"));
    EXPECT_EQ(reader.nextInt(), 5);
    EXPECT_FALSE(reader.find("[Globals]"));
}

} // namespace
