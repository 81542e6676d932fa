// The program in a web page: the same start, scene, frame and keys as on the desktop, with
// the browser's animation frames in place of the toolkit's main loop. The page passes the
// command line (Module.arguments) and reads the functions exported below.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <GL/freeglut.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/Application.h"
#include "app/Frame.h"
#include "app/FrameTimer.h"
#include "app/GlStartState.h"
#include "app/Log.h"
#include "app/Overlay.h"
#include "app/SceneBuilder.h"
#include "app/SceneState.h"
#include "app/StartOptions.h"
#include "app/Window.h"
#include "cli/CityPaths.h"
#include "cli/CommandLine.h"
#include "cli/DataFolders.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/DrawCounters.h"
#include "view/KeptPicture.h"
#include "view/ShaderBatches.h"
#include "view/TgaImage.h"
#include "web/BrowserGl.h"
#include "web/BrowserGlState.h"
#include "web/FrameCap.h"
#include "web/Multisample.h"

namespace {
constexpr int frameCapFps = 30; // the desktop's idle callback caps the same

// What the page's loop keeps between animation frames. main makes the one of the page and
// hands it to the animation frames and, through Module.ardevonLoop, to the page's calls of
// the functions exported below, which take it first.
struct PageLoop {
    Application app; // the scene and the toolkit's callbacks, as on the desktop
    FrameCap cap{frameCapFps};
    int32_t sleptMs = 0; // what the frame timer asked to wait, added to its clock
    int holdAfter = -1;  // frames to draw before the loop stops; -1: never stops
    int framesDrawn = 0;
    std::string hudText;     // the overlay's text of the last frame, a line each
    Multisample multisample; // while antialiasing is on
    bool keptPictureWanted = true;
    BrowserGlState glState; // the page's context's, as the program sets it
};

// A camera's name without case, spaces, - or _: "fixed1" and "Fixed 1" alike.
std::string nameKey(const std::string& name) {
    std::string key;
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_')
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return key;
}

void animationFrame(void* arg) {
    PageLoop& loop = *static_cast<PageLoop*>(arg);
    SceneState& scene = loop.app.scene;
    if (!loop.cap.due(emscripten_get_now()))
        return;
    scene.timer->tick(frameCapFps);
    const double start = emscripten_get_now();
    if (scene.display.antialiasing)
        loop.multisample.begin(scene.windowWidth, scene.windowHeight);
    else
        // The browser clears the canvas of a new frame at its first drawing, and a copy
        // into it (the kept picture's) does not count as one: the clear would follow the
        // copy and wipe it out.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scene.keptPicture) {
        scene.keptPicture->setEnabled(loop.keptPictureWanted);
        scene.keptPicture->drawInto(loop.multisample.drawing() ? &loop.multisample.target()
                                                               : nullptr);
    }
    drawFrame(scene);
    loop.multisample.resolve();
    const double workMs = emscripten_get_now() - start;
    ++loop.framesDrawn;
    loop.hudText.clear();
    for (const OverlayLine& line : scene.overlay->textDrawn())
        loop.hudText += line.text + "\n";
    // The page measures and, when asked, reads the picture now, before the browser shows
    // it and drops the drawing buffer.
    EM_ASM(
        {
            if (Module.onFrameDrawn)
                Module.onFrameDrawn($0, $1, $2);
        },
        loop.framesDrawn, loop.cap.clockMs(), workMs);
    if (loop.holdAfter >= 0 && loop.framesDrawn >= loop.holdAfter)
        emscripten_pause_main_loop();
}
} // namespace

