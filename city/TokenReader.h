// Reads a map file as white-space separated tokens of at most 29 characters; numbers
// read like atoi. After the end of the file every token reads as empty, hence as 0.
#pragma once

#include <cstdio>
#include <string>

class TokenReader {
  public:
    static constexpr size_t maxTokenLength = 29;

    TokenReader() = default;
    ~TokenReader();
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;

    bool open(const char* path);
    void close();
    // True once a read has met the end of the file.
    bool atEnd() const { return atEnd_; }
    // The next token, cut to maxTokenLength characters (the rest of a longer run of
    // non-blank characters is skipped); empty after the end of the file.
    const std::string& next();
    // The next token read as a number the way atoi reads it, saturated to the int range.
    int nextInt();
    // A token read as nextInt reads it.
    static int toInt(const std::string& text);
    // Reads tokens until one equals header; false when the end of the file came first.
    bool find(const char* header);

  private:
    FILE* file_ = nullptr;
    bool atEnd_ = false;
    std::string token_;
};
