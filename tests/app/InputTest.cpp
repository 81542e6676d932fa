/*
 * Feeds key presses, mouse buttons and motion to the input handlers over a tiny built city and
 * checks what changes in the scene. Handlers act on the scene's state, and rendering settings
 * reach GL only when a frame is drawn, so the fixture draws one before it reads them back. Most
 * key tests compare such a reading from before a press with one from after it, which also catches
 * side effects on unrelated state. The movement and drag tests follow the eye of the current
 * camera instead, so they first assert which camera that is.
 */
#include <string>
#include <vector>

#include "AppTestData.h"
#include "SceneFixture.h"
#include "app/Frame.h"
#include "app/Input.h"
#include "app/MouseState.h"
#include "app/SceneState.h"
#include "app/WorldFrame.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/DrawCounters.h"
#include "view/FrameView.h"

namespace {
// Everything a key can change, to compare before and after; the rendering state as the
// next frame writes it.
struct Snapshot {
    bool paused, showInfo, showHelp, showFps;
    DisplayOptions display;
    int vehicles;
    std::string camera;
    Vec3 eye, centre;
    // Filled in the order of the array in snapshot(): point, line and polygon smoothing, then
    // blending.
    bool smoothing[4];
    GLint glPolygonMode[2];

    // Written out field by field, so a field added to the struct must be added here too; otherwise
    // a key that changes it would go unnoticed.
    bool operator==(const Snapshot& o) const {
        return paused == o.paused && showInfo == o.showInfo && showHelp == o.showHelp &&
               showFps == o.showFps && display.outlines == o.display.outlines &&
               display.filled == o.display.filled &&
               display.antialiasing == o.display.antialiasing && vehicles == o.vehicles &&
               camera == o.camera && eye == o.eye && centre == o.centre &&
               smoothing[0] == o.smoothing[0] && smoothing[1] == o.smoothing[1] &&
               smoothing[2] == o.smoothing[2] && smoothing[3] == o.smoothing[3] &&
               glPolygonMode[0] == o.glPolygonMode[0];
    }
};
} // namespace

class InputKeys : public SceneFixture {
  protected:
    // Reading has a side effect: it draws the world with the current options. Without that draw,
    // the GL values would still be those of the frame before the key press.
    Snapshot snapshot() {
        Snapshot s{};
        s.paused = scene.paused;
        s.showInfo = scene.showInfo;
        s.showHelp = scene.showHelp;
        s.showFps = scene.showFps;
        s.display = scene.display;
        s.vehicles = scene.vehicles.count();
        const Camera& camera = *scene.cameraSet->current();
        s.camera = camera.name();
        s.eye = camera.eye();
        s.centre = camera.centre();
        // What the keys ask of the rendering state, the frame writes.
        drawWorld(scene, frameView(scene));
        const GLenum smooth[] = {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_BLEND};
        for (int i = 0; i < 4; ++i)
            s.smoothing[i] = glIsEnabled(smooth[i]);
        glGetIntegerv(GL_POLYGON_MODE, s.glPolygonMode);
        return s;
    }
    void press(unsigned char key) { pressKey(scene, key); }
    void pressSpecial(int key) { pressSpecialKey(scene, key); }
    // Looks the camera up at each call, so it follows a press of c; a reference kept from before
    // the press would still name the old camera.
    const Camera& current() const { return *scene.cameraSet->current(); }
};

