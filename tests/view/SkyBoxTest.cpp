#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <GL/glu.h>

#include "support/GlTest.h"
#include "support/ScratchDir.h"
#include "view/SkyBox.h"
#include "view/TgaImage.h"

namespace {
// Window coordinates, colour and texture coordinates of one feedback vertex.
struct TexturedVertex {
    Vec3 world;
    float r, g, b;
    float s, t;
};

// The polygons drawn, in GL_3D_COLOR_TEXTURE feedback, mapped back to world coordinates
// through the matrices current at the call.
std::vector<std::vector<TexturedVertex>> captureTextured(const std::function<void()>& draw) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<std::vector<TexturedVertex>> polygons;
    if (used < 0) {
        ADD_FAILURE() << "feedback buffer overflow";
        return polygons;
    }
    constexpr int vertexFloats = 3 + 4 + 4; // window x y z, RGBA, s t r q
    for (size_t i = 0; i < static_cast<size_t>(used);) {
        const GLenum token = static_cast<GLenum>(buffer[i++]);
        if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        }
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            return polygons;
        }
        const int n = static_cast<int>(buffer[i++]);
        std::vector<TexturedVertex> polygon;
        for (int k = 0; k < n; ++k, i += vertexFloats) {
            const GLfloat* f = &buffer[i];
            GLdouble x, y, z;
            gluUnProject(f[0], f[1], f[2], modelview, projection, viewport, &x, &y, &z);
            const float q = f[10] != 0 ? f[10] : 1;
            polygon.push_back(
                {{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)},
                 f[3],
                 f[4],
                 f[5],
                 f[7] / q,
                 f[8] / q});
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

// A box 4 by 2 by 6 around (1, 0.5, -1).
constexpr float lowX = -1, highX = 3, lowY = -0.5f, highY = 1.5f, lowZ = -4, highZ = 2;

bool near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

// The face whose plane holds every vertex of the polygon; -1 for none.
int faceOf(const std::vector<TexturedVertex>& polygon) {
    const float planes[6] = {lowZ, highZ, lowX, highX, lowY, highY}; // indexed by SkyFace
    for (int face = 0; face < 6; ++face) {
        bool all = true;
        for (const auto& v : polygon) {
            const float c = face <= Front ? v.world.z : face <= Right ? v.world.x : v.world.y;
            all = all && near(c, planes[face]);
        }
        if (all)
            return face;
    }
    return -1;
}

// The faces in the order they were drawn, a face split into several polygons once.
std::vector<int> facesOf(const std::vector<std::vector<TexturedVertex>>& polygons) {
    std::vector<int> faces;
    for (const auto& polygon : polygons) {
        const int face = faceOf(polygon);
        if (faces.empty() || faces.back() != face)
            faces.push_back(face);
    }
    return faces;
}

using Corner = std::tuple<float, float, float, float, float>; // x, y, z, s, t

Corner rounded(const TexturedVertex& v) {
    auto r = [](float f) { return std::round(f * 100) / 100; };
    return {r(v.world.x), r(v.world.y), r(v.world.z), r(v.s), r(v.t)};
}

class SkyBoxTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        setFeedbackView(10.0f);
    }
    SkyBox box{4, 2, 6, 1, 0.5f, -1};
};
} // namespace

TEST_F(SkyBoxTest, IsASceneObjectWithSixTextureNames) {
    EXPECT_STREQ(box.name(), "SkyBox");
    EXPECT_EQ(box.id(), 0);
    EXPECT_EQ(box.position(), Vec3(1, 0.5f, -1));
    EXPECT_EQ(box.size(), Vec3(4, 2, 6));
    std::set<unsigned int> names;
    for (int face = 0; face < 6; ++face)
        names.insert(box.texture(face));
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(names.count(0u), 0u);
    EXPECT_EQ(box.list(), 0u);
}

TEST_F(SkyBoxTest, FacesComeInOrderWithTheirTextureCoordinatesInBlack) {
    box.build();
    glDisable(GL_CULL_FACE);
    glColor3f(1, 1, 1);
    const auto polygons = captureTextured([&] { box.draw(); });
    ASSERT_EQ(facesOf(polygons), (std::vector<int>{Back, Front, Bottom, Top, Left, Right}));

    // (s, t) at each corner of each face, in drawing order.
    const std::pair<int, std::set<Corner>> expected[6] = {
        {Back,
         {{highX, lowY, lowZ, 1, 0},
          {highX, highY, lowZ, 1, 1},
          {lowX, highY, lowZ, 0, 1},
          {lowX, lowY, lowZ, 0, 0}}},
        {Front,
         {{lowX, lowY, highZ, 1, 0},
          {lowX, highY, highZ, 1, 1},
          {highX, highY, highZ, 0, 1},
          {highX, lowY, highZ, 0, 0}}},
        {Bottom,
         {{lowX, lowY, lowZ, 1, 0},
          {lowX, lowY, highZ, 1, 1},
          {highX, lowY, highZ, 0, 1},
          {highX, lowY, lowZ, 0, 0}}},
        {Top,
         {{highX, highY, lowZ, 0, 1},
          {highX, highY, highZ, 0, 0},
          {lowX, highY, highZ, 1, 0},
          {lowX, highY, lowZ, 1, 1}}},
        {Left,
         {{lowX, highY, lowZ, 1, 1},
          {lowX, highY, highZ, 0, 1},
          {lowX, lowY, highZ, 0, 0},
          {lowX, lowY, lowZ, 1, 0}}},
        {Right,
         {{highX, lowY, lowZ, 0, 0},
          {highX, lowY, highZ, 1, 0},
          {highX, highY, highZ, 1, 1},
          {highX, highY, lowZ, 0, 1}}},
    };
    std::set<Corner> seen[6];
    for (const auto& polygon : polygons) {
        for (const auto& v : polygon) {
            seen[faceOf(polygon)].insert(rounded(v));
            EXPECT_EQ(v.r + v.g + v.b, 0.0f);
        }
    }
    for (const auto& [face, corners] : expected)
        EXPECT_EQ(seen[face], corners) << "face " << face;
}

