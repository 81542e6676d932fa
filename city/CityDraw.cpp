#include <GL/gl.h>

#include "city/Building.h"
#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"

namespace {
struct Colour {
    float r, g, b;
};

constexpr Colour groundColour = {0.47f, 0.29f, 0.2f};
constexpr Colour roadColour = {0.5f, 0.5f, 0.5f};
constexpr Colour zoneColours[3] = {
    {0.05f, 0.75f, 0.05f}, // Zone1, green
    {0.05f, 0.05f, 0.75f}, // Zone2, blue
    {0.75f, 0.75f, 0.05f}, // Zone3, yellow
};

Colour colourOf(ZoneType type) {
    switch (type) {
    case ZoneType::Ground:
        return groundColour;
    case ZoneType::Zone1:
        return zoneColours[0];
    case ZoneType::Zone2:
        return zoneColours[1];
    case ZoneType::Zone3:
        return zoneColours[2];
    default:
        return roadColour;
    }
}
} // namespace

// Clockwise from above, so the square is seen from above and culled from below.
void City::drawZone(const Zone& zone) {
    glPushMatrix();
    glTranslatef(zone.col() * cellSize, 0.0f, zone.row() * cellSize);
    const Colour colour = colourOf(zone.type());
    glColor3f(colour.r, colour.g, colour.b);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, cellSize);
    glVertex3f(0.0f, 0.0f, cellSize);
    glEnd();
    glPopMatrix();
}

void City::draw(const Frustum* frustum, int frameMs) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glPushMatrix();
    glTranslatef(position_.x, position_.y, position_.z);
    for (int col = 0; col < width_; ++col) {
        for (int row = 0; row < height_; ++row) {
            // A cell left behind by a repeated intersection id is painted like a road, so
            // that the intersection that replaced it is drawn and its lights advanced once.
            if (Intersection* intersection = intersectionOn(col, row))
                intersection->draw(frustum, frameMs);
            else
                drawZone(zones_[cellIndex(col, row)]);
        }
    }
    glPopMatrix();

    // Buildings carry world coordinates.
    for (const auto& building : buildings_)
        building->draw(frustum);
}
