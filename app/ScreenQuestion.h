// The full-screen question at start, asked in the window and on the console at once: the
// toolkit's events loop runs here until one of them answers, and whichever comes first
// wins. The console reads as the console question always has (a line of "y" or "yes" is
// Yes, any other line or the end of input No); the window takes a click on its buttons,
// y, n or Enter (No). Esc or closing the window ends the run.
#pragma once

#include <memory>
#include <string>

#include "app/QuestionBox.h"

class Overlay;
struct SceneState;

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

    // scene: the log, which an end at the question closes.
    ScreenQuestion(const char* caption, const char* text, SceneState& scene);
    ~ScreenQuestion();
    ScreenQuestion(const ScreenQuestion&) = delete;
    ScreenQuestion& operator=(const ScreenQuestion&) = delete;

    // The window must exist, and the toolkit's callbacks must reach the handlers below
    // while ask runs (the application connects them). Esc or closing the window ends the
    // run there, as quit does.
    QuestionBox::Answer ask();

    // What the toolkit's callbacks do while the question is asked (y from the top, as the
    // toolkit gives it).
    void draw();
    void key(unsigned char key);
    void button(int button, int state, int x, int y);
    // The run ends at the question: the console's prompt line is ended first.
    [[noreturn]] void end();

    // The window's side for a window of width w and height h.
    void click(int x, int y, int w, int h);
    void draw(Overlay& overlay, int w, int h) const;
    // Yes then No.
    Button button(int index, int w, int h) const;
    bool answered() const { return answered_; }
    QuestionBox::Answer answer() const { return answer_; }
    bool quitAsked() const { return quit_; }

  private:
    void answerWith(QuestionBox::Answer answer);

    std::string caption_;
    std::string text_;
    SceneState& scene_;
    std::unique_ptr<Overlay> overlay_;
    bool answered_ = false;
    QuestionBox::Answer answer_ = QuestionBox::No;
    bool quit_ = false;
};