TEST_F(SkyBoxTest, OnlyTheInsideShowsAndDrawingRestoresFrontCulling) {
    struct ViewCase {
        Vec3 from; // direction from the box's centre to the eye, outside the box
        std::vector<int> faces;
    };
    // Seen from outside, the faces that survive are the far ones, whose insides face
    // the viewer.
    const ViewCase cases[] = {
        {{1, 1, 1}, {Back, Bottom, Left}},
        {{-1, -1, -1}, {Front, Top, Right}},
        {{1, -1, -1}, {Front, Top, Left}},
    };
    box.build();
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << " " << c.from.y << " " << c.from.z);
        glLoadIdentity();
        const Vec3 centre = box.position();
        const Vec3 eye = centre + c.from;
        gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0, 1, 0);
        glColor3f(1, 1, 1);
        const auto polygons = captureTextured([&] { box.draw(); });
        EXPECT_EQ(facesOf(polygons), c.faces);

        GLint culled = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &culled);
        EXPECT_EQ(culled, GL_FRONT);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0] + colour[1] + colour[2], 0.0f);
    }
}

TEST_F(SkyBoxTest, ASecondBuildReplacesTheList) {
    box.build();
    const unsigned int first = box.list();
    ASSERT_TRUE(glIsList(first));
    box.setPosition(1, 0.5f, 0); // moves the box 1 along +z
    box.build();
    const unsigned int second = box.list();
    EXPECT_TRUE(glIsList(second));
    // A reused name was free again, so the first list was deleted either way.
    EXPECT_TRUE(second == first || !glIsList(first));

    glDisable(GL_CULL_FACE);
    const auto polygons = captureTextured([&] { box.draw(); });
    ASSERT_EQ(polygons.empty(), false);
    float minZ = 1e9f, maxZ = -1e9f;
    for (const auto& polygon : polygons)
        for (const auto& v : polygon)
            minZ = std::fmin(minZ, v.world.z), maxZ = std::fmax(maxZ, v.world.z);
    EXPECT_NEAR(minZ, lowZ + 1, 1e-3);
    EXPECT_NEAR(maxZ, highZ + 1, 1e-3);
}

namespace {
// A 4 by 4 true-colour TGA file, rows bottom first: each 2 by 2 quarter has its own
// colour, and red tells the face.
std::string quarteredTga(int face) {
    std::string file(18, '\0');
    file[2] = 2;
    file[12] = 4;
    file[14] = 4;
    file[16] = 24;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t rgb[3] = {static_cast<uint8_t>(40 + face * 30),
                                    static_cast<uint8_t>(x < 2 ? 30 : 220),
                                    static_cast<uint8_t>(y < 2 ? 30 : 220)};
            file += static_cast<char>(rgb[2]);
            file += static_cast<char>(rgb[1]);
            file += static_cast<char>(rgb[0]);
        }
    }
    return file;
}
} // namespace

// From the centre of a cube, with a square view of 90 degrees, each face fills the window:
// its image shows upright and unmirrored, the bottom with +z and the top with -z at the
// top of the view, and a face without an image shows black.
TEST_F(SkyBoxTest, EachFaceShowsItsOwnImageTheRightWayRound) {
    ScratchDir dir;
    SkyBox cube(20, 20, 20, 0, 0, 0);
    TgaImage image;
    for (int face = 0; face < 6; ++face) {
        if (face == Top)
            continue;
        ASSERT_EQ(image.load(dir.write("face.tga", quarteredTga(face)).c_str()), TGA_OK);
        cube.setFace(face, image);
    }
    cube.build();

    struct Look {
        int face;
        Vec3 direction, up;
    };
    const Look looks[] = {
        {Back, {0, 0, -1}, {0, 1, 0}},   {Front, {0, 0, 1}, {0, 1, 0}},
        {Left, {-1, 0, 0}, {0, 1, 0}},   {Right, {1, 0, 0}, {0, 1, 0}},
        {Bottom, {0, -1, 0}, {0, 0, 1}}, {Top, {0, 1, 0}, {0, 0, -1}},
    };
    glViewport(0, 0, 400, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90, 1, 0.5, 100);
    glMatrixMode(GL_MODELVIEW);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.face);
        glLoadIdentity();
        gluLookAt(0, 0, 0, look.direction.x, look.direction.y, look.direction.z, look.up.x,
                  look.up.y, look.up.z);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cube.draw();
        glFinish();
        for (int qy = 0; qy < 2; ++qy) {
            for (int qx = 0; qx < 2; ++qx) {
                uint8_t rgba[4] = {};
                glReadPixels(100 + qx * 200, 100 + qy * 200, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
                const int want[3] = {look.face == Top ? 0 : 40 + look.face * 30,
                                     look.face == Top ? 0
                                     : qx             ? 220
                                                      : 30,
                                     look.face == Top ? 0
                                     : qy             ? 220
                                                      : 30};
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(rgba[k], want[k], 3) << "quarter " << qx << "," << qy;
            }
        }
    }
}
