// Reads a map file as white-space separated tokens of at most 29 characters; numbers
// read like atoi. After the end of the text every token reads as empty, hence as 0.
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

    // Reads the whole file (a regular file only); on failure there is nothing to read.
    FileRead openFile(const char* path);
    // Reads tokens from text.
    void openText(std::string text);
    // True once a read has met the end of the text.
    bool atEnd() const { return atEnd_; }
    // The next token, cut to maxTokenLength characters (the rest of a longer run of
    // non-blank characters is skipped); empty after the end of the text.
    const std::string& next();
    // The next token read as a number the way atoi reads it, saturated to the int range.
    int nextInt();
    // A token read as nextInt reads it.
    static int toInt(const std::string& text);
    // Reads the count numbers of one record into values; false when the text ends first
    // or a section header stands where a number is due (the section holds fewer records
    // than its count says).
    bool readRecord(int32_t* values, int count);
    // The section headers of both map files.
    static bool isHeader(const std::string& token);
    // Reads tokens until one equals header; false when the end of the text came first.
    bool find(const char* header);

  private:
    std::string text_;
    size_t at_ = 0;
    bool atEnd_ = false;
    std::string token_;
};
