// Draws the city: each cell in the colour of its type, the intersections with their
// lights, then the buildings, each from display lists compiled when the drawer is made.
#pragma once

#include <memory>
#include <vector>

class BuildingDrawer;
class City;
class Frustum;
class Zone;
struct DisplayOptions;
struct DrawCounters;

class CityDrawer {
  public:
    // The city must be loaded, buildings included, and outlive the drawer.
    explicit CityDrawer(const City& city);
    ~CityDrawer();
    CityDrawer(const CityDrawer&) = delete;
    CityDrawer& operator=(const CityDrawer&) = delete;

    // Zones and intersections in the city's frame, then the buildings, which carry world
    // coordinates; counts the buildings drawn.
    void draw(const Frustum* frustum, const DisplayOptions& options, DrawCounters& counters) const;
    // One cell's flat square in the colour of its type, in the city's own frame.
    static void drawZone(const Zone& zone);

  private:
    const City& city_;
    std::vector<std::unique_ptr<BuildingDrawer>> buildings_;
};
