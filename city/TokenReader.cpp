/*
 * Cuts a text held in memory into white-space separated tokens and turns tokens into numbers.
 * Opening a file or a text resets the position and the flags, then steps over a byte-order mark.
 * From there next() only moves forward, and find() calls it until a header matches or the text
 * ends. Tokens come back as a reference to one buffer, so the next read overwrites the last token.
 */
#include "city/TokenReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

namespace {
constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t byteOrderMarkLength = sizeof byteOrderMark - 1;

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
} // namespace

FileRead TokenReader::openFile(const char* path) {
    const FileRead result = readRegularFile(path, text_);
    at_ = 0;
    // After a failed read the reader starts at its end, so find() returns false without reading a
    // token.
    atEnd_ = result != FileRead::Ok;
    cut_ = false;
    skipByteOrderMark();
    return result;
}

void TokenReader::openText(std::string text) {
    text_ = std::move(text);
    at_ = 0;
    atEnd_ = false;
    cut_ = false;
    skipByteOrderMark();
}

void TokenReader::skipByteOrderMark() {
    if (text_.compare(0, byteOrderMarkLength, byteOrderMark) == 0)
        at_ = byteOrderMarkLength;
}

const std::string& TokenReader::next() {
    token_.clear();
    const size_t size = text_.size();
    while (at_ < size && std::isspace(static_cast<unsigned char>(text_[at_])))
        ++at_;
    const size_t start = at_;
    while (at_ < size && !std::isspace(static_cast<unsigned char>(text_[at_])))
        ++at_;
    // A run of 35 characters yields its first 29 and sets cut_, while at_ already stands past all
    // 35.
    cut_ = at_ - start > maxTokenLength;
    token_.assign(text_, start, std::min(at_ - start, maxTokenLength));
    // The character after the token is consumed with it, as a character-wise reader
    // consumes the blank that ends a token; reaching the end ends the text.
    if (at_ < size)
        ++at_;
    else
        atEnd_ = true;
    return token_;
}

bool TokenReader::looksNumeric(const std::string& token) {
    const size_t first = !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
    return first < token.size() && isDigit(token[first]);
}

bool TokenReader::parseNumber(const std::string& token, int32_t& value) {
    if (!looksNumeric(token))
        return false;
    const bool negative = token[0] == '-';
    long long magnitude = 0;
    for (size_t i = isDigit(token[0]) ? 0 : 1; i < token.size(); ++i) {
        if (!isDigit(token[i]))
            return false;
        // Clamping at each digit keeps the product within long long however many digits follow.
        // The limit is INT_MAX + 1 so that "-2147483648" stays exact; "2147483648" is brought down
        // to 2147483647 below.
        magnitude =
            std::min(magnitude * 10 + (token[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int32_t>(
        std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, signedValue)));
    return true;
}

bool TokenReader::find(const char* header) {
    while (!atEnd_) {
        // The token is compared before atEnd_ is tested again, so a header that is the very last
        // token still matches.
        if (next() == header)
            return true;
    }
    return false;
}
