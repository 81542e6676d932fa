#include "tools/citygen/TownGenerator.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "city/Grid.h"

namespace {

// District sizes, in cells between avenues, on average; the districts in the middle come
// out smaller than those at the ring.
constexpr int minDistrict = 10;
constexpr int maxDistrict = 52;
// Rings of the town by centreDistance (0 in the middle, 1000 at the ring road).
constexpr int innerRing = 250;
constexpr int centreLots = 300; // lots this near the middle are mostly shops, in any district
constexpr int outerRing = 700;

// Local streets of a district: strips between parallel streets a step apart (the land
// between them is one cell less), and sometimes cross streets over the strips.
struct StreetPlan {
    int stripMin, stripMax;
    int crossPercent, crossMin, crossMax, crossCount;
    int openPercent; // no local street at all
};
constexpr int unlimited = 255;
constexpr StreetPlan innerPlan{4, 6, 100, 7, 12, unlimited, 0};
constexpr StreetPlan middlePlan{4, 7, 50, 9, 20, 2, 4};
constexpr StreetPlan outerPlan{4, 8, 25, 12, 30, 1, 8};

// Chances in percent.
constexpr int continuePercent = 80; // a local street continues one across the avenue
constexpr int staggerPercent = 20;  // ... but one cell off
constexpr int removePercent = 10;   // a local road is taken out
constexpr int parkPercent = 10;     // a block in the middle stays open ground
constexpr int fieldPercent = 30;    // ... added at the ring of the largest town
// Chance that a free zoned cell starts a building, by kind.
constexpr int homesPercent = 35;
constexpr int shopsPercent = 45;
constexpr int worksPercent = 30;
constexpr int zoneDepth = 2;             // cells from the street that are zoned; beyond: yards
constexpr int lotSide = 9;               // a block changes kind at most every lotSide cells
constexpr int worksDistrictPercent = 35; // an outer district is mostly works

// Signals: chance in percent that a junction gets lights, by kind of junction.
constexpr int avenueCrossingLightPercent = 85;
constexpr int crossingLightPercent = 60;
constexpr int teeLightPercent = 35;

// Zone and building kinds as the map files write them.
constexpr int kindNone = 0;
constexpr int kindHomes = 1; // drawn green
constexpr int kindShops = 2; // drawn blue
constexpr int kindWorks = 3; // drawn yellow

constexpr int noSignal = -1;
constexpr int red = 0;
constexpr int green = 1;

// Building chances fall by up to a third from the middle of the town to the ring.
int sparser(int chance, int distance) {
    return chance - chance * distance / 3000;
}

void appendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

void appendf(std::string& text, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += line;
}

} // namespace

TownGenerator::TownGenerator(int width, int height, uint64_t seed)
    : width_(width), height_(height), rng_(seed), nodeAt_(cells(), -1) {}

// Lines 0 = a0 < a1 < ... < am = length - 1, the gaps near the district size for this
// length, drawn at random and growing from the middle outwards.
std::vector<int> TownGenerator::avenueLines(int length) {
    const int district = std::clamp(length / 4, minDistrict, maxDistrict);
    const int total = length - 1;
    const int count = std::max(1, (total + district / 2) / district);
    const int grade = count / 2;
    std::vector<int> weights(count);
    int sum = 0;
    for (int k = 0; k < count; ++k) {
        weights[k] = rng_.between(3, 5) + grade * std::abs(2 * k - (count - 1));
        sum += weights[k];
    }
    std::vector<int> lines{0};
    int reached = 0;
    for (int k = 0; k + 1 < count; ++k) {
        reached += weights[k];
        lines.push_back(total * reached / sum);
    }
    lines.push_back(total);
    return lines;
}

