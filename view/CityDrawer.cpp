#include "view/CityDrawer.h"

#include <GL/gl.h>

#include "city/Building.h"
#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "view/BuildingDrawer.h"
#include "view/CellColours.h"
#include "view/DrawCounters.h"
#include "view/IntersectionDrawer.h"

// Clockwise from above, so the square is seen from above and culled from below.
void CityDrawer::drawZone(const Zone& zone) {
    glPushMatrix();
    glTranslatef(zone.col() * cellSize, 0.0f, zone.row() * cellSize);
    const CellColour colour = cellColourOf(zone.type());
    glColor3f(colour.r, colour.g, colour.b);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, cellSize);
    glVertex3f(0.0f, 0.0f, cellSize);
    glEnd();
    glPopMatrix();
}

CityDrawer::CityDrawer(const City& city) : city_(city) {
    for (const auto& building : city_.buildings())
        buildings_.push_back(std::make_unique<BuildingDrawer>(*building));
}

CityDrawer::~CityDrawer() = default;

void CityDrawer::draw(const Frustum* frustum, const DisplayOptions& options,
                      DrawCounters& counters) const {
    glBindTexture(GL_TEXTURE_2D, 0);
    glPushMatrix();
    const Vec3 origin = city_.position();
    glTranslatef(origin.x, origin.y, origin.z);
    for (int col = 0; col < city_.width(); ++col) {
        for (int row = 0; row < city_.height(); ++row) {
            // A cell left behind by a repeated intersection id is painted like a road, so
            // that the intersection that replaced it is drawn once.
            if (const Intersection* intersection = city_.intersectionOn(col, row))
                IntersectionDrawer::draw(*intersection, options);
            else
                drawZone(city_.zoneAt(col, row));
        }
    }
    glPopMatrix();

    for (const auto& building : buildings_)
        building->draw(frustum, options, counters);
}
