/*
 * Puts a yes/no question on a stream and reduces the typed line to an answer, No unless it is a
 * clear yes.
 */
#include "app/QuestionBox.h"

#include <cctype>
#include <string>
#include <unistd.h>

QuestionBox::Answer QuestionBox::ask(const char* caption, const char* text) {
    if (!isatty(STDIN_FILENO))
        return No;
    return askOn(stdin, stdout, caption, text);
}

QuestionBox::Answer QuestionBox::askOn(FILE* in, FILE* out, const char* caption, const char* text) {
    prompt(out, caption, text);
    std::string line;
    int c;
    // Characters before the end of input still count: "y" without a newline is Yes.
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line += static_cast<char>(c);
    return answerOf(line);
}

void QuestionBox::prompt(FILE* out, const char* caption, const char* text) {
    std::fprintf(out, "\n%s\n%s [y/N] ? ", caption, text);
    // The prompt ends without a newline, so a buffered stream could hold it back during the read.
    std::fflush(out);
}

QuestionBox::Answer QuestionBox::answerOf(const std::string& typed) {
    std::string line;
    for (char c : typed)
        line += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t first = line.find_first_not_of(" \t\r");
    const size_t last = line.find_last_not_of(" \t\r");
    // A blank line finds no first and gives an empty word; " Y \r" gives first = last = 1, so "y".
    const std::string word = first == std::string::npos ? "" : line.substr(first, last - first + 1);
    return word == "y" || word == "yes" ? Yes : No;
}
