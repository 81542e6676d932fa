#include "view/SkyBox.h"

#include <GL/gl.h>

#include "view/GlContext.h"
#include "view/TgaImage.h"

namespace {
constexpr int faceCount = 6;

struct SkyVertex {
    float s, t;
    int x, y, z; // 0 for the box's minimum along that axis, 1 for its maximum
};

struct SkyQuad {
    SkyFace face;
    SkyVertex vertices[4];
};

// Counter-clockwise seen from inside. Each wall shows its image upright and unmirrored to
// a viewer inside who faces it; the bottom to one looking down with +z at the top of the
// view, the top to one looking up with -z at the top of the view.
constexpr SkyQuad quads[faceCount] = {
    {Back, {{1, 0, 1, 0, 0}, {1, 1, 1, 1, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}}},
    {Front, {{1, 0, 0, 0, 1}, {1, 1, 0, 1, 1}, {0, 1, 1, 1, 1}, {0, 0, 1, 0, 1}}},
    {Bottom, {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 1}, {0, 1, 1, 0, 1}, {0, 0, 1, 0, 0}}},
    {Top, {{0, 1, 1, 1, 0}, {0, 0, 1, 1, 1}, {1, 0, 0, 1, 1}, {1, 1, 0, 1, 0}}},
    {Left, {{1, 1, 0, 1, 0}, {0, 1, 0, 1, 1}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}}},
    {Right, {{0, 0, 1, 0, 0}, {1, 0, 1, 0, 1}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}}},
};
} // namespace

SkyBox::SkyBox(float sizeX, float sizeY, float sizeZ, float centreX, float centreY, float centreZ)
    : SceneObject(0, "SkyBox"), size_(sizeX, sizeY, sizeZ) {
    setPosition(centreX, centreY, centreZ);
    if (glContextCurrent())
        glGenTextures(faceCount, textures_);
}

void SkyBox::setFace(int face, const TgaImage& image) {
    if (face < 0 || face >= faceCount)
        return;
    image.upload(textures_[face]);
}

void SkyBox::build() {
    if (!glContextCurrent())
        return;
    if (list_ != 0 && glIsList(list_))
        glDeleteLists(list_, 1);
    list_ = glGenLists(1);

    const float low[3] = {position_.x - size_.x * 0.5f, position_.y - size_.y * 0.5f,
                          position_.z - size_.z * 0.5f};
    const float high[3] = {low[0] + size_.x, low[1] + size_.y, low[2] + size_.z};

    glNewList(list_, GL_COMPILE);
    // With the replace mode a textured face shows its image unchanged; a face that never
    // received an image stays black.
    glColor3f(0, 0, 0);
    for (const SkyQuad& quad : quads) {
        glBindTexture(GL_TEXTURE_2D, textures_[quad.face]);
        glBegin(GL_QUADS);
        for (const SkyVertex& v : quad.vertices) {
            glTexCoord2f(v.s, v.t);
            glVertex3f(v.x ? high[0] : low[0], v.y ? high[1] : low[1], v.z ? high[2] : low[2]);
        }
        glEnd();
    }
    glEndList();
}

SkyBox::Quad SkyBox::quad(int index) const {
    const Vec3 low = position_ - size_ * 0.5f;
    const Vec3 high = low + size_;
    const SkyQuad& q = quads[index];
    Quad out{q.face, {}};
    for (int i = 0; i < 4; ++i) {
        const SkyVertex& v = q.vertices[i];
        out.corners[i] = {v.s, v.t,
                          Vec3(v.x ? high.x : low.x, v.y ? high.y : low.y, v.z ? high.z : low.z)};
    }
    return out;
}

void SkyBox::draw() {
    // Seen from inside, the box's faces are the ones the rest of the scene culls.
    glCullFace(GL_BACK);
    glCallList(list_);
    glCullFace(GL_FRONT);
}
