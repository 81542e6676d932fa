/*
 * Turns typed console text into a city name, one complete line at a time. feed gathers pieces of
 * text in pending_ and hands each finished line to answerLine, which reads numbers and catalog
 * names and returns an empty string when nothing was chosen. finish answers what is left without a
 * line end, and ask drives the same two methods from a blocking read of a file.
 */
#include "app/CityMenu.h"

#include <cctype>
#include <climits>

#include "cli/CityCatalog.h"

namespace {

constexpr int firstChoice = 1;
constexpr int lastChoice = 3;
// In the order of the menu numbers, since cityName indexes it by choice - firstChoice: 2 gives
// index 1, "medium".
const char* const cityNames[] = {"small", "medium", "big"};

constexpr const char* errorPrompt = "\nError, enter your choice : ? ";

bool blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

CityMenu::CityMenu(const CityCatalog& catalog) : catalog_(catalog) {}

void CityMenu::show(FILE* out) const {
    std::fputs("\nLoad the city :", out);
    std::fputs("\n  [1] Small", out);
    std::fputs("\n  [2] Medium", out);
    std::fputs("\n  [3] Big", out);
    std::fputs("\n\nChoice : ? ", out);
    std::fflush(out);
}

// Numbers are read as scanf("%d") reads them, one after another along the line: a number
// outside the menu is refused and the line goes on. A word is a city's name or refused
// with the rest of its line.
std::string CityMenu::answerLine(const std::string& line, FILE* out) const {
    size_t i = 0;
    const size_t n = line.size();
    for (;;) {
        while (i < n && blank(line[i]))
            ++i;
        if (i == n)
            return "";
        // Only the digits count, so "2abc" chooses 2 and "7 3" refuses 7, then chooses 3.
        if (line[i] == '+' || line[i] == '-' || digit(line[i])) {
            const bool negative = line[i] == '-';
            if (!digit(line[i]))
                ++i;
            // A sign with no digit after it is refused along with the rest of the line.
            if (i == n || !digit(line[i])) {
                std::fputs(errorPrompt, out);
                std::fflush(out);
                return "";
            }
            long long magnitude = 0;
            for (; i < n && digit(line[i]); ++i) {
                // Growth stops once the value passes INT_MAX, so it stays below 21474836480, which
                // a long long holds. The remaining digits are still skipped.
                if (magnitude <= INT_MAX) // huge answers only need to stay out of range
                    magnitude = magnitude * 10 + (line[i] - '0');
            }
            const long long value = negative ? -magnitude : magnitude;
            if (value >= firstChoice && value <= lastChoice)
                return cityName(static_cast<int>(value));
            std::fputs(errorPrompt, out);
            std::fflush(out);
            continue;
        }
        size_t end = i;
        while (end < n && !blank(line[end]))
            ++end;
        if (const CityEntry* entry = catalog_.find(line.substr(i, end - i)))
            return entry->name;
        std::fputs(errorPrompt, out);
        std::fflush(out);
        return "";
    }
}

std::string CityMenu::feed(const std::string& text, FILE* out) {
    pending_ += text;
    size_t end;
    // Text may arrive in pieces: "sm" waits in pending_ until "all\n" completes the line. One call
    // may also bring several lines, answered in order until one chooses.
    while ((end = pending_.find('\n')) != std::string::npos) {
        const std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        const std::string chosen = answerLine(line, out);
        if (!chosen.empty()) {
            // Whatever was typed after the choosing line is dropped.
            pending_.clear();
            return chosen;
        }
    }
    return "";
}

std::string CityMenu::finish(FILE* out) {
    const std::string line = pending_;
    // Emptied before answering, so a second finish finds no old text.
    pending_.clear();
    return answerLine(line, out);
}

std::string CityMenu::ask(FILE* in, FILE* out) {
    show(out);
    std::string line;
    int c;
    while ((c = std::fgetc(in)) != EOF) {
        line += static_cast<char>(c);
        if (c == '\n') {
            const std::string chosen = feed(line, out);
            if (!chosen.empty())
                return chosen;
            line.clear();
        }
    }
    // A last line without a line end only lands in pending_ here; finish then answers it.
    feed(line, out);
    return finish(out);
}

const char* CityMenu::cityName(int choice) {
    if (choice < firstChoice || choice > lastChoice)
        return nullptr;
    return cityNames[choice - firstChoice];
}
