// Reads a map file as white-space separated tokens of at most 29 characters. After the end
// of the text every token reads as empty. A UTF-8 byte-order mark before the first token is
// skipped, as editors may write one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "city/FileText.h"

class TokenReader {
  public:
    static constexpr size_t maxTokenLength = 29;

    TokenReader() = default;
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;

    // Reads the whole file (a regular file only); on failure there is nothing to read and,
    // after CannotOpen, errno holds the system's reason.
    FileRead openFile(const char* path);
    // Reads tokens from text.
    void openText(std::string text);
    // True once a read has met the end of the text.
    bool atEnd() const { return atEnd_; }
    // The next token, cut to maxTokenLength characters (the rest of a longer run of
    // non-blank characters is skipped); empty after the end of the text.
    const std::string& next();
    // True when the last token read was longer than maxTokenLength and has been cut.
    bool cut() const { return cut_; }
    // A whole token of decimal digits after an optional sign, saturated to the int range;
    // false for anything else ("24x", "1.5", "abc", "-", an empty token).
    static bool parseNumber(const std::string& token, int32_t& value);
    // True when the token starts as a number does: a digit, or a sign and a digit.
    static bool looksNumeric(const std::string& token);
    // Reads tokens until one equals header; false when the end of the text came first.
    bool find(const char* header);

  private:
    void skipByteOrderMark();

    std::string text_;
    size_t at_ = 0;
    bool atEnd_ = false;
    bool cut_ = false;
    std::string token_;
};
