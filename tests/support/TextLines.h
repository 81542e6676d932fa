// A text cut into its lines, for tests that read what a program printed or logged.
#pragma once

#include <string>
#include <vector>

// The lines of text without their line ends; a last line without one counts, an empty
// text has none.
std::vector<std::string> linesOf(const std::string& text);
