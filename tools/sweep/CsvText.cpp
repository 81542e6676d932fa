/*
 * Writes and reads CSV so that parse() gives back the values row() was given, commas, quotes and
 * line ends included.
 */
#include "tools/sweep/CsvText.h"

namespace CsvText {

// The value a"b becomes "a""b" with the quotes around it.
std::string field(const std::string& value) {
    if (value.find_first_of(",\"\n\r") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string row(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i > 0 ? "," : "") + field(fields[i]);
    return line + "\n";
}

// Walks the text once, with quoted telling whether commas and line ends are data. A carriage
// return outside quotes is dropped, so CRLF files read alike. Empty text gives no rows, and an
// empty line gives a row of one empty field. After an unclosed quote, rows still holds those
// finished before it.
bool parse(const std::string& text, std::vector<std::vector<std::string>>& rows,
           std::string* error) {
    rows.clear();
    if (!text.empty() && text.back() != '\n') {
        *error = "the last line has no line end";
        return false;
    }
    std::vector<std::string> fields;
    std::string value;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                value += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                value += text[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(value);
            value.clear();
        } else if (c == '\n') {
            fields.push_back(value);
            value.clear();
            rows.push_back(fields);
            fields.clear();
        } else if (c != '\r') {
            value += c;
        }
    }
    if (quoted) {
        *error = "a quoted field is not closed";
        return false;
    }
    return true;
}

} // namespace CsvText
