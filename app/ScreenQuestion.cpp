#include "app/ScreenQuestion.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <GL/freeglut.h>

#include "app/Backdrop.h"
#include "app/ConsoleInput.h"
#include "app/Overlay.h"
#include "app/Window.h"

namespace {
// Between two rounds of events: the window answers within a frame of the 30 fps cap.
constexpr auto roundPause = std::chrono::milliseconds(15);
constexpr int left = 130;          // the block's left edge, as the city picker's
constexpr int captionFromTop = 30; // baselines
constexpr int textFromTop = 55;
constexpr int buttonsFromTop = 95; // the buttons' top edge
constexpr int buttonGap = 20;
constexpr int helpFromTop = 140;
constexpr int labelInset = 6; // from a button's left edge to its label
constexpr int labelRaise = 7; // from a button's bottom edge to its label's baseline
constexpr unsigned char escapeKey = 27;
constexpr BackdropColour buttonColour = {0.2f, 0.4f, 0.8f, 0.9f};
constexpr const char* helpText = "y: Yes   n or Enter: No   Esc: quit";

int windowWidth() {
    return glutGet(GLUT_WINDOW_WIDTH);
}
int windowHeight() {
    return glutGet(GLUT_WINDOW_HEIGHT);
}
} // namespace

ScreenQuestion::ScreenQuestion(const char* caption, const char* text, SceneState& scene)
    : caption_(caption), text_(text), scene_(scene), overlay_(std::make_unique<Overlay>()) {}

ScreenQuestion::~ScreenQuestion() = default;

void ScreenQuestion::draw() {
    const int width = windowWidth();
    const int height = windowHeight();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    overlay_->begin(width, height);
    draw(*overlay_, width, height);
    overlay_->end();
    glutSwapBuffers();
}

void ScreenQuestion::button(int button, int state, int x, int y) {
    if (button == GLUT_LEFT_BUTTON && state == GLUT_UP)
        click(x, y, windowWidth(), windowHeight());
}

void ScreenQuestion::end() {
    std::fputs("\n", stdout);
    quit(scene_);
}

void ScreenQuestion::answerWith(QuestionBox::Answer answer) {
    if (answered_)
        return;
    answered_ = true;
    answer_ = answer;
}

void ScreenQuestion::key(unsigned char key) {
    if (key == escapeKey)
        quit_ = true;
    else if (key == 'y')
        answerWith(QuestionBox::Yes);
    else if (key == 'n' || key == '\r' || key == '\n')
        answerWith(QuestionBox::No);
}

ScreenQuestion::Button ScreenQuestion::button(int index, int, int h) const {
    const int x = left + index * (buttonWidth + buttonGap);
    const int y = h - buttonsFromTop - buttonHeight;
    return index == 0 ? Button{x, y, buttonWidth, buttonHeight, QuestionBox::Yes, "Yes"}
                      : Button{x, y, buttonWidth, buttonHeight, QuestionBox::No, "No"};
}

void ScreenQuestion::click(int x, int y, int w, int h) {
    const int up = h - 1 - y;
    for (int i = 0; i < 2; ++i) {
        const Button b = button(i, w, h);
        if (x >= b.x && x < b.x + b.width && up >= b.y && up < b.y + b.height)
            answerWith(b.answer);
    }
}

void ScreenQuestion::draw(Overlay& overlay, int w, int h) const {
    void* font = GLUT_BITMAP_8_BY_13;
    overlay.drawText({left, h - captionFromTop, caption_}, font);
    overlay.drawText({left, h - textFromTop, text_}, font);
    for (int i = 0; i < 2; ++i) {
        const Button b = button(i, w, h);
        Backdrop::fill(b.x, b.y, b.width, b.height, buttonColour);
        overlay.drawText({b.x + labelInset, b.y + labelRaise, b.label}, font);
    }
    overlay.drawText({left, h - helpFromTop, helpText}, font);
}

QuestionBox::Answer ScreenQuestion::ask() {
    QuestionBox::prompt(stdout, caption_.c_str(), text_.c_str());
    ConsoleInput console;
    std::string line;
    bool consoleOpen = true;
    bool consoleAnswered = false;
    while (!answered_) {
        // The console is read before the window's events are taken, and the window's
        // answer counts first: whatever the window received before the console's line or
        // its end (a close, Esc, a click) is then always seen in the same round, and is
        // never overtaken by the console.
        if (consoleOpen) {
            line += console.poll();
            consoleAnswered = line.find('\n') != std::string::npos || console.ended();
        }
        glutPostRedisplay();
        glutMainLoopEvent();
        if (quit_)
            end();
        if (answered_) {
            // The console's prompt line ends as if the answer had been typed there.
            std::printf("%s\n", answer_ == QuestionBox::Yes ? "y" : "n");
            std::fflush(stdout);
            break;
        }
        if (consoleAnswered) {
            answerWith(QuestionBox::answerOf(line.substr(0, line.find('\n'))));
            consoleOpen = false;
        }
        if (!answered_)
            std::this_thread::sleep_for(roundPause);
    }
    return answer_;
}
