#include "app/CityMenu.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

constexpr int firstChoice = 1;
constexpr int lastChoice = 3;
const char* const cityNames[] = {"small", "medium", "big"};

enum class Read { Number, NotANumber, End };

void discardLine(FILE* in) {
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n') {
    }
}

// Reads one integer the way scanf("%d") would, skipping white space and line ends.
// Something that is not a number gives NotANumber with the rest of its line discarded,
// so that a typed word is not read again and again.
Read readInteger(FILE* in, int& value) {
    int c;
    do {
        c = std::fgetc(in);
    } while (c != EOF && std::isspace(c));
    if (c == EOF)
        return Read::End;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(in);
    }
    if (c == EOF || !std::isdigit(c)) {
        if (c != '\n' && c != EOF)
            discardLine(in);
        return Read::NotANumber;
    }
    long long magnitude = 0;
    for (; c != EOF && std::isdigit(c); c = std::fgetc(in)) {
        if (magnitude <= INT_MAX)
            magnitude = magnitude * 10 + (c - '0');
    }
    if (c != EOF)
        std::ungetc(c, in);
    // Huge answers only need to stay out of the menu's range.
    if (magnitude > INT_MAX)
        magnitude = INT_MAX;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return Read::Number;
}

} // namespace

int CityMenu::ask(FILE* in, FILE* out) {
    std::fputs("\nLoad the city :", out);
    std::fputs("\n  [1] Small", out);
    std::fputs("\n  [2] Medium", out);
    std::fputs("\n  [3] Big", out);
    std::fputs("\n\nChoice : ? ", out);
    for (;;) {
        std::fflush(out);
        int value = 0;
        const Read read = readInteger(in, value);
        if (read == Read::End)
            return 0;
        if (read == Read::Number && value >= firstChoice && value <= lastChoice)
            return value;
        std::fputs("\nError, enter your choice : ? ", out);
    }
}

const char* CityMenu::cityName(int choice) {
    if (choice < firstChoice || choice > lastChoice)
        return nullptr;
    return cityNames[choice - firstChoice];
}

int chooseCity() {
    const int choice = CityMenu::ask(stdin, stdout);
    if (choice == 0) {
        // End the prompt's line on the console, then the one line that says why.
        std::fputs("\n", stdout);
        std::fflush(stdout);
        std::fputs("No city chosen: the input ended.\n", stderr);
        std::exit(1);
    }
    return choice;
}
