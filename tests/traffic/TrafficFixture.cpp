/*
 * Builds city descriptions as text in memory, loads them, and sets up vehicles to drive on them.
 * The text builders share one record writer and one layout: a header with name, size and counts,
 * then intersections, roads and an empty zone section. The counts in the header have to agree with
 * the records written below it. Shipped maps take a separate path from disk, and a world gets its
 * simulation and road list only once its map and buildings have loaded.
 */
#include "TrafficFixture.h"

#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/MessageList.h"
#include "city/Road.h"
#include "city/TrafficLight.h"
#include "support/ScratchDir.h"

namespace {
std::string junctionLine(int id, int col, int row, const int codes[4]) {
    std::ostringstream line;
    line << id << ' ' << col << ' ' << row << ' ' << codes[0] << ' ' << codes[1] << ' ' << codes[2]
         << ' ' << codes[3] << '\n';
    return line.str();
}
constexpr int noLights[4] = {-1, -1, -1, -1};
} // namespace

std::string crossCityText(const int codes[4]) {
    std::string text = "[Globals]\ncross 11 11 5 4 0\n[Intersections]\n";
    text += junctionLine(0, 5, 5, codes);
    text += junctionLine(1, 5, 0, noLights);
    text += junctionLine(2, 10, 5, noLights);
    text += junctionLine(3, 5, 10, noLights);
    text += junctionLine(4, 0, 5, noLights);
    text += "[Roads]\n0 1\n0 2\n0 3\n0 4\n[Zones]\n";
    return text;
}

std::string teeCityText() {
    std::string text = "[Globals]\ntee 11 11 4 3 0\n[Intersections]\n";
    text += junctionLine(0, 5, 5, noLights);
    text += junctionLine(1, 5, 0, noLights);
    text += junctionLine(2, 10, 5, noLights);
    text += junctionLine(3, 5, 10, noLights);
    text += "[Roads]\n0 1\n0 2\n0 3\n[Zones]\n";
    return text;
}

std::string gridCityText(int junctions, int spacing) {
    // The last junction stands at (junctions - 1) * spacing, and one more cell holds it: 3
    // junctions spaced 5 apart stand at 0, 5 and 10 of 11 cells.
    const int size = (junctions - 1) * spacing + 1;
    // Each row and each column of junctions has junctions - 1 roads, so 3 x 3 junctions give 2 * 3
    // * 2 = 12.
    const int roads = 2 * junctions * (junctions - 1);
    std::ostringstream text;
    text << "[Globals]\ngrid " << size << ' ' << size << ' ' << junctions * junctions << ' '
         << roads << " 0\n[Intersections]\n";
    for (int row = 0; row < junctions; ++row) {
        for (int col = 0; col < junctions; ++col) {
            const int id = col + row * junctions;
            // Alternates like a chessboard: facing approaches share a code, and neighbouring
            // junctions have the two codes swapped.
            const int phase = (col + row) % 2;
            const int lit[4] = {phase, 1 - phase, phase, 1 - phase};
            text << junctionLine(id, col * spacing, row * spacing, id % 3 == 2 ? noLights : lit);
        }
    }
    text << "[Roads]\n";
    for (int row = 0; row < junctions; ++row) {
        for (int col = 0; col < junctions; ++col) {
            const int id = col + row * junctions;
            // Each junction writes only its roads to the next column and the next row, so no pair
            // is joined twice.
            if (col + 1 < junctions)
                text << id << ' ' << id + 1 << '\n';
            if (row + 1 < junctions)
                text << id << ' ' << id + junctions << '\n';
        }
    }
    text << "[Zones]\n";
    return text.str();
}

std::string clusterCityText() {
    const int lines[] = {0, 1, 5, 6, 10, 11};
    constexpr int n = 6;
    std::ostringstream text;
    text << "[Globals]\ncluster 12 12 " << n * n << ' ' << 2 * n * (n - 1) << " 0\n"
         << "[Intersections]\n";
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const int id = col + row * n;
            const int phase = (col + row) % 2;
            const int lit[4] = {phase, 1 - phase, phase, 1 - phase};
            // As n is a multiple of 3, the junctions without lights fill whole columns, those at 5
            // and 11.
            text << junctionLine(id, lines[col], lines[row], id % 3 == 2 ? noLights : lit);
        }
    }
    text << "[Roads]\n";
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const int id = col + row * n;
            if (col + 1 < n)
                text << id << ' ' << id + 1 << '\n';
            if (row + 1 < n)
                text << id << ' ' << id + n << '\n';
        }
    }
    text << "[Zones]\n";
    return text.str();
}

std::unique_ptr<City> loadCity(const std::string& text) {
    auto city = std::make_unique<City>();
    MessageList messages;
    // A failed expectation does not stop the test, so the caller still gets a city, never null.
    EXPECT_TRUE(city->loadText(text, "test.city", messages, nullptr)) << messages.text();
    return city;
}

TrafficLight* lightAt(City& city, int junction, int side) {
    Intersection* intersection = city.graph().get(junction);
    return intersection ? intersection->light(side) : nullptr;
}

std::vector<Road*> roadsOf(const City& city) {
    // A road covers several cells; the set drops repeats while the vector keeps the order of first
    // meeting. Sorting by pointer would differ between two cities loaded alike, whose roads are
    // compared by position in the list.
    std::set<Road*> seen;
    std::vector<Road*> roads;
    for (int index = 0; index < city.width() * city.height(); ++index) {
        const Zone zone = city.zoneAt(index);
        if (zone.type() == ZoneType::Road && seen.insert(zone.road()).second)
            roads.push_back(zone.road());
    }
    return roads;
}

bool loadShipped(City& city, const std::string& name) {
    const std::string base = "maps/" + name;
    MessageList messages;
    return city.load((base + ".city").c_str(), messages, nullptr) &&
           city.loadBuildings((base + ".gcity").c_str(), messages);
}

bool World::load(const std::string& name) {
    if (!loadShipped(city, name))
        return false;
    simulation = std::make_unique<Simulation>(city, list);
    roads = roadsOf(city);
    return true;
}

Vehicle& Ring::add(City& city, int col, int row, int direction, int fromId, int toId, int turn,
                   int nextDirection) {
    vehicles_.push_back(std::make_unique<Vehicle>(draws_));
    Vehicle& vehicle = *vehicles_.back();
    vehicle.setJunctionRules(rules_);
    vehicle.setJunctionBoxes(&boxes_);
    vehicle.place(col, row, direction, fromId, toId, city);
    vehicle.setPlannedTurn(turn);
    vehicle.setNextDirection(nextDirection);
    // The newest vehicle closes the ring to the first, then the former last is turned to it. A
    // single vehicle points to itself.
    vehicle.setNextVehicle(vehicles_.front().get());
    if (vehicles_.size() > 1)
        vehicles_[vehicles_.size() - 2]->setNextVehicle(&vehicle);
    return vehicle;
}

void Ring::update(City& city) {
    for (auto& vehicle : vehicles_)
        vehicle->update(city);
}

Vec3 relative(const City& city, const Vehicle& vehicle) {
    return vehicle.position() - city.position();
}
