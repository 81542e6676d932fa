/*
 * Defines the record's constructor and destructor where the classes its unique_ptr members own are
 * complete.
 */
#include "app/SceneState.h"

#include "app/FrameTimer.h"
#include "app/LiveStats.h"
#include "app/MouseState.h"
#include "app/Overlay.h"
#include "city/City.h"
#include "traffic/Simulation.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/CityBatches.h"
#include "view/CityDrawer.h"
#include "view/KeptPicture.h"
#include "view/ShaderBatches.h"
#include "view/SkyBox.h"
#include "view/TgaImage.h"
#include "view/VehicleBatch.h"
#include "view/VehicleDrawer.h"

SceneState::SceneState() = default;
// Deleting an owned object needs its full class, and the header only forward-declares most of
// them.
SceneState::~SceneState() = default;