// After the first press only the key's own effect is checked. After the second the whole snapshot
// must equal the start, which also shows that the key left nothing else changed.
TEST_F(InputKeys, ToggleKeysFlipTheirStateAndASecondPressRestoresIt) {
    build(tinyCity, tinyBuildings, false);
    const Snapshot start = snapshot();
    EXPECT_TRUE(start.display.outlines);
    EXPECT_TRUE(start.display.filled);
    EXPECT_EQ(start.glPolygonMode[0], GL_FILL);

    struct Case {
        unsigned char key;
        // A plain function pointer is enough because the lambdas capture nothing; they see only
        // the snapshot handed to them.
        void (*expect)(const Snapshot& s);
    };
    const Case cases[] = {
        {'f', [](const Snapshot& s) { EXPECT_TRUE(s.showFps); }},
        {'p', [](const Snapshot& s) { EXPECT_TRUE(s.paused); }},
        {'i', [](const Snapshot& s) { EXPECT_TRUE(s.showInfo); }},
        {'h', [](const Snapshot& s) { EXPECT_TRUE(s.showHelp); }},
        {'a',
         [](const Snapshot& s) {
             EXPECT_TRUE(s.display.antialiasing);
             // Blending has to come on with the three smoothing modes, since GL smoothing puts
             // coverage into alpha and shows only when blended.
             for (bool on : s.smoothing)
                 EXPECT_TRUE(on);
         }},
        {'m',
         [](const Snapshot& s) {
             EXPECT_FALSE(s.display.filled);
             EXPECT_EQ(s.glPolygonMode[0], GL_LINE);
         }},
        {'t', [](const Snapshot& s) { EXPECT_FALSE(s.display.outlines); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)));
        press(c.key);
        c.expect(snapshot());
        press(c.key);
        EXPECT_EQ(snapshot(), start);
    }

    // The information and help blocks exclude each other.
    press('i');
    // Pressed while the information block is showing, so h must both open its own block and close
    // the other; the i below checks the reverse.
    press('h');
    EXPECT_FALSE(scene.showInfo);
    EXPECT_TRUE(scene.showHelp);
    press('i');
    EXPECT_TRUE(scene.showInfo);
    EXPECT_FALSE(scene.showHelp);
}

TEST_F(InputKeys, OtherKeysAndUpperCaseDoNothing) {
    build(tinyCity, tinyBuildings, false);
    const Snapshot start = snapshot();
    // Besides capitals and unbound characters, the list holds codes that are not printable ASCII:
    // 0, 26 and 200. That is why a failure prints the key as a number.
    const unsigned char keys[] = {'H', 'I', 'F', 'Z', 'D', 'C', 'P', 'x',
                                  'b', '{', '*', '0', 0,   26,  200};
    for (unsigned char key : keys) {
        press(key);
        EXPECT_EQ(snapshot(), start) << static_cast<int>(key);
    }
}

TEST_F(InputKeys, PlusAndEqualsAddAVehicleMinusRemovesAllButTheLast) {
    build(tinyCity, tinyBuildings, false);
    const struct {
        unsigned char key;
        int count;
    } steps[] = {{'+', 2}, {'=', 3}, {'-', 2}, {'-', 1}, {'-', 1}};
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(scene.vehicles.count(), s.count) << s.key;
    }
    EXPECT_NE(scene.vehicles.head(), nullptr);
}

