// Loads a city file and its buildings file with the program's own loaders and checks what
// every city the generator makes must hold: nothing that the city check of ardevon-check
// reports (a clean load, a road network without dead ends or shared cells in one piece,
// lights in opposite phase), and beyond it lights red or green on roads only, buildings
// on zoned land of their kind without overlaps. Faults are reported as test failures; the
// counts come back for the caller's checks.
#pragma once

#include <set>
#include <string>
#include <utility>

struct CityFacts {
    bool loaded = false;
    int width = 0;
    int height = 0;
    int intersections = 0;
    int roads = 0;
    int zeroLengthRoads = 0;
    int roadCells = 0;
    int zonedCells[3] = {0, 0, 0}; // by kind 1, 2, 3
    int buildings = 0;
    std::set<std::pair<int, int>> footprints; // (size x, size z) in cells
    std::set<int> heights;                    // in cell edges
    int signalledJunctions = 0;
    int unsignalledJunctions = 0; // of three or four roads
    int columnStreetGreen = 0;    // signalled junctions whose street along a column starts green
    int rowStreetGreen = 0;
};

CityFacts checkCity(const std::string& cityPath, const std::string& buildingsPath);
