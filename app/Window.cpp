#include "app/Window.h"

#include <cstdio>
#include <cstdlib>

#include <GL/freeglut.h>
#include <GL/glu.h>

#include "app/Frame.h"
#include "app/FrameTimer.h"
#include "app/Input.h"
#include "app/Log.h"
#include "app/QuestionBox.h"
#include "app/SceneState.h"
#include "city/Grid.h"

namespace {

constexpr int windowWidth = 640;
constexpr int windowHeight = 480;
constexpr int windowX = 100;
constexpr int windowY = 100;

constexpr int gameModeWidth = 800;
constexpr int gameModeHeight = 600;
constexpr int gameModeBits = 16;
constexpr size_t gameModeStringSize = 16;

constexpr double fieldOfViewDegrees = 45.0;
constexpr double nearPlane = 0.1;
constexpr double farPlane = cellSize * 800.0;

constexpr const char* fullScreenCaption = "Start FullScreen?";
constexpr const char* fullScreenText = "Click Yes to go to full screen (Recommended)";

constexpr const char* firstCreditLine = "Ardevon 1.0 - a city of crossroads, lights and traffic.";
constexpr const char* secondCreditLine = "Thank you for driving with us. See you soon!";

const char* driverString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

void setUpWindow(StartOptions::Screen screen) {
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    askFullScreen(screen);
    if (!scene.fullScreen) {
        glutInitWindowSize(windowWidth, windowHeight);
        glutInitWindowPosition(windowX, windowY);
        glutCreateWindow(programName);
    }
    glutSetKeyRepeat(GLUT_KEY_REPEAT_ON);
    glutIgnoreKeyRepeat(0);
    setRunCallbacks();
}

void setRunCallbacks() {
    glutDisplayFunc(onDisplay);
    glutIdleFunc(onIdle);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutSpecialFunc(onSpecialKey);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseMotion);
}

void runMainLoop() {
    // Closing the window ends the run as Esc does. Registered only now, so that a start-up
    // failure's exit, which takes the window down, does not end the run a second time.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutCloseFunc(quit);
    glutMainLoop();
    // Only when the toolkit left its loop without calling back.
    finishRun();
}

void askFullScreen(StartOptions::Screen screen) {
    if (scene.fullScreen)
        return;
    if (screen == StartOptions::Screen::Ask)
        scene.fullScreen = QuestionBox::ask(fullScreenCaption, fullScreenText) == QuestionBox::Yes;
    else
        scene.fullScreen = screen == StartOptions::Screen::FullScreen;
    if (!scene.fullScreen)
        return;
    char mode[gameModeStringSize];
    std::snprintf(mode, sizeof mode, "%dx%d:%d", gameModeWidth, gameModeHeight, gameModeBits);
    glutGameModeString(mode);
    if (glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
        glutEnterGameMode();
        return;
    }
    scene.fullScreen = false;
    logMessage("Error Fullscreen Mode !\n");
}

void initGlState(std::ostream& driverInfo) {
    driverInfo << driverString(GL_VENDOR) << '\n';
    driverInfo << driverString(GL_RENDERER) << '\n';
    driverInfo << driverString(GL_VERSION) << '\n';
    driverInfo.flush();
    setGlStartState();
}

void setGlStartState() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
}

void onReshape(int width, int height) {
    if (height == 0)
        height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfViewDegrees, static_cast<double>(width) / height, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void quit() {
    // The exit below takes the window down; that must not call quit again.
    glutCloseFunc(nullptr);
    if (scene.fullScreen)
        glutLeaveGameMode();
    finishRun();
    std::exit(0);
}

void finishRun() {
    closeLog();
    std::printf("\n%s\n%s\n", firstCreditLine, secondCreditLine);
    std::fflush(stdout);
}
