/*
 * Routes the toolkit's events to one Application and swaps the callbacks while a start-up question
 * is open. The callbacks are lambdas without captures, which find their object through the file's
 * one pointer, so the application that connected last gets the events. chooseCity and askInWindow
 * each store a pointer to the object that answers, aim the callbacks at it, wait for the answer,
 * then detach it and call connect to restore the scene's handlers. Events can come before the
 * scene is built, so the display, idle, key and mouse handlers first test the part they need.
 */
#include "app/Application.h"

#include <GL/freeglut.h>

#include "app/CityChoice.h"
#include "app/Frame.h"
#include "app/FrameTimer.h"
#include "app/Input.h"
#include "app/ScreenQuestion.h"
#include "app/Window.h"
#include "app/WorldFrame.h"
#include "view/DrawCounters.h"

namespace {
// The application the toolkit's callbacks reach: the toolkit takes plain functions.
Application* connected = nullptr;
} // namespace

Application::~Application() {
    // Another application may have connected since; its callbacks still need the pointer, so only
    // this object's own is cleared.
    if (connected == this)
        connected = nullptr;
}

void Application::connect() {
    // Set before any callback is registered, because the lambdas follow the pointer without
    // testing it.
    connected = this;
    glutDisplayFunc([] { connected->display(); });
    glutIdleFunc([] { connected->idle(); });
    glutReshapeFunc([](int width, int height) { connected->reshape(width, height); });
    glutKeyboardFunc([](unsigned char key, int, int) { connected->key(key); });
    glutSpecialFunc([](int key, int, int) { connected->specialKey(key); });
    glutMouseFunc(
        [](int button, int state, int x, int y) { connected->mouseButton(button, state, x, y); });
    glutMotionFunc([](int x, int y) { connected->mouseMotion(x, y); });
}

void Application::runMainLoop() {
    // Closing the window ends the run as Esc does. Registered only now, so that a start-up
    // failure's exit, which takes the window down, does not end the run a second time.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutCloseFunc([] { connected->close(); });
    glutMainLoop();
    // Only when the toolkit left its loop without calling back.
    finishRun(scene.log);
}

std::string Application::chooseCity(const CityCatalog& catalog) {
    CityChoice choice(catalog, scene);
    connected = this;
    choice_ = &choice;
    // No idle work is wanted meanwhile: CityChoice::run takes the events and asks for the redraws
    // itself.
    glutIdleFunc(nullptr);
    glutDisplayFunc([] { connected->choice_->draw(); });
    glutKeyboardFunc([](unsigned char key, int, int) { connected->choice_->key(key); });
    glutSpecialFunc([](int key, int, int) { connected->choice_->special(key); });
    glutMouseFunc([](int button, int state, int x, int y) {
        connected->choice_->button(button, state, x, y);
    });
    glutMotionFunc([](int x, int y) { connected->choice_->pointer(x, y); });
    glutPassiveMotionFunc([](int x, int y) { connected->choice_->pointer(x, y); });
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutCloseFunc([] { connected->choice_->end(); });
    const std::string name = choice.run();
    // The choice dies when this function returns. connect replaces the other callbacks, but sets
    // neither close nor passive motion, so these two are removed here.
    glutCloseFunc(nullptr);
    glutPassiveMotionFunc(nullptr);
    choice_ = nullptr;
    connect();
    return name;
}

QuestionBox::Answer Application::askInWindow(ScreenQuestion& question) {
    connected = this;
    question_ = &question;
    glutIdleFunc(nullptr);
    glutDisplayFunc([] { connected->question_->draw(); });
    glutKeyboardFunc([](unsigned char key, int, int) { connected->question_->key(key); });
    glutMouseFunc([](int button, int state, int x, int y) {
        connected->question_->button(button, state, x, y);
    });
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutCloseFunc([] { connected->question_->end(); });
    const QuestionBox::Answer answer = question.ask();
    // connect leaves the close callback alone, so it goes before question_ becomes null; otherwise
    // a later close would follow the null pointer.
    glutCloseFunc(nullptr);
    question_ = nullptr;
    connect();
    return answer;
}

void Application::display() {
    // Nothing of the scene exists until it is built.
    if (scene.simulation)
        drawFrame(scene);
}

void Application::idle() {
    // Without a timer the scene is not there yet, so no frame is paced and no redraw is asked for.
    if (!scene.timer)
        return;
    scene.timer->tick(FrameTimer::frameRateCap);
    glutPostRedisplay();
}

void Application::reshape(int width, int height) {
    reshapeView(scene, width, height);
}

void Application::key(unsigned char key) {
    if (scene.simulation)
        pressKey(scene, key);
}

void Application::specialKey(int key) {
    if (scene.simulation)
        pressSpecialKey(scene, key);
}

void Application::mouseButton(int button, int state, int x, int y) {
    if (scene.mouse)
        pressMouseButton(scene, button, state, x, y);
}

void Application::mouseMotion(int x, int y) {
    if (scene.mouse && moveMouse(scene, x, y))
        glutPostRedisplay();
}

void Application::close() {
    quit(scene);
}