// Positions strictly between lo and hi, each at least minStep from the previous one (lo
// first) and from hi, up to maxCount of them. `across` holds the positions of the streets
// that meet the same avenue from the neighbouring district: a street prefers to continue
// one of them, now and then one cell off.
std::vector<int> TownGenerator::streetLines(int lo, int hi, int minStep, int maxStep, int maxCount,
                                            const std::vector<int>& across) {
    std::vector<int> lines;
    int pos = lo;
    while (static_cast<int>(lines.size()) < maxCount) {
        const int earliest = pos + minStep;
        const int latest = std::min(pos + maxStep, hi - minStep);
        if (earliest > latest) {
            break;
        }
        int choice = rng_.between(earliest, latest);
        std::vector<int> options;
        for (int line : across) {
            if (line >= earliest && line <= latest) {
                options.push_back(line);
            }
        }
        if (!options.empty() && rng_.percent(continuePercent)) {
            choice = options[rng_.below(static_cast<int>(options.size()))];
            if (rng_.percent(staggerPercent)) {
                const int off = rng_.percent(50) ? 1 : -1;
                if (choice + off >= earliest && choice + off <= latest) {
                    choice += off;
                } else if (choice - off >= earliest && choice - off <= latest) {
                    choice -= off;
                }
            }
        }
        lines.push_back(choice);
        pos = choice;
    }
    return lines;
}

void TownGenerator::planDistricts() {
    avenueCols_ = avenueLines(width_);
    // The free camera starts on the grid's middle column looking along it: the avenues
    // along the columns move over so that one runs there.
    if (avenueCols_.size() > 2) {
        const int middle = width_ / 2;
        int nearest = avenueCols_[1];
        for (size_t k = 1; k + 1 < avenueCols_.size(); ++k) {
            if (std::abs(avenueCols_[k] - middle) < std::abs(nearest - middle)) {
                nearest = avenueCols_[k];
            }
        }
        const int shift = middle - nearest;
        const int first = avenueCols_[1] + shift;
        const int lastInside = avenueCols_[avenueCols_.size() - 2] + shift;
        if (first >= minDistrict / 2 && lastInside <= width_ - 1 - minDistrict / 2) {
            for (size_t k = 1; k + 1 < avenueCols_.size(); ++k) {
                avenueCols_[k] += shift;
            }
        }
    }
    avenueRows_ = avenueLines(height_);
    const int across = static_cast<int>(avenueCols_.size()) - 1;
    for (size_t j = 0; j + 1 < avenueRows_.size(); ++j) {
        for (size_t i = 0; i + 1 < avenueCols_.size(); ++i) {
            District d{avenueCols_[i],
                       avenueCols_[i + 1],
                       avenueRows_[j],
                       avenueRows_[j + 1],
                       kindHomes,
                       {},
                       {}};
            const int distance = centreDistance((d.col0 + d.col1) / 2, (d.row0 + d.row1) / 2);
            const StreetPlan& plan = distance < innerRing   ? innerPlan
                                     : distance < outerRing ? middlePlan
                                                            : outerPlan;
            if (distance < innerRing) {
                d.character = kindShops;
            } else if (distance >= outerRing && rng_.percent(worksDistrictPercent)) {
                d.character = kindWorks;
            }
            // Streets along the rows meet the district to the west on their avenue; streets
            // along the columns meet the district to the south (lower rows).
            static const std::vector<int> none;
            const std::vector<int>& westRows = i > 0 ? districts_.back().rows : none;
            const std::vector<int>& southCols =
                j > 0 ? districts_[districts_.size() - across].cols : none;
            if (!rng_.percent(plan.openPercent)) {
                const bool stripsAlongRows = rng_.percent(50);
                const int crossCount =
                    rng_.percent(plan.crossPercent) ? rng_.between(1, plan.crossCount) : 0;
                std::vector<int>& strips = stripsAlongRows ? d.rows : d.cols;
                std::vector<int>& cross = stripsAlongRows ? d.cols : d.rows;
                strips = stripsAlongRows ? streetLines(d.row0, d.row1, plan.stripMin, plan.stripMax,
                                                       unlimited, westRows)
                                         : streetLines(d.col0, d.col1, plan.stripMin, plan.stripMax,
                                                       unlimited, southCols);
                cross = stripsAlongRows ? streetLines(d.col0, d.col1, plan.crossMin, plan.crossMax,
                                                      crossCount, southCols)
                                        : streetLines(d.row0, d.row1, plan.crossMin, plan.crossMax,
                                                      crossCount, westRows);
            }
            districts_.push_back(d);
        }
    }
}

