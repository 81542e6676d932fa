// A record of named values as text, one "key=value" line each in the order they were
// added: what ardevon-sim --result writes and ardevon-sweep reads. Values are one line;
// a line end in one is written as a space.
#pragma once

#include <string>
#include <utility>
#include <vector>

class KeyValueRecord {
  public:
    void add(const std::string& key, const std::string& value);
    void add(const std::string& key, long long value);
    // printf-style, for numbers with a fixed precision: add("flow", "%.6f", 0.5).
    void addFormatted(const std::string& key, const char* format, double value);

    // The value of key; nullptr when there is none.
    const std::string* find(const std::string& key) const;
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

    std::string text() const;
    // Reads text as text() writes it. False, with the reason in *error, on a line without
    // '=', an empty or repeated key, or text that does not end in a line end (a file cut
    // short).
    static bool parse(const std::string& text, KeyValueRecord& record, std::string* error);

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};
