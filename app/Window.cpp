#include "app/Window.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <GL/freeglut.h>

#include "app/Log.h"
#include "app/QuestionBox.h"
#include "app/SceneState.h"
#include "app/ScreenQuestion.h"
#include "cli/ProgramInfo.h"

namespace {

constexpr int windowX = 100;
constexpr int windowY = 100;

constexpr int gameModeWidth = 800;
constexpr int gameModeHeight = 600;
constexpr int gameModeBits = 16;
constexpr size_t gameModeStringSize = 16;

constexpr const char* fullScreenCaption = "Start FullScreen?";
constexpr const char* fullScreenText = "Click Yes to go to full screen (Recommended)";

constexpr const char* firstCreditLine = "Ardevon 1.0 - a city of crossroads, lights and traffic.";
constexpr const char* secondCreditLine = "Thank you for driving with us. See you soon!";

int openWindow(const SceneState& scene) {
    glutInitWindowSize(scene.windowWidth, scene.windowHeight);
    glutInitWindowPosition(windowX, windowY);
    return glutCreateWindow(programName);
}

// Game mode at the fixed size, or, where the screen cannot switch, the window stays.
bool enterFullScreen(SceneState& scene) {
    char mode[gameModeStringSize];
    std::snprintf(mode, sizeof mode, "%dx%d:%d", gameModeWidth, gameModeHeight, gameModeBits);
    glutGameModeString(mode);
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
        glutEnterGameMode();
        scene.windowWidth = gameModeWidth;
        scene.windowHeight = gameModeHeight;
        scene.fullScreen = true;
        return true;
    }
    scene.fullScreen = false;
    scene.log.message("Error Fullscreen Mode !\n");
    return false;
}

} // namespace

void setUpWindow(SceneState& scene, StartOptions::Screen screen, const WindowAsker& askInWindow) {
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    // A person at a terminal is asked in the window and on the console at once.
    if (!scene.fullScreen && screen == StartOptions::Screen::Ask && askInWindow &&
        isatty(STDIN_FILENO)) {
        const int window = openWindow(scene);
        ScreenQuestion question(fullScreenCaption, fullScreenText, scene);
        if (askInWindow(question) == QuestionBox::Yes && enterFullScreen(scene))
            glutDestroyWindow(window);
    } else {
        askFullScreen(scene, screen);
        if (!scene.fullScreen)
            openWindow(scene);
    }
    glutSetKeyRepeat(GLUT_KEY_REPEAT_ON);
    glutIgnoreKeyRepeat(0);
}

void askFullScreen(SceneState& scene, StartOptions::Screen screen) {
    if (scene.fullScreen)
        return;
    if (screen == StartOptions::Screen::Ask)
        scene.fullScreen = QuestionBox::ask(fullScreenCaption, fullScreenText) == QuestionBox::Yes;
    else
        scene.fullScreen = screen == StartOptions::Screen::FullScreen;
    if (scene.fullScreen)
        enterFullScreen(scene);
}

void quit(SceneState& scene) {
    // The exit below takes the window down; that must not call quit again.
    glutCloseFunc(nullptr);
    if (scene.fullScreen)
        glutLeaveGameMode();
    finishRun(scene.log);
    // A log that lost lines ends the run as a failure (said on the console when it happened).
    std::exit(scene.log.written() ? 0 : 1);
}

void finishRun(Log& log) {
    log.close();
    std::printf("\n%s\n%s\n", firstCreditLine, secondCreditLine);
    std::fflush(stdout);
}