TEST_F(InputKeys, MovementKeysStepTheCurrentCameraByTheFrameTime) {
    build(tinyCity, tinyBuildings, false);
    setFrameMs(75); // step 1 + 75 / 75 = 2
    ASSERT_STREQ(current().name(), "Free");
    // The free camera starts south of the centre looking down at it: right is +x, and
    // forward is along the view. Each key moves it two units (a step of 1 per frame's
    // step), the positions given as (right, forward) from the start.
    const Vec3 start = current().eye();
    // Scaled to length 1, so that a forward of 2 in the table means two units of distance whatever
    // the camera's distance from its centre.
    const Vec3 view = (current().centre() - start).normalised();
    ASSERT_LT(view.y, 0.0f);
    ASSERT_LT(view.z, 0.0f);
    const struct {
        bool special;
        int key;
        float right, forward;
    } moves[] = {
        {false, 'd', 2, 0},          {false, 'q', 0, 0},          {false, 'z', 0, 2},
        {false, 's', 0, 0},          {true, GLUT_KEY_UP, 0, 2},   {true, GLUT_KEY_RIGHT, 2, 2},
        {true, GLUT_KEY_DOWN, 2, 0}, {true, GLUT_KEY_LEFT, 0, 0},
    };
    // The moves build on one another, while the expected place is worked out from the start each
    // time. After Up at (0, 2), Right must give (2, 2), Down then (2, 0) and Left the start again.
    for (const auto& m : moves) {
        if (m.special)
            pressSpecial(m.key);
        else
            press(static_cast<unsigned char>(m.key));
        const Vec3 eye = start + Vec3(m.right, 0.0f, 0.0f) + view * m.forward;
        EXPECT_NEAR(current().eye().x, eye.x, 1e-4) << m.key;
        EXPECT_NEAR(current().eye().y, eye.y, 1e-4) << m.key;
        EXPECT_NEAR(current().eye().z, eye.z, 1e-4) << m.key;
    }

    // c steps through the set; a fixed camera ignores every movement key.
    for (const char* name : {"Third person", "Iso", "Fixed 1"}) {
        press('c');
        EXPECT_STREQ(current().name(), name);
    }
    // Taken after the third c, on the fixed camera; its eye and centre are part of the comparison.
    const Snapshot fixed = snapshot();
    for (unsigned char key : {'d', 'q', 'z', 's'})
        press(key);
    for (int key : {GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_RIGHT, GLUT_KEY_DOWN})
        pressSpecial(key);
    EXPECT_EQ(snapshot(), fixed);
}

TEST_F(InputKeys, OnlyALeftButtonDragMovesTheCameraFromThePreviousPosition) {
    build(tinyCity, tinyBuildings, false);
    press('c');
    press('c');
    ASSERT_STREQ(current().name(), "Iso");
    const Vec3 start = current().eye();

    // The right button's events still update the stored position, whose y ends at 50 and not at
    // the pressed 60, but they neither set leftDown nor move the camera.
    pressMouseButton(scene, GLUT_RIGHT_BUTTON, GLUT_DOWN, 50, 60);
    moveMouse(scene, 50, 50);
    pressMouseButton(scene, GLUT_RIGHT_BUTTON, GLUT_UP, 50, 50);
    EXPECT_EQ(current().eye(), start);
    EXPECT_FALSE(scene.mouse->leftDown);
    EXPECT_EQ(scene.mouse->y, 50);

    // Ten pixels up with the scale 100 dolly the iso camera one unit along its view.
    pressMouseButton(scene, GLUT_LEFT_BUTTON, GLUT_DOWN, 50, 60);
    EXPECT_TRUE(scene.mouse->leftDown);
    moveMouse(scene, 50, 50);
    // Window y grows downwards, so going from 60 to 50 is an upward drag. It takes the camera
    // forward, and as the iso view looks down, the eye sinks.
    const Vec3 moved = current().eye() - start;
    EXPECT_NEAR(moved.length(), 1.0f, 1e-5);
    EXPECT_LT(moved.y, 0.0f);
    EXPECT_EQ(scene.mouse->x, 50);
    EXPECT_EQ(scene.mouse->y, 50);
    // The next motion is measured from the stored position: ten more pixels, one more unit.
    moveMouse(scene, 50, 40);
    // Measured from the press at 60, this motion would count 20 pixels and bring the total to
    // three units instead of two.
    EXPECT_NEAR((current().eye() - start).length(), 2.0f, 1e-5);

    pressMouseButton(scene, GLUT_LEFT_BUTTON, GLUT_UP, 50, 40);
    const Vec3 released = current().eye();
    // Forty pixels with no button held: the eye stays, and the stored y stays at 40 because the
    // motion is not recorded either.
    moveMouse(scene, 50, 0);
    EXPECT_EQ(current().eye(), released);
    EXPECT_EQ(scene.mouse->y, 40);
}
