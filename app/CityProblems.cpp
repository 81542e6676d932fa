/*
 * Gathers the loaders' messages and the city check's faults into one list, loaders first, and
 * shortens it to a few lines.
 */
#include "app/CityProblems.h"

#include "city/CityCheck.h"

CityProblems::CityProblems(const City& city, const std::vector<std::string>& loaderMessages) {
    for (const std::string& message : loaderMessages) {
        // Only trailing line ends are cut, and a message made of nothing else is skipped.
        const size_t last = message.find_last_not_of("\r\n");
        if (last != std::string::npos)
            problems_.push_back(message.substr(0, last + 1));
    }
    CityCheck check;
    check.checkCity(city);
    problems_.insert(problems_.end(), check.problems().begin(), check.problems().end());
}

std::vector<std::string> CityProblems::summary() const {
    std::vector<std::string> lines;
    if (problems_.empty())
        return lines;
    const size_t n = problems_.size();
    lines.push_back("City check: " + std::to_string(n) + (n == 1 ? " problem" : " problems"));
    for (size_t i = 0; i < n && i < firstShown; ++i)
        lines.push_back("  " + problems_[i]);
    // With 5 problems, 3 are listed and this line counts the other 2.
    if (n > firstShown)
        lines.push_back("  ... and " + std::to_string(n - firstShown) + " more");
    return lines;
}
