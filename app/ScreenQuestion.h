// The full-screen question at start, asked in the window and on the console at once: the
// toolkit's events loop runs here until one of them answers, and whichever comes first
// wins. The console reads as the console question always has (a line of "y" or "yes" is
// Yes, any other line or the end of input No); the window takes a click on its buttons,
// y, n or Enter (No). Esc or closing the window ends the run.
#pragma once

#include <string>

#include "app/QuestionBox.h"

class Overlay;

class ScreenQuestion {
  public:
    // Where the buttons stand, in window pixels from the bottom left.
    struct Button {
        int x, y, width, height;
        QuestionBox::Answer answer;
        const char* label;
    };
    static constexpr int buttonWidth = 80;
    static constexpr int buttonHeight = 22;

    ScreenQuestion(const char* caption, const char* text);

    // The window must exist; its callbacks are the question's until ask returns, and must
    // be set again afterwards. Esc or closing the window ends the run there, as quit does.
    QuestionBox::Answer ask();

    // The window's side, as the callbacks drive it (y from the top, as the toolkit gives
    // it; w and h the window's size).
    void key(unsigned char key);
    void click(int x, int y, int w, int h);
    void draw(Overlay& overlay, int w, int h) const;
    // Yes then No, for a window of width w and height h.
    Button button(int index, int w, int h) const;
    bool answered() const { return answered_; }
    QuestionBox::Answer answer() const { return answer_; }
    bool quitAsked() const { return quit_; }

  private:
    void answerWith(QuestionBox::Answer answer);

    std::string caption_;
    std::string text_;
    bool answered_ = false;
    QuestionBox::Answer answer_ = QuestionBox::No;
    bool quit_ = false;
};
