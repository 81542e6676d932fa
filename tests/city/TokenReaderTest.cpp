/*
 * Checks how city files are split into tokens and how tokens are read as numbers. A TokenReader is
 * opened on a file or a text and then moves forward only, through next or find; after the end, or
 * after a failed open, it gives empty tokens instead of an error. cut tells whether the token just
 * read was shortened.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

#include "city/TokenReader.h"
#include "support/ScratchDir.h"

namespace {

TEST(TokenReader, SplitsOnEveryBlankAndReadsEmptyAfterTheEnd) {
    ScratchDir dir;
    // With the b this makes a run of 41 characters, over the limit. Its rest is dropped, not
    // returned as another token, so six comes next.
    const std::string longRun(40, 'a');
    const std::string path =
        dir.write("t.txt", " one\ttwo\r\nthree\vfour\ffive  " + longRun + "b six");
    TokenReader reader;
    ASSERT_EQ(reader.openFile(path.c_str()), FileRead::Ok);
    for (const char* expected : {"one", "two", "three", "four", "five"}) {
        EXPECT_EQ(reader.next(), expected);
        EXPECT_FALSE(reader.cut());
    }
    EXPECT_EQ(reader.next(), std::string(TokenReader::maxTokenLength, 'a'));
    EXPECT_TRUE(reader.cut());
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next(), "six");
    EXPECT_FALSE(reader.cut());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.next(), "");

    TokenReader missing;
    // Cleared so that an ENOENT left by an earlier call cannot pass for this one.
    errno = 0;
    EXPECT_EQ(missing.openFile(dir.file("absent").c_str()), FileRead::CannotOpen);
    EXPECT_EQ(errno, ENOENT); // the reason, for the message
    EXPECT_TRUE(missing.atEnd());
    EXPECT_EQ(missing.next(), "");
}

// A number is an optional single sign and then digits to the token's end. Values beyond 32 bits
// are clamped, not refused: 99999999999 gives INT_MAX.
TEST(TokenReader, NumbersAreWholeTokensOfDigits) {
    const struct {
        const char* token;
        bool number;
        int value;
    } cases[] = {{"42", true, 42},
                 {"-7", true, -7},
                 {"+3", true, 3},
                 {"007", true, 7},
                 {"2147483647", true, INT_MAX},
                 {"99999999999", true, INT_MAX},
                 {"-99999999999", true, INT_MIN},
                 {"24x", false, 0},
                 {"12abc", false, 0},
                 {"3.9", false, 0},
                 {"1e3", false, 0},
                 {"abc", false, 0},
                 {"-", false, 0},
                 {"--1", false, 0},
                 {"+-1", false, 0},
                 {"", false, 0}};
    for (const auto& c : cases) {
        int32_t value = 0;
        EXPECT_EQ(TokenReader::parseNumber(c.token, value), c.number) << c.token;
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.token;
        }
    }
    // What starts as a number is a record's first field, whatever follows.
    for (const char* token : {"1", "-1", "+1", "24x"})
        EXPECT_TRUE(TokenReader::looksNumeric(token)) << token;
    for (const char* token : {"", "-", "x1", "--1", "[1]"})
        EXPECT_FALSE(TokenReader::looksNumeric(token)) << token;
}

TEST(TokenReader, SkipsAByteOrderMarkAtTheStartOnly) {
    TokenReader reader;
    reader.openText("\xEF\xBB\xBF[Globals] \xEF\xBB\xBFx");
    EXPECT_EQ(reader.next(), "[Globals]");
    EXPECT_EQ(reader.next(), "\xEF\xBB\xBFx");

    ScratchDir dir;
    // The literal is split because f is a hex digit: unsplit, \xBF would run on into five.
    const std::string path = dir.write("bom.txt", "\xEF\xBB\xBF"
                                                  "five");
    ASSERT_EQ(reader.openFile(path.c_str()), FileRead::Ok);
    EXPECT_EQ(reader.next(), "five");
}

// The match is exact, so [globals] is passed over. find consumes the header it stops at, which
// leaves 5 as the next token; a second search runs to the end and fails.
TEST(TokenReader, FindStopsAtTheHeaderOrTheEnd) {
    TokenReader reader;
    reader.openText("x [globals] [Globals] 5");
    EXPECT_TRUE(reader.find("[Globals]"));
    EXPECT_EQ(reader.next(), "5");
    EXPECT_FALSE(reader.find("[Globals]"));
}

} // namespace
