/*
 * Takes the program from its command line to the main loop, filling the scene held by the
 * Application on the way. The order matters: the options are parsed before the toolkit starts, so
 * that help or a usage error needs no display, and the window comes before initGlState because
 * OpenGL calls need a context. The city is settled after that, since its name may have to be asked
 * for, and the scene is built from the paths found.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <GL/freeglut.h>

#include "app/Application.h"
#include "app/GlStartState.h"
#include "app/SceneBuilder.h"
#include "app/StartOptions.h"
#include "app/Window.h"
#include "cli/CityCatalog.h"
#include "cli/CityPaths.h"
#include "cli/CommandLine.h"
#include "cli/DataFolders.h"

namespace {

// The toolkit's fatal errors (no display above all) as one line of the program's own.
void onToolkitError(const char* format, va_list args) {
    std::fputs("ardevon: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputs("\n", stderr);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    // Line by line even into a pipe, so that the console reads as the run goes.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    StartOptions options;
    const int status = options.parse(argc, argv, std::cout, std::cerr);
    std::cout.flush();
    if (status != CommandLine::statusGoOn)
        return status;

    // glutInit takes a writable argument array, so these pointers lead into the strings of
    // options.toolkitArgs, which must not be changed or resized while they are in use.
    std::vector<char*> toolkitArgv;
    for (std::string& arg : options.toolkitArgs)
        toolkitArgv.push_back(&arg[0]);
    // Counted before the closing null is appended, so that the terminator is not taken for an
    // argument.
    int toolkitArgc = static_cast<int>(toolkitArgv.size());
    toolkitArgv.push_back(nullptr);
    // Installed before glutInit so that a failure to open the display already reaches it.
    glutInitErrorFunc(onToolkitError);
    glutInit(&toolkitArgc, toolkitArgv.data());
    Application app;
    SceneState& scene = app.scene;
    scene.log.open();
    setUpWindow(scene, options.screen,
                [&app](ScreenQuestion& question) { return app.askInWindow(question); });
    app.connect();
    initGlState();
    std::printf("\n%s\nrelease %s %s\n\n", programName, programVersion, programBuild);
    std::printf("\nType h for help !\n");
    std::fflush(stdout);

    const DataFolders folders;
    std::string name = options.city;
    if (!options.cityGiven) {
        const CityCatalog catalog(folders);
        name = app.chooseCity(catalog);
    }
    // A name from the menu and one from the command line go through the same lookup.
    const CityPaths paths = CityPaths::find(name, folders);
    scene.cityPath = paths.city;
    scene.buildingsPath = paths.buildings;
    scene.referenceDraw = options.referenceDraw;

    SceneSettings settings;
    settings.gfxFolder = folders.folder("gfx");
    settings.vehicles = options.vehicles;
    settings.seedGiven = options.seedGiven;
    settings.seed = options.seed;
    settings.quiet = options.quiet;
    buildScene(scene, settings);
    scene.paused = options.paused;
    app.runMainLoop();
    return 0;
}
