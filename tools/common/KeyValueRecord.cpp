/*
 * Keeps pairs in a vector in the order they were added and turns them into text and back. The
 * number forms of add make a string and pass it to the string form, which keeps it on one line.
 * parse fills the vector itself and uses find to refuse a repeated key, which add accepts.
 */
#include "tools/common/KeyValueRecord.h"

#include <algorithm>
#include <cstdio>

void KeyValueRecord::add(const std::string& key, const std::string& value) {
    std::string line = value;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    entries_.emplace_back(key, line);
}

void KeyValueRecord::add(const std::string& key, long long value) {
    add(key, std::to_string(value));
}

void KeyValueRecord::addFormatted(const std::string& key, const char* format, double value) {
    char text[64];
    // Longer output is cut to 63 characters.
    std::snprintf(text, sizeof text, format, value);
    add(key, std::string(text));
}

const std::string* KeyValueRecord::find(const std::string& key) const {
    for (const auto& entry : entries_)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

std::string KeyValueRecord::text() const {
    std::string text;
    for (const auto& entry : entries_)
        text += entry.first + "=" + entry.second + "\n";
    return text;
}

bool KeyValueRecord::parse(const std::string& text, KeyValueRecord& record, std::string* error) {
    // After a failure the record holds the pairs read before the bad line.
    record.entries_.clear();
    if (!text.empty() && text.back() != '\n') {
        *error = "the last line has no line end";
        return false;
    }
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        // The check above means a line end is always found, so end + 1 cannot wrap to 0.
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            *error = "line " + std::to_string(lineNumber) + " is no key=value";
            return false;
        }
        const std::string key = line.substr(0, equals);
        if (record.find(key)) {
            *error = "key " + key + " appears twice";
            return false;
        }
        record.entries_.emplace_back(key, line.substr(equals + 1));
    }
    return true;
}
