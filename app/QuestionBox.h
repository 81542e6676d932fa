// A yes/no question on the console, standing in for a desktop message box. It is shown
// only when standard input is a terminal; otherwise nobody can answer and it counts as No.
#pragma once

#include <string>

#include <cstdio>

class QuestionBox {
  public:
    enum Answer { Yes, No };

    // Asks on the console when standard input is a terminal; No otherwise.
    static Answer ask(const char* caption, const char* text);
    // Writes the caption and text to out and reads one line from in: "y" or "yes" in any
    // case, with surrounding blanks, is Yes; anything else, or the end of input, is No.
    static Answer askOn(FILE* in, FILE* out, const char* caption, const char* text);
    // The two halves of askOn: the question written to out, and the answer a line gives.
    static void prompt(FILE* out, const char* caption, const char* text);
    static Answer answerOf(const std::string& line);
};
