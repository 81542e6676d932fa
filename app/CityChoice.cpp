#include "app/CityChoice.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <GL/freeglut.h>

#include "app/CityMenu.h"
#include "app/CityPicker.h"
#include "app/ConsoleInput.h"
#include "app/Overlay.h"
#include "app/Window.h"
#include "cli/CityCatalog.h"

namespace {

// Between two rounds of events: the window answers within a frame of the 30 fps cap.
constexpr auto roundPause = std::chrono::milliseconds(15);
constexpr const char* inputEnded = "The console's input ended: choose the city in the window.\n";

int windowWidth() {
    return glutGet(GLUT_WINDOW_WIDTH);
}
int windowHeight() {
    return glutGet(GLUT_WINDOW_HEIGHT);
}

} // namespace

CityChoice::CityChoice(const CityCatalog& catalog, SceneState& scene)
    : catalog_(catalog), scene_(scene), picker_(std::make_unique<CityPicker>(catalog)),
      overlay_(std::make_unique<Overlay>()) {}

CityChoice::~CityChoice() = default;

void CityChoice::draw() {
    const int width = windowWidth();
    const int height = windowHeight();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    overlay_->begin(width, height);
    picker_->draw(*overlay_, width, height);
    overlay_->end();
    glutSwapBuffers();
}

// Once a city is chosen, the picker takes no more keys.
void CityChoice::key(unsigned char key) {
    if (picker_->chosen().empty())
        picker_->key(key);
}

void CityChoice::special(int key) {
    picker_->special(key);
}

void CityChoice::button(int button, int state, int x, int y) {
    if (button == GLUT_LEFT_BUTTON && state == GLUT_UP)
        picker_->click(x, y, windowWidth(), windowHeight());
}

void CityChoice::pointer(int x, int y) {
    picker_->hover(x, y, windowWidth(), windowHeight());
}

void CityChoice::end() {
    std::fputs("\n", stdout);
    quit(scene_);
}

std::string CityChoice::run() {
    CityPicker& picker = *picker_;
    CityMenu menu(catalog_);
    ConsoleInput console;
    menu.show(stdout);
    std::string name;
    bool consoleOpen = true;
    while (name.empty()) {
        // The console is read before the window's events are taken, and the window's
        // answer counts first: whatever the window received before the console's name or
        // its end (a close, Esc, a click) is then always seen in the same round, and is
        // never overtaken by the console.
        const std::string typed = consoleOpen ? console.poll() : std::string();
        const bool consoleEnded = consoleOpen && console.ended();
        glutPostRedisplay();
        glutMainLoopEvent();
        if (picker.quitAsked())
            end();
        if (!picker.chosen().empty()) {
            name = picker.chosen();
            // The console's prompt line ends as if the name had been typed there.
            std::printf("%s\n", name.c_str());
            std::fflush(stdout);
            break;
        }
        if (consoleOpen) {
            if (!typed.empty())
                name = menu.feed(typed, stdout);
            if (name.empty() && consoleEnded) {
                name = menu.finish(stdout);
                if (name.empty()) {
                    std::fputs("\n", stdout);
                    std::fputs(inputEnded, stdout);
                    std::fflush(stdout);
                }
                consoleOpen = false;
            }
        }
        if (name.empty())
            std::this_thread::sleep_for(roundPause);
    }
    return name;
}
