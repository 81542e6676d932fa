// The console menu that asks which of the three cities to load when none is named on the
// command line.
#pragma once

#include <cstdio>

class CityMenu {
  public:
    // Asks on out and reads answers from in until one is 1, 2 or 3, and returns it.
    // Returns 0 at the end of the input.
    static int ask(FILE* in, FILE* out);
    // The city's name for an answer of ask: "small", "medium" or "big".
    static const char* cityName(int choice);
};

// The menu on the console: 1, 2 or 3. At the end of standard input it says so on the
// error stream and ends the process with status 1.
int chooseCity();