// Nodes where a street along the rows meets one along the columns; roads between the
// nodes that follow each other on a street.
void TownGenerator::layStreets() {
    struct Line {
        int fixed, from, to;
        bool local;
    };
    std::vector<Line> alongRows, alongCols;
    for (int row : avenueRows_) {
        alongRows.push_back({row, 0, width_ - 1, false});
    }
    for (int col : avenueCols_) {
        alongCols.push_back({col, 0, height_ - 1, false});
    }
    for (const District& d : districts_) {
        for (int row : d.rows) {
            alongRows.push_back({row, d.col0, d.col1, true});
        }
        for (int col : d.cols) {
            alongCols.push_back({col, d.row0, d.row1, true});
        }
    }
    std::vector<char> rowCover(cells(), 0), colCover(cells(), 0);
    for (const Line& line : alongRows) {
        for (int col = line.from; col <= line.to; ++col) {
            rowCover[index(col, line.fixed)] = 1;
        }
    }
    for (const Line& line : alongCols) {
        for (int row = line.from; row <= line.to; ++row) {
            colCover[index(line.fixed, row)] = 1;
        }
    }
    for (int row = 0; row < height_; ++row) {
        for (int col = 0; col < width_; ++col) {
            if (rowCover[index(col, row)] && colCover[index(col, row)]) {
                nodeAt_[index(col, row)] = static_cast<int>(nodes_.size());
                Node node;
                node.col = col;
                node.row = row;
                nodes_.push_back(node);
            }
        }
    }
    auto join = [this](int a, int b, int direction, bool local) {
        nodes_[a].next[direction] = b;
        nodes_[a].local[direction] = local;
        nodes_[b].next[oppositeOf(direction)] = a;
        nodes_[b].local[oppositeOf(direction)] = local;
    };
    for (const Line& line : alongRows) {
        int last = -1;
        for (int col = line.from; col <= line.to; ++col) {
            const int node = nodeAt_[index(col, line.fixed)];
            if (node >= 0) {
                if (last >= 0) {
                    join(last, node, PlusCol, line.local);
                }
                last = node;
            }
        }
    }
    for (const Line& line : alongCols) {
        int last = -1;
        for (int row = line.from; row <= line.to; ++row) {
            const int node = nodeAt_[index(line.fixed, row)];
            if (node >= 0) {
                if (last >= 0) {
                    join(last, node, PlusRow, line.local);
                }
                last = node;
            }
        }
    }
}

bool TownGenerator::connected() const {
    int start = -1;
    int alive = 0;
    for (size_t n = 0; n < nodes_.size(); ++n) {
        if (nodes_[n].alive) {
            ++alive;
            start = static_cast<int>(n);
        }
    }
    if (start < 0) {
        return false;
    }
    std::vector<char> seen(nodes_.size(), 0);
    std::vector<int> stack{start};
    seen[start] = 1;
    int reached = 0;
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        ++reached;
        for (int next : nodes_[n].next) {
            if (next >= 0 && !seen[next]) {
                seen[next] = 1;
                stack.push_back(next);
            }
        }
    }
    return reached == alive;
}

// Takes out some local roads to merge blocks. A road goes only when both its ends keep two
// roads or more (no dead end) and the network stays in one piece.
void TownGenerator::takeOutRoads() {
    struct Candidate {
        int node, direction;
    };
    std::vector<Candidate> candidates;
    for (size_t n = 0; n < nodes_.size(); ++n) {
        for (int direction : {PlusRow, PlusCol}) {
            if (nodes_[n].next[direction] >= 0 && nodes_[n].local[direction]) {
                candidates.push_back({static_cast<int>(n), direction});
            }
        }
    }
    for (size_t k = candidates.size(); k > 1; --k) {
        std::swap(candidates[k - 1], candidates[rng_.below(static_cast<int>(k))]);
    }
    for (const Candidate& c : candidates) {
        Node& a = nodes_[c.node];
        const int other = a.next[c.direction];
        if (!rng_.percent(removePercent) || a.degree() < 3 || nodes_[other].degree() < 3) {
            continue;
        }
        Node& b = nodes_[other];
        a.next[c.direction] = -1;
        b.next[oppositeOf(c.direction)] = -1;
        if (!connected()) {
            a.next[c.direction] = other;
            b.next[oppositeOf(c.direction)] = c.node;
        }
    }
}

