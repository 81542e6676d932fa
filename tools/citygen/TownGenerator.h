// Makes a town-like city of any size up to 255 x 255 cells, as the text of its city file and
// its buildings file; the same size and seed always give the same bytes. Draws nothing.
//
// The town: a ring road on the edge of the grid and a few avenues across the whole grid cut
// it into districts; each district is cut into strips by local streets along one axis,
// sometimes with a cross street or two. A local street often continues the one across the
// avenue, sometimes one cell off (a staggered junction, which gives two adjacent
// intersections and a road of length 0). Some local roads are then taken out to merge
// blocks. An avenue runs along the middle column, where the free camera starts looking down
// it. Blocks are zoned by kind, denser towards the middle, with parks and courtyards left as
// open ground, and buildings stand on the zoned cells only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/citygen/Random.h"

class TownGenerator {
  public:
    static constexpr int minSide = 8;   // smallest grid that still has a block inside its ring
    static constexpr int maxSide = 255; // the city file stores width and height in 8 bits

    // minSide <= width, height <= maxSide.
    TownGenerator(int width, int height, uint64_t seed);

    // Lays out the town. False, with what went wrong in problem, when the network it made
    // breaks a rule of the city format (a fault of the generator, not of its arguments).
    bool build(std::string& problem);

    // The files of the built town. Words before the first header are skipped by the loaders:
    // provenance says there how the files were made.
    std::string cityText(const std::string& name, const std::string& provenance) const;
    std::string buildingsText(const std::string& provenance) const;
    // One line of figures on the built town, with its newline.
    std::string summary(const std::string& name) const;

  private:
    struct District {
        int col0, col1, row0, row1; // the avenues around it
        int character;              // the kind that most of its land gets
        std::vector<int> cols;      // the column of each local street that runs along a column
        std::vector<int> rows;      // the row of each local street that runs along a row
    };

    struct Node {
        int col, row;
        int next[4] = {-1, -1, -1, -1}; // node index reached by the road in each direction
        bool local[4] = {false, false, false, false}; // that road is on a local street
        bool alive = true;
        int id = -1;

        int degree() const {
            return (next[0] >= 0) + (next[1] >= 0) + (next[2] >= 0) + (next[3] >= 0);
        }
    };

    struct Building {
        int kind, col, row, sizeX, height, sizeZ;
    };

    int cells() const { return width_ * height_; }
    int index(int col, int row) const { return col + row * width_; }

    std::vector<int> avenueLines(int length);
    std::vector<int> streetLines(int lo, int hi, int minStep, int maxStep, int maxCount,
                                 const std::vector<int>& across);
    void planDistricts();
    void layStreets();
    void takeOutRoads();
    bool connected() const;
    void mergeStraightNodes();
    bool markNetwork(std::string& problem);
    void setSignals();
    void zoneBlocks();
    void placeBuildings();
    int centreDistance(int col, int row) const; // 0 in the middle, 1000 at the ring
    int zonedCells() const;
    const District& districtOf(int col, int row) const;

    int width_, height_;
    Random rng_;
    std::vector<int> avenueCols_, avenueRows_;
    std::vector<District> districts_;
    std::vector<int> nodeAt_; // node index on each cell, or -1
    std::vector<Node> nodes_;
    std::vector<int> order_;   // alive node indexes by id
    std::vector<int> codes_;   // four signal codes per id
    std::vector<char> street_; // cell is a road or an intersection
    std::vector<int> zone_;    // kind of each cell, kindNone for open ground and streets
    std::vector<Building> buildings_;
    int roadCells_ = 0;
    int roadCount_ = 0;
    int zeroLengthRoads_ = 0;
};
