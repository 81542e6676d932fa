#include "app/SceneBuilder.h"

#include <cstdlib>
#include <ctime>

#include "app/MouseState.h"
#include "app/Overlay.h"
#include "app/SceneState.h"

void buildScene() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    scene.mouse = new MouseState;
    scene.overlay = new Overlay;
}