// A node left with one road on each side of one street is no junction: its two roads
// become one.
void TownGenerator::mergeStraightNodes() {
    for (Node& node : nodes_) {
        if (!node.alive || node.degree() != 2) {
            continue;
        }
        for (int direction : {PlusRow, PlusCol}) {
            const int a = node.next[direction];
            const int b = node.next[oppositeOf(direction)];
            if (a >= 0 && b >= 0) {
                nodes_[a].next[oppositeOf(direction)] = b;
                nodes_[b].next[direction] = a;
                node.alive = false;
                nodeAt_[index(node.col, node.row)] = -1;
            }
        }
    }
}

// Gives the nodes their ids (row by row) and marks the street cells, checking what the
// format needs: no cell under two roads, no dead end, one network.
bool TownGenerator::markNetwork(std::string& problem) {
    street_.assign(cells(), 0);
    for (size_t n = 0; n < nodes_.size(); ++n) {
        Node& node = nodes_[n];
        if (!node.alive) {
            continue;
        }
        if (node.degree() < 2) {
            problem = "a dead end";
            return false;
        }
        node.id = static_cast<int>(order_.size());
        order_.push_back(static_cast<int>(n));
        street_[index(node.col, node.row)] = 1;
    }
    if (!connected()) {
        problem = "the network falls apart";
        return false;
    }
    for (int n : order_) {
        const Node& node = nodes_[n];
        for (int direction : {PlusRow, PlusCol}) {
            const int other = node.next[direction];
            if (other < 0) {
                continue;
            }
            ++roadCount_;
            const Node& end = nodes_[other];
            int col = node.col + colStep(direction);
            int row = node.row + rowStep(direction);
            if (col == end.col && row == end.row) {
                ++zeroLengthRoads_;
            }
            for (; col != end.col || row != end.row;
                 col += colStep(direction), row += rowStep(direction)) {
                if (street_[index(col, row)]) {
                    problem = "two roads on one cell";
                    return false;
                }
                street_[index(col, row)] = 1;
                ++roadCells_;
            }
        }
    }
    return true;
}

// Lights on the two approaches of one street start alike, the crossing street's in the
// other state; which street starts green is drawn per junction. Bends get no lights.
void TownGenerator::setSignals() {
    codes_.assign(order_.size() * 4, noSignal);
    for (size_t id = 0; id < order_.size(); ++id) {
        const Node& node = nodes_[order_[id]];
        const int degree = node.degree();
        if (degree < 3) {
            continue;
        }
        const bool avenues = std::count(avenueCols_.begin(), avenueCols_.end(), node.col) > 0 &&
                             std::count(avenueRows_.begin(), avenueRows_.end(), node.row) > 0;
        const int chance = degree == 4
                               ? (avenues ? avenueCrossingLightPercent : crossingLightPercent)
                               : teeLightPercent;
        if (!rng_.percent(chance)) {
            continue;
        }
        const int alongCols = rng_.percent(50) ? red : green;
        for (int direction = 0; direction < 4; ++direction) {
            if (node.next[direction] >= 0) {
                const bool colStreet = direction == PlusRow || direction == MinusRow;
                codes_[id * 4 + direction] = colStreet ? alongCols : green - alongCols;
            }
        }
    }
}

int TownGenerator::centreDistance(int col, int row) const {
    const int halfW = std::max(1, (width_ - 1) / 2);
    const int halfH = std::max(1, (height_ - 1) / 2);
    const int dx = std::abs(2 * col - (width_ - 1)) * 500 / halfW;
    const int dz = std::abs(2 * row - (height_ - 1)) * 500 / halfH;
    return std::min(1000, std::max(dx, dz));
}

const TownGenerator::District& TownGenerator::districtOf(int col, int row) const {
    const auto i = std::upper_bound(avenueCols_.begin() + 1, avenueCols_.end() - 1, col) -
                   (avenueCols_.begin() + 1);
    const auto j = std::upper_bound(avenueRows_.begin() + 1, avenueRows_.end() - 1, row) -
                   (avenueRows_.begin() + 1);
    return districts_[j * (avenueCols_.size() - 1) + i];
}

