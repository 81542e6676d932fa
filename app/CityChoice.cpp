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

// What the toolkit's callbacks reach while the chooser runs; the toolkit takes plain
// functions only.
CityPicker* activePicker = nullptr;
Overlay* activeOverlay = nullptr;
bool activeFullScreen = false;

int windowWidth() {
    return glutGet(GLUT_WINDOW_WIDTH);
}
int windowHeight() {
    return glutGet(GLUT_WINDOW_HEIGHT);
}

void drawPicker() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    activeOverlay->begin(windowWidth(), windowHeight());
    activePicker->draw(*activeOverlay, windowWidth(), windowHeight());
    activeOverlay->end();
    glutSwapBuffers();
}

// Once a city is chosen, the picker takes no more keys.
void onPickerKey(unsigned char key, int, int) {
    if (activePicker->chosen().empty())
        activePicker->key(key);
}

void onPickerSpecial(int key, int, int) {
    activePicker->special(key);
}

void onPickerButton(int button, int state, int x, int y) {
    if (button == GLUT_LEFT_BUTTON && state == GLUT_UP)
        activePicker->click(x, y, windowWidth(), windowHeight());
}

void onPickerPointer(int x, int y) {
    activePicker->hover(x, y, windowWidth(), windowHeight());
}

// The run ends at the picker: the console's prompt line is ended first.
[[noreturn]] void endAtPicker() {
    std::fputs("\n", stdout);
    quit(activeFullScreen);
}

} // namespace

CityChoice::CityChoice(const CityCatalog& catalog, bool fullScreen)
    : catalog_(catalog), fullScreen_(fullScreen), picker_(std::make_unique<CityPicker>(catalog)),
      overlay_(std::make_unique<Overlay>()) {}

CityChoice::~CityChoice() = default;

std::string CityChoice::run() {
    CityPicker& picker = *picker_;
    activePicker = picker_.get();
    activeOverlay = overlay_.get();
    activeFullScreen = fullScreen_;
    CityMenu menu(catalog_);
    ConsoleInput console;
    glutIdleFunc(nullptr);
    glutDisplayFunc(drawPicker);
    glutKeyboardFunc(onPickerKey);
    glutSpecialFunc(onPickerSpecial);
    glutMouseFunc(onPickerButton);
    glutMotionFunc(onPickerPointer);
    glutPassiveMotionFunc(onPickerPointer);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutCloseFunc(endAtPicker);
    menu.show(stdout);
    std::string name;
    bool consoleOpen = true;
    while (name.empty()) {
        glutPostRedisplay();
        glutMainLoopEvent();
        if (picker.quitAsked())
            endAtPicker();
        if (!picker.chosen().empty()) {
            name = picker.chosen();
            // The console's prompt line ends as if the name had been typed there.
            std::printf("%s\n", name.c_str());
            std::fflush(stdout);
            break;
        }
        if (consoleOpen) {
            const std::string typed = console.poll();
            if (!typed.empty())
                name = menu.feed(typed, stdout);
            if (name.empty() && console.ended()) {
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
    glutCloseFunc(nullptr);
    glutPassiveMotionFunc(nullptr);
    activePicker = nullptr;
    activeOverlay = nullptr;
    return name;
}
