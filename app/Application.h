// The running program: the scene it shows and the toolkit's callbacks, which all reach
// this one object through the single pointer the toolkit's plain-function callbacks need.
#pragma once

#include <string>

#include "app/SceneState.h"

#include "app/QuestionBox.h"

class CityCatalog;
class CityChoice;
class ScreenQuestion;

class Application {
  public:
    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    SceneState scene;

    // Registers the callbacks with the toolkit; from now on they reach this application.
    void connect();
    // The toolkit's main loop; closing the window ends the run as Esc does.
    void runMainLoop();
    // The city chosen in the window or on the console before the scene is built; the
    // callbacks reach the chooser meanwhile, and the scene again afterwards.
    std::string chooseCity(const CityCatalog& catalog);
    // The question asked in the window and on the console; the callbacks reach it
    // meanwhile, and are set again (connect) before the scene is shown.
    QuestionBox::Answer askInWindow(ScreenQuestion& question);

    // What the callbacks do.
    void display();
    void idle();
    void reshape(int width, int height);
    void key(unsigned char key);
    void specialKey(int key);
    void mouseButton(int button, int state, int x, int y);
    void mouseMotion(int x, int y);
    [[noreturn]] void close();

  private:
    CityChoice* choice_ = nullptr;       // while chooseCity runs
    ScreenQuestion* question_ = nullptr; // while askInWindow runs
};
