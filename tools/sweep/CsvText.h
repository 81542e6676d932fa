// CSV as the sweep writes and reads it: fields separated by commas, a field quoted (and its
// quotes doubled) only when it holds a comma, a quote or a line end.
#pragma once

#include <string>
#include <vector>

namespace CsvText {

std::string field(const std::string& value);
// The fields joined into one line, with its line end.
std::string row(const std::vector<std::string>& fields);
// Every row of text. False, with the reason in *error, on an unclosed quote or text that does
// not end in a line end (a file cut short).
bool parse(const std::string& text, std::vector<std::vector<std::string>>& rows,
           std::string* error);

} // namespace CsvText