// Blocks are the pieces of land between streets. A block is zoned on its cells up to
// zoneDepth from a street, the rest staying open ground; each lot of it (lotSide cells
// square) gets a kind drawn towards its district's character. Some blocks stay open,
// more of them towards the ring.
void TownGenerator::zoneBlocks() {
    zone_.assign(cells(), kindNone);
    std::vector<char> seen(cells(), 0);
    std::vector<int> depth(cells(), -1);
    std::vector<int> queue;
    for (int cell = 0; cell < cells(); ++cell) {
        if (street_[cell]) {
            depth[cell] = 0;
            queue.push_back(cell);
        }
    }
    auto neighbours = [this](int cell, int out[4]) {
        const int col = cell % width_;
        const int row = cell / width_;
        int count = 0;
        for (int direction = 0; direction < 4; ++direction) {
            const int c = col + colStep(direction);
            const int r = row + rowStep(direction);
            if (c >= 0 && r >= 0 && c < width_ && r < height_) {
                out[count++] = index(c, r);
            }
        }
        return count;
    };
    for (size_t head = 0; head < queue.size(); ++head) {
        int near[4];
        const int count = neighbours(queue[head], near);
        for (int k = 0; k < count; ++k) {
            if (depth[near[k]] < 0) {
                depth[near[k]] = depth[queue[head]] + 1;
                queue.push_back(near[k]);
            }
        }
    }
    const int lotsAcross = (width_ + lotSide - 1) / lotSide;
    std::vector<int> lotKind(lotsAcross * ((height_ + lotSide - 1) / lotSide));
    for (int start = 0; start < cells(); ++start) {
        if (street_[start] || seen[start]) {
            continue;
        }
        std::vector<int> members{start};
        seen[start] = 1;
        for (size_t head = 0; head < members.size(); ++head) {
            int near[4];
            const int count = neighbours(members[head], near);
            for (int k = 0; k < count; ++k) {
                if (!street_[near[k]] && !seen[near[k]]) {
                    seen[near[k]] = 1;
                    members.push_back(near[k]);
                }
            }
        }
        long sumCol = 0, sumRow = 0;
        for (int cell : members) {
            sumCol += cell % width_;
            sumRow += cell / width_;
        }
        const long size = static_cast<long>(members.size());
        const int distance =
            centreDistance(static_cast<int>(sumCol / size), static_cast<int>(sumRow / size));
        const int fields = fieldPercent * std::min(width_, height_) / maxSide;
        if (rng_.percent(parkPercent + distance * fields / 1000)) {
            continue;
        }
        std::fill(lotKind.begin(), lotKind.end(), kindNone);
        for (int cell : members) {
            if (depth[cell] > zoneDepth) {
                continue;
            }
            const int col = cell % width_;
            const int row = cell / width_;
            int& kind = lotKind[col / lotSide + (row / lotSide) * lotsAcross];
            if (kind == kindNone) {
                const int draw = rng_.below(100);
                const int character = centreDistance(col, row) < centreLots
                                          ? kindShops
                                          : districtOf(col, row).character;
                switch (character) {
                case kindShops:
                    kind = draw < 75 ? kindShops : kindHomes;
                    break;
                case kindWorks:
                    kind = draw < 75 ? kindWorks : draw < 92 ? kindHomes : kindShops;
                    break;
                default:
                    kind = draw < 80 ? kindHomes : draw < 92 ? kindShops : kindWorks;
                    break;
                }
            }
            zone_[cell] = kind;
        }
    }
}

