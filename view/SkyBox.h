// A large textured box around the whole city, compiled once into a display list and
// drawn with back faces culled, since it is seen from inside.
#pragma once

#include "view/SceneObject.h"
#include "view/SkyBoxLayout.h"

class TgaImage;

class SkyBox : public SceneObject {
  public:
    SkyBox(float sizeX, float sizeY, float sizeZ, float centreX, float centreY, float centreZ);

    void setFace(int face, const TgaImage& image);
    void build();
    void draw();
    using SceneObject::draw; // the default marker stays reachable

    Vec3 size() const { return size_; }
    unsigned int texture(int face) const { return textures_[face]; }
    unsigned int list() const { return list_; }

    // The faces as build draws them, for a drawing of its own: the image and, per corner,
    // its texture coordinates and world position, counter-clockwise seen from inside.
    static constexpr int quadCount = 6;
    struct Corner {
        float s, t;
        Vec3 at;
    };
    struct Quad {
        SkyFace face;
        Corner corners[4];
    };
    Quad quad(int index) const;

  private:
    Vec3 size_;
    unsigned int textures_[6] = {0, 0, 0, 0, 0, 0};
    unsigned int list_ = 0;
};
