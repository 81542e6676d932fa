// The console menu that asks which city to load when none is named on the command line:
// 1, 2 or 3 for the three shipped cities, or the name of any city the catalog lists. It
// reads what is typed as it comes, a line at a time, so that the window can be asked at
// the same time.
#pragma once

#include <cstdio>
#include <string>

class CityCatalog;

class CityMenu {
  public:
    explicit CityMenu(const CityCatalog& catalog);

    // Writes the menu and its prompt to out.
    void show(FILE* out) const;
    // Takes what was typed; each complete line is answered as it arrives. Returns the
    // chosen city's name, or "" while none is chosen; every refused answer writes the
    // error prompt to out.
    std::string feed(const std::string& text, FILE* out);
    // The end of the input: the last line, when it had no line end, is answered.
    std::string finish(FILE* out);

    // show, then reads in until a city is chosen; "" at the end of the input.
    std::string ask(FILE* in, FILE* out);

    // The city's name for a menu number: "small", "medium" or "big"; null otherwise.
    static const char* cityName(int choice);

  private:
    std::string answerLine(const std::string& line, FILE* out) const;

    const CityCatalog& catalog_;
    std::string pending_; // typed but not yet ended by a line end
};
