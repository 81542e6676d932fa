#include "app/WorldFrame.h"

#include <GL/gl.h>

#include "app/SceneState.h"
#include "city/City.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/CityBatches.h"
#include "view/CityDrawer.h"
#include "view/FrameView.h"
#include "view/KeptPicture.h"
#include "view/SelectionMarker.h"
#include "view/ShaderBatches.h"
#include "view/SkyBox.h"
#include "view/ThirdPersonCamera.h"
#include "view/VehicleBatch.h"
#include "view/VehicleDrawer.h"

namespace {
// Depth offset of filled faces: by their depth slope and by the smallest depth step.
constexpr float faceOffsetFactor = 1.0f;
constexpr float faceOffsetUnits = 1.0f;

// Every camera follows its target; the third-person camera, when current, takes the
// list's head when it follows none.
void followCameras(SceneState& scene) {
    scene.cameraSet->updateAll();
    if (scene.thirdPerson && scene.cameraSet->current() == scene.thirdPerson)
        scene.thirdPerson->retarget(scene.vehicles.head());
}

void drawCity(const SceneState& scene, const FrameView& view, DrawCounters& drawn,
              bool lampsUnlit = false) {
    if (scene.referenceDraw || !scene.cityBatches) {
        scene.cityDrawer->draw(&view.frustum, view.options, drawn);
        return;
    }
    if (scene.shaderBatches) {
        drawn.buildings += scene.cityBatches->select(view, lampsUnlit);
        const Matrix4 viewProjection = view.projection * view.view;
        scene.shaderBatches->drawCity(*scene.cityBatches, viewProjection.data(),
                                      view.options.filled);
        return;
    }
    drawn.buildings += scene.cityBatches->draw(view, lampsUnlit);
}

// Over a kept picture of the city with every lamp unlit.
void drawLitLamps(const SceneState& scene, const FrameView& view) {
    if (scene.shaderBatches) {
        scene.cityBatches->selectLitLamps();
        const Matrix4 viewProjection = view.projection * view.view;
        scene.shaderBatches->drawLamps(*scene.cityBatches, viewProjection.data(),
                                       view.options.filled);
    } else {
        scene.cityBatches->drawLitLamps();
    }
}

void drawSky(const SceneState& scene, const FrameView& view) {
    if (scene.shaderBatches) {
        const Matrix4 viewProjection = view.projection * view.view;
        scene.shaderBatches->drawSky(*scene.skyBox, viewProjection.data(), view.options.filled);
    } else {
        scene.skyBox->draw();
    }
}

void drawVehicles(const SceneState& scene, const FrameView& view, DrawCounters& drawn) {
    if (scene.referenceDraw || !scene.vehicleBatch) {
        scene.vehicleDrawer->drawAll(scene.vehicles, &view.frustum, view.options, drawn);
        return;
    }
    VehicleBatch& batch = *scene.vehicleBatch;
    batch.begin(view);
    for (const Vehicle& vehicle : scene.vehicles) {
        if (batch.add(vehicle, &view.frustum))
            ++drawn.vehicles;
    }
    if (scene.shaderBatches) {
        const Matrix4 viewProjection = view.projection * view.view;
        scene.shaderBatches->drawVehicles(batch, viewProjection.data(), view.options.filled);
    } else {
        batch.draw();
    }
}
// The selected vehicle's mark, over everything, so that it shows from every camera.
void drawSelection(const SceneState& scene) {
    if (const Vehicle* selected = scene.clicked.vehicle())
        SelectionMarker::draw(*selected);
}
} // namespace

void advanceWorld(SceneState& scene, const SimulationClock::Frame& steps) {
    Simulation& simulation = *scene.simulation;
    for (int step = 0; step < steps.steps; ++step) {
        if (step < steps.vehicleSteps)
            simulation.step(SimulationClock::stepMs);
        else
            simulation.tickLights(SimulationClock::stepMs);
    }
    if (scene.cameraSet)
        followCameras(scene);
}

FrameView frameView(const SceneState& scene) {
    return FrameView::of(*scene.cameraSet->current(), scene.windowWidth, scene.windowHeight,
                         scene.display);
}

// While the view holds still the city with its lamps unlit and the sky are kept as a
// picture, and a frame restores them and paints the lit lamps and the vehicles over them:
// with the depth test the pixels are the ones the whole frame draws.
DrawCounters drawWorld(const SceneState& scene, const FrameView& view) {
    DrawCounters drawn;
    KeptPicture* picture =
        scene.referenceDraw || !scene.cityBatches ? nullptr : scene.keptPicture.get();
    const KeptPicture::Use use =
        picture ? picture->begin(KeptPicture::Key::of(view, scene.cameraSet->current()))
                : KeptPicture::DrawWhole;
    if (use != KeptPicture::Restored)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view.load();
    // Filled faces sit a little deeper than the lines drawn along their edges, so that the
    // outlines stay whole at every distance the depth buffer resolves.
    glPolygonOffset(faceOffsetFactor, faceOffsetUnits);
    glEnable(GL_POLYGON_OFFSET_FILL);
    if (use == KeptPicture::DrawWhole) {
        drawCity(scene, view, drawn);
        drawVehicles(scene, view, drawn);
        glDisable(GL_POLYGON_OFFSET_FILL);
        drawSky(scene, view);
        drawSelection(scene);
        return drawn;
    }
    if (use == KeptPicture::Keep) {
        drawCity(scene, view, drawn, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        drawSky(scene, view);
        picture->keep(drawn.buildings);
        glEnable(GL_POLYGON_OFFSET_FILL);
    } else {
        drawn.buildings += picture->counted();
    }
    drawLitLamps(scene, view);
    drawVehicles(scene, view, drawn);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawSelection(scene);
    return drawn;
}

void reshapeView(SceneState& scene, int width, int height) {
    scene.windowWidth = width;
    scene.windowHeight = height == 0 ? 1 : height;
    glViewport(0, 0, scene.windowWidth, scene.windowHeight);
}