extern "C" {
// The overlay's text of the last frame drawn, a line each.
EMSCRIPTEN_KEEPALIVE const char* ardevon_hud_text(PageLoop* page) {
    return page ? page->hudText.c_str() : "";
}
// Makes the camera of that name (as ardevon-render names them) current; false if none.
EMSCRIPTEN_KEEPALIVE int ardevon_set_camera(PageLoop* page, const char* name) {
    if (!page || !page->app.scene.cameraSet)
        return 0;
    SceneState& scene = page->app.scene;
    for (Camera* camera : scene.cameraSet->cameras()) {
        if (nameKey(camera->name()) != nameKey(name))
            continue;
        while (scene.cameraSet->current() != camera)
            scene.cameraSet->next();
        return 1;
    }
    return 0;
}
// Stops the loop once that many frames are drawn (counting from the first); 0 stops it
// now, -1 holds nothing. The picture stays.
EMSCRIPTEN_KEEPALIVE void ardevon_hold_after(PageLoop* page, int frames) {
    if (!page)
        return;
    page->holdAfter = frames;
    if (frames >= 0 && page->framesDrawn >= frames)
        emscripten_pause_main_loop();
}
// Draws again after a hold, up to the hold then set (or on without one).
EMSCRIPTEN_KEEPALIVE void ardevon_resume(PageLoop* page) {
    if (page && (page->holdAfter < 0 || page->framesDrawn < page->holdAfter))
        emscripten_resume_main_loop();
}
EMSCRIPTEN_KEEPALIVE int ardevon_frames_drawn(PageLoop* page) {
    return page ? page->framesDrawn : 0;
}
EMSCRIPTEN_KEEPALIVE void ardevon_set_paused(PageLoop* page, int paused) {
    if (page)
        page->app.scene.paused = paused != 0;
}
// Off, every frame is drawn whole, as with no picture kept: for comparing the two.
EMSCRIPTEN_KEEPALIVE void ardevon_keep_picture(PageLoop* page, int on) {
    if (page)
        page->keptPictureWanted = on != 0;
}
// How many times the still view's picture was kept, and restored, so far; -1 where the
// browser cannot keep one.
EMSCRIPTEN_KEEPALIVE int ardevon_pictures_kept(PageLoop* page) {
    const KeptPicture* picture = page ? page->app.scene.keptPicture.get() : nullptr;
    return picture && picture->available() ? picture->renewals() : -1;
}
EMSCRIPTEN_KEEPALIVE int ardevon_pictures_restored(PageLoop* page) {
    const KeptPicture* picture = page ? page->app.scene.keptPicture.get() : nullptr;
    return picture && picture->available() ? picture->restores() : -1;
}
// For tests: while on, every attribute push reads GL back and counts the values of the
// shadow the page keeps that differ from GL's; the counts start again at each switch.
EMSCRIPTEN_KEEPALIVE void ardevon_check_gl_state(PageLoop* page, int on) {
    if (page)
        page->glState.setChecking(on != 0);
}
EMSCRIPTEN_KEEPALIVE int ardevon_gl_state_checks(PageLoop* page) {
    return page ? page->glState.checks() : 0;
}
EMSCRIPTEN_KEEPALIVE int ardevon_gl_state_differences(PageLoop* page) {
    return page ? page->glState.differences() : 0;
}
}

int main(int argc, char** argv) {
    StartOptions options;
    const int status = options.parse(argc, argv, std::cout, std::cerr);
    std::cout.flush();
    if (status != CommandLine::statusGoOn)
        return status;
    if (!options.cityGiven) {
        std::fprintf(stderr, "ardevon: no city given\n");
        return 2;
    }
    if (options.referenceDraw) {
        std::fprintf(stderr, "ardevon: --reference-draw is not available in the browser\n");
        return 2;
    }
    if (options.screen == StartOptions::Screen::FullScreen)
        std::printf("Full screen is the browser's: the page's button or F11\n");

    glutInit(&argc, argv);
    auto* loop = new PageLoop; // lives as long as the page
    trackGlState(&loop->glState);
    EM_ASM({ Module.ardevonLoop = $0; }, loop);
    SceneState& scene = loop->app.scene;
    scene.log.open();
    setUpWindow(scene, StartOptions::Screen::Window);
    loop->app.connect();
    // The page's loop draws the frames: the toolkit's idle callback (timeouts of 4 ms) and
    // redisplays (animation frames of its own) would draw more, and tick the frame timer.
    glutIdleFunc(nullptr);
    glutDisplayFunc(nullptr);
    initGlState();
    // The toolkit's main loop would report the window's size first; the page's does not run.
    loop->app.reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    std::printf("\n%s\nrelease %s %s\n\n", programName, programVersion, programBuild);
    std::printf("\nType H for help !\n");
    std::fflush(stdout);

    const DataFolders folders;
    const CityPaths paths = CityPaths::resolve(options.city, folders.folder("maps"));
    scene.cityPath = paths.city;
    scene.buildingsPath = paths.buildings;
    scene.shaderDrawing = true;

    SceneSettings settings;
    settings.gfxFolder = folders.folder("gfx");
    settings.vehicles = options.vehicles;
    settings.seedGiven = options.seedGiven;
    settings.seed = options.seed;
    settings.quiet = options.quiet;

    buildScene(scene, settings);
    // The toolkit here has no bitmap fonts: the overlay's text comes from the font image.
    TgaImage font;
    const std::string fontPath = settings.gfxFolder + Overlay::fontImageFile;
    const int fontResult = font.load(fontPath.c_str());
    if (fontResult != TGA_OK)
        scene.log.message("Unable to load \"%s\" image : error %d\n", fontPath.c_str(), fontResult);
    scene.overlay->useFontImage(font);
    // The frame timer reads the grid's time, plus anything it waited for (it never needs
    // to on the grid), and never sleeps.
    scene.timer =
        std::make_unique<FrameTimer>([loop] { return loop->cap.clockMs() + loop->sleptMs; },
                                     [loop](int32_t ms) { loop->sleptMs += ms; });
    if (!scene.shaderBatches || !scene.shaderBatches->ready()) {
        std::fprintf(stderr, "ardevon: the drawing programs cannot be built\n");
        return 1;
    }
    // 0: at the browser's animation frames; the cap picks which are drawn.
    emscripten_set_main_loop_arg(animationFrame, loop, 0, 0);
    return 0;
}