// Buildings fill the zoned cells, each on cells of its own kind only; shops rise towards
// the middle of the town, homes and works stay low.
void TownGenerator::placeBuildings() {
    std::vector<char> taken(cells(), 0);
    // The tallest shops, in the middle, rise higher in a larger town.
    const int towerRise = 2 + 4 * std::min(width_, height_) / maxSide;
    auto fits = [&](int kind, int col, int row, int sizeX, int sizeZ) {
        if (col + sizeX > width_ || row + sizeZ > height_) {
            return false;
        }
        for (int r = row; r < row + sizeZ; ++r) {
            for (int c = col; c < col + sizeX; ++c) {
                if (zone_[index(c, r)] != kind || taken[index(c, r)]) {
                    return false;
                }
            }
        }
        return true;
    };
    for (int row = 0; row < height_; ++row) {
        for (int col = 0; col < width_; ++col) {
            const int kind = zone_[index(col, row)];
            if (kind == kindNone || taken[index(col, row)]) {
                continue;
            }
            int sizeX, sizeZ, height;
            const int distance = centreDistance(col, row);
            if (kind == kindHomes) {
                if (!rng_.percent(sparser(homesPercent, distance))) {
                    continue;
                }
                sizeX = rng_.between(1, 2);
                sizeZ = rng_.between(1, 2);
                height = rng_.percent(70) ? 1 : 2;
            } else if (kind == kindShops) {
                if (!rng_.percent(sparser(shopsPercent, distance))) {
                    continue;
                }
                sizeX = rng_.between(1, 3);
                sizeZ = rng_.between(1, 3);
                height = rng_.between(2, 3 + (1000 - distance) * towerRise / 1000);
            } else {
                if (!rng_.percent(sparser(worksPercent, distance))) {
                    continue;
                }
                sizeX = rng_.between(2, 4);
                sizeZ = rng_.between(1, 3);
                height = rng_.percent(60) ? 1 : 2;
            }
            while (!fits(kind, col, row, sizeX, sizeZ)) {
                if (sizeX >= sizeZ && sizeX > 1) {
                    --sizeX;
                } else {
                    --sizeZ;
                }
            }
            for (int r = row; r < row + sizeZ; ++r) {
                for (int c = col; c < col + sizeX; ++c) {
                    taken[index(c, r)] = 1;
                }
            }
            buildings_.push_back({kind, col, row, sizeX, height, sizeZ});
        }
    }
}

bool TownGenerator::build(std::string& problem) {
    planDistricts();
    layStreets();
    takeOutRoads();
    mergeStraightNodes();
    if (!markNetwork(problem)) {
        return false;
    }
    setSignals();
    zoneBlocks();
    placeBuildings();
    return true;
}

int TownGenerator::zonedCells() const {
    return static_cast<int>(zone_.size()) -
           static_cast<int>(std::count(zone_.begin(), zone_.end(), kindNone));
}

std::string TownGenerator::cityText(const std::string& name, const std::string& provenance) const {
    std::string city = provenance + "\n\n[Globals]\n" + name + "\n";
    appendf(city, "%d %d\n%d %d %d\n", width_, height_, static_cast<int>(order_.size()), roadCount_,
            zonedCells());
    city += "\n[Intersections]\n";
    for (size_t id = 0; id < order_.size(); ++id) {
        const Node& node = nodes_[order_[id]];
        const int* codes = &codes_[id * 4];
        appendf(city, "%d %d %d %d %d %d %d\n", static_cast<int>(id), node.col, node.row, codes[0],
                codes[1], codes[2], codes[3]);
    }
    city += "\n[Roads]\n";
    for (int n : order_) {
        const Node& node = nodes_[n];
        for (int direction : {PlusRow, PlusCol}) {
            if (node.next[direction] >= 0) {
                appendf(city, "%d %d\n", node.id, nodes_[node.next[direction]].id);
            }
        }
    }
    city += "\n[Zones]\n";
    for (int cell = 0; cell < cells(); ++cell) {
        if (zone_[cell] != kindNone) {
            appendf(city, "%d %d %d\n", zone_[cell], cell % width_, cell / width_);
        }
    }
    return city;
}

std::string TownGenerator::buildingsText(const std::string& provenance) const {
    std::string houses = provenance + "\n\n[Globals]\n";
    appendf(houses, "%d\n\n[Buildings]\n", static_cast<int>(buildings_.size()));
    for (const Building& b : buildings_) {
        appendf(houses, "%d %d %d %d %d %d\n", b.kind, b.col, b.row, b.sizeX, b.height, b.sizeZ);
    }
    return houses;
}

std::string TownGenerator::summary(const std::string& name) const {
    std::string line = name;
    appendf(line,
            ": %d x %d cells, %d intersections, %d roads (%d of length 0), %d road cells, %d zoned "
            "cells, %d buildings\n",
            width_, height_, static_cast<int>(order_.size()), roadCount_, zeroLengthRoads_,
            roadCells_, zonedCells(), static_cast<int>(buildings_.size()));
    return line;
}
