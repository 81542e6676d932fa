// A line on a terminal's standard error that says how far a long task is, rewritten in
// place and wiped at the end; never written into a pipe or a file.
#pragma once

#include <cstddef>
#include <string>

class ProgressLine {
  public:
    // Shown only when standard error is a terminal.
    ProgressLine();

    bool shown() const { return shown_; }
    // Replaces the line with text (nothing when not shown).
    void show(const std::string& text);
    // Wipes the line, leaving the cursor at its start.
    void clear();

  private:
    bool shown_ = false;
    size_t width_ = 0;
};
