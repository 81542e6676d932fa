/*
 * Splits text at newlines with getline, which drops the newline and keeps blank lines.
 */
#include "support/TextLines.h"

#include <sstream>

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
