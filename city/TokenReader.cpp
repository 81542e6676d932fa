#include "city/TokenReader.h"

#include <cctype>
#include <climits>

TokenReader::~TokenReader() {
    close();
}

bool TokenReader::open(const char* path) {
    close();
    file_ = std::fopen(path, "r");
    atEnd_ = file_ == nullptr;
    return file_ != nullptr;
}

void TokenReader::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

const std::string& TokenReader::next() {
    token_.clear();
    if (!file_) {
        atEnd_ = true;
        return token_;
    }
    int c = std::fgetc(file_);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file_);
    while (c != EOF && !std::isspace(c)) {
        if (token_.size() < maxTokenLength)
            token_.push_back(static_cast<char>(c));
        c = std::fgetc(file_);
    }
    if (c == EOF)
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
