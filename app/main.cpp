#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
    std::vector<const char*> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reference-draw") == 0)
            scene.referenceDraw = true;
        else
            names.push_back(argv[i]);
    }
    const std::string name = names.size() == 1 ? names[0] : CityMenu::cityName(chooseCity());
    scene.cityPath += name + ".city";
    scene.buildingsPath += name + ".gcity";

    buildScene(scene);
    glutMainLoop();
    return 0;
}
