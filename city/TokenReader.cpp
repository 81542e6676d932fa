#include "city/TokenReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

FileRead TokenReader::openFile(const char* path) {
    const FileRead result = readRegularFile(path, text_);
    at_ = 0;
    atEnd_ = result != FileRead::Ok;
    return result;
}

void TokenReader::openText(std::string text) {
    text_ = std::move(text);
    at_ = 0;
    atEnd_ = false;
}

const std::string& TokenReader::next() {
    token_.clear();
    const size_t size = text_.size();
    while (at_ < size && std::isspace(static_cast<unsigned char>(text_[at_])))
        ++at_;
    const size_t start = at_;
    while (at_ < size && !std::isspace(static_cast<unsigned char>(text_[at_])))
        ++at_;
    token_.assign(text_, start, std::min(at_ - start, maxTokenLength));
    // The character after the token is consumed with it, as a character-wise reader
    // consumes the blank that ends a token; reaching the end ends the text.
    if (at_ < size)
        ++at_;
    else
        atEnd_ = true;
    return token_;
}

int TokenReader::nextInt() {
    return toInt(next());
}

int TokenReader::toInt(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    return static_cast<int>(value);
}

bool TokenReader::find(const char* header) {
    while (!atEnd_) {
        if (next() == header)
            return true;
    }
    return false;
}

bool TokenReader::isHeader(const std::string& token) {
    return token == "[Globals]" || token == "[Intersections]" || token == "[Roads]" ||
           token == "[Zones]" || token == "[Buildings]";
}

bool TokenReader::readRecord(int32_t* values, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string& token = next();
        if (token.empty() || isHeader(token))
            return false;
        values[i] = toInt(token);
    }
    return true;
}
