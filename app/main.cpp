#include <cstdio>
#include <string>

#include <GL/freeglut.h>

#include "app/CityMenu.h"
#include "app/Log.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"
#include "app/Window.h"

int main(int argc, char** argv) {
    // Line by line even into a pipe, so that the console reads as the run goes.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    glutInit(&argc, argv);
    openLog();
    setUpWindow();
    initGlState();
    std::printf("\n%s\nrelease %s %s\n\n", programName, programVersion, programBuild);
    std::printf("\nType H for help !\n");
    std::fflush(stdout);

    scene.cityPath = "maps/";
    scene.buildingsPath = "maps/";
    const std::string name = argc == 2 ? argv[1] : CityMenu::cityName(chooseCity());
    scene.cityPath += name + ".city";
    scene.buildingsPath += name + ".gcity";

    buildScene(scene);
    glutMainLoop();
    return 0;
}
