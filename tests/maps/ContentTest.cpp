// The shipped cities and images: each city loads cleanly with the program's loaders and
// holds a sound network, lights and buildings; each image loads at its size and depth; the
// sky box faces meet without seams; and the generators rebuild every file byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "CityCheck.h"
#include "support/ScratchDir.h"
#include "view/TgaImage.h"

namespace {

struct ShippedCity {
    const char* name;
    int side;         // width and height in cells
    int minBuildings; // an order of magnitude: tens, hundreds, thousands
    int maxBuildings;
    int maxIntersections; // the link matrix printed at load grows with the square
    int minRoadCells;
};

const ShippedCity shippedCities[] = {
    {"small", 24, 10, 99, 60, 100},
    {"medium", 64, 100, 999, 200, 500},
    {"big", 255, 1000, 9999, 500, 10000},
};

void PrintTo(const ShippedCity& city, std::ostream* out) {
    *out << city.name;
}

class ShippedCityTest : public ::testing::TestWithParam<ShippedCity> {};

TEST_P(ShippedCityTest, LoadsCleanlyAsATown) {
    const ShippedCity& expected = GetParam();
    const std::string base = sourceDir() + "/maps/" + expected.name;
    const CityFacts facts = checkCity(base + ".city", base + ".gcity");
    ASSERT_TRUE(facts.loaded);
    EXPECT_EQ(facts.width, expected.side);
    EXPECT_EQ(facts.height, expected.side);
    EXPECT_LE(facts.intersections, expected.maxIntersections);
    EXPECT_GE(facts.roadCells, expected.minRoadCells);
    EXPECT_GE(facts.buildings, expected.minBuildings);
    EXPECT_LE(facts.buildings, expected.maxBuildings);
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_GT(facts.zonedCells[kind], 0) << "no land of kind " << kind + 1;
    }
    EXPECT_GE(facts.footprints.size(), 3u) << "buildings all of a few footprints";
    EXPECT_GE(facts.heights.size(), 2u) << "buildings all of one height";
    // Lights on some junctions and not on others, not all starting the same way round.
    EXPECT_GT(facts.signalledJunctions, 0);
    EXPECT_GT(facts.unsignalledJunctions, 0);
    EXPECT_GT(facts.columnStreetGreen, 0);
    EXPECT_GT(facts.rowStreetGreen, 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, ShippedCityTest, ::testing::ValuesIn(shippedCities),
                         [](const ::testing::TestParamInfo<ShippedCity>& info) {
                             return std::string(info.param.name);
                         });

// The system must cope with a road of length 0; at least one shipped city exercises it,
// and the big one holds enough road cells for its share of vehicles.
TEST(ShippedCities, OneHasAdjacentIntersections) {
    int zeroLength = 0;
    for (const ShippedCity& shipped : shippedCities) {
        const std::string base = sourceDir() + "/maps/" + shipped.name;
        zeroLength += checkCity(base + ".city", base + ".gcity").zeroLengthRoads;
    }
    EXPECT_GT(zeroLength, 0);
}

struct ShippedImage {
    const char* file;
    int width, height, depth;
};

const ShippedImage shippedImages[] = {
    {"opengl.tga", 128, 64, 32},      {"sbox_back.tga", 512, 512, 24},
    {"sbox_front.tga", 512, 512, 24}, {"sbox_left.tga", 512, 512, 24},
    {"sbox_right.tga", 512, 512, 24}, {"sbox_bottom.tga", 512, 512, 24},
    {"sbox_top.tga", 512, 512, 24},
};

TEST(ShippedImages, LoadAtTheirSizeAndDepth) {
    for (const ShippedImage& shipped : shippedImages) {
        SCOPED_TRACE(shipped.file);
        TgaImage image;
        ASSERT_EQ(image.load((sourceDir() + "/gfx/" + shipped.file).c_str()), TGA_OK);
        EXPECT_EQ(image.width(), shipped.width);
        EXPECT_EQ(image.height(), shipped.height);
        EXPECT_EQ(image.bitsPerPixel(), shipped.depth);
        EXPECT_EQ(image.format(), shipped.depth == 32 ? TgaImage::formatRgba : TgaImage::formatRgb);
    }
}

// The sky box's quads as it maps them: per face the four box corners (0 for the minimum,
// 1 for the maximum of x, y, z) with their texture coordinates (s, t).
struct FaceQuad {
    const char* file;
    int corner[4][3];
    int st[4][2];
};

const FaceQuad faceQuads[] = {
    {"sbox_back.tga",
     {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}},
     {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
    {"sbox_front.tga",
     {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
     {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
    {"sbox_bottom.tga",
     {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}},
     {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
    {"sbox_top.tga",
     {{1, 1, 0}, {1, 1, 1}, {0, 1, 1}, {0, 1, 0}},
     {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
    {"sbox_left.tga",
     {{0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0, 0, 0}},
     {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {"sbox_right.tga",
     {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}},
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
};

constexpr int faceSide = 512;

struct FaceImage {
    const FaceQuad* quad;
    TgaImage image;

    const int* cornerWith(int s, int t) const {
        for (int k = 0; k < 4; ++k) {
            if (quad->st[k][0] == s && quad->st[k][1] == t) {
                return quad->corner[k];
            }
        }
        return nullptr;
    }
    // The pixel at box point p (unit-cube coordinates) on this face, as R, G, B.
    const uint8_t* pixelAt(const double p[3]) const {
        const int* o = cornerWith(0, 0);
        const int* u = cornerWith(1, 0);
        const int* v = cornerWith(0, 1);
        double s = 0, t = 0;
        for (int a = 0; a < 3; ++a) {
            s += (p[a] - o[a]) * (u[a] - o[a]);
            t += (p[a] - o[a]) * (v[a] - o[a]);
        }
        const int i = static_cast<int>(std::lround(s * (faceSide - 1)));
        const int j = static_cast<int>(std::lround(t * (faceSide - 1)));
        return image.pixels() + (j * faceSide + i) * 3;
    }
    // Mean colour of the rows j0..j1 (bottom row 0).
    void meanOfRows(int j0, int j1, double rgb[3]) const {
        rgb[0] = rgb[1] = rgb[2] = 0;
        const uint8_t* p = image.pixels();
        for (int j = j0; j <= j1; ++j) {
            for (int i = 0; i < faceSide; ++i) {
                for (int c = 0; c < 3; ++c) {
                    rgb[c] += p[(j * faceSide + i) * 3 + c];
                }
            }
        }
        for (int c = 0; c < 3; ++c) {
            rgb[c] /= (j1 - j0 + 1) * faceSide * 255.0;
        }
    }
};

class SkyBoxFaces : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int f = 0; f < 6; ++f) {
            faces[f].quad = &faceQuads[f];
            ASSERT_EQ(faces[f].image.load((sourceDir() + "/gfx/" + faceQuads[f].file).c_str()),
                      TGA_OK);
            ASSERT_EQ(faces[f].image.width(), faceSide);
            ASSERT_EQ(faces[f].image.height(), faceSide);
            ASSERT_EQ(faces[f].image.bitsPerPixel(), 24);
        }
    }
    FaceImage faces[6];
};

// Along every edge that two faces share, both show the same colours: no seam.
TEST_F(SkyBoxFaces, MeetWithoutSeams) {
    constexpr int tolerance = 2;
    int edges = 0;
    for (int f = 0; f < 6; ++f) {
        for (int g = f + 1; g < 6; ++g) {
            std::vector<const int*> shared;
            for (const auto& a : faceQuads[f].corner) {
                for (const auto& b : faceQuads[g].corner) {
                    if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) {
                        shared.push_back(a);
                    }
                }
            }
            if (shared.size() != 2) {
                continue;
            }
            ++edges;
            SCOPED_TRACE(std::string(faceQuads[f].file) + " and " + faceQuads[g].file);
            int worst = 0, worstStep = 0;
            for (int k = 0; k < faceSide; ++k) {
                double p[3];
                for (int a = 0; a < 3; ++a) {
                    p[a] = shared[0][a] + (shared[1][a] - shared[0][a]) * k / (faceSide - 1.0);
                }
                const uint8_t* x = faces[f].pixelAt(p);
                const uint8_t* y = faces[g].pixelAt(p);
                for (int c = 0; c < 3; ++c) {
                    const int diff = std::abs(x[c] - y[c]);
                    if (diff > worst) {
                        worst = diff;
                        worstStep = k;
                    }
                }
            }
            EXPECT_LE(worst, tolerance) << "colours differ by " << worst << " at step " << worstStep
                                        << " of the shared edge";
        }
    }
    EXPECT_EQ(edges, 12);
}

// Seen upright: sky at the top of every wall, ground at its foot; the top face is sky and
// the bottom face ground.
TEST_F(SkyBoxFaces, ShowSkyAboveAndGroundBelow) {
    auto isSky = [](const double rgb[3]) { return rgb[2] > rgb[0] + 0.15 && rgb[2] > rgb[1]; };
    auto isGround = [](const double rgb[3]) { return rgb[1] > rgb[2] && rgb[1] > rgb[0]; };
    double rgb[3];
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(faceQuads[f].file);
        const std::string name = faceQuads[f].file;
        if (name == "sbox_top.tga") {
            faces[f].meanOfRows(0, faceSide - 1, rgb);
            EXPECT_TRUE(isSky(rgb));
        } else if (name == "sbox_bottom.tga") {
            faces[f].meanOfRows(0, faceSide - 1, rgb);
            EXPECT_TRUE(isGround(rgb));
        } else {
            faces[f].meanOfRows(faceSide * 3 / 4, faceSide - 1, rgb);
            EXPECT_TRUE(isSky(rgb))
                << "top of the wall " << rgb[0] << " " << rgb[1] << " " << rgb[2];
            faces[f].meanOfRows(0, faceSide / 16, rgb);
            EXPECT_TRUE(isGround(rgb))
                << "foot of the wall " << rgb[0] << " " << rgb[1] << " " << rgb[2];
        }
    }
}

// The badge is a plate with see-through corners, its lettering in the upper half.
TEST(HelpBadge, IsAnOpaquePlateWithUprightLettering) {
    TgaImage badge;
    ASSERT_EQ(badge.load((sourceDir() + "/gfx/opengl.tga").c_str()), TGA_OK);
    ASSERT_EQ(badge.bitsPerPixel(), 32);
    const int w = badge.width(), h = badge.height();
    auto pixel = [&](int x, int row) { return badge.pixels() + (row * w + x) * 4; };
    for (int corner = 0; corner < 4; ++corner) {
        const int x = corner % 2 ? w - 1 : 0;
        const int row = corner / 2 ? h - 1 : 0;
        EXPECT_EQ(pixel(x, row)[3], 0) << "corner " << corner;
    }
    EXPECT_EQ(pixel(w / 2, h / 2)[3], 255);
    int inkAbove = 0, inkBelow = 0; // the name's amber letters, rows bottom first
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = pixel(x, row);
            if (p[0] > 200 && p[1] > 150 && p[2] < 120 && p[3] == 255) {
                (row >= h / 2 ? inkAbove : inkBelow) += 1;
            }
        }
    }
    EXPECT_GT(inkAbove, 100);
    EXPECT_EQ(inkBelow, 0);
}

// The committed files are exactly what the generators make with the arguments of the
// content script.
TEST(ShippedContent, IsWhatTheGeneratorsMake) {
    ScratchDir dir;
    const std::string command = "'" + sourceDir() + "/scripts/make-content.sh' '" + binaryDir() +
                                "' '" + dir.path() + "' > '" + dir.file("output.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ScratchDir::read(dir.file("output.txt"));
    std::vector<std::string> files;
    for (const ShippedCity& city : shippedCities) {
        files.push_back(std::string("maps/") + city.name + ".city");
        files.push_back(std::string("maps/") + city.name + ".gcity");
    }
    for (const ShippedImage& image : shippedImages) {
        files.push_back(std::string("gfx/") + image.file);
    }
    for (const std::string& file : files) {
        const std::string made = ScratchDir::read(dir.file(file));
        EXPECT_FALSE(made.empty()) << file << " not made";
        EXPECT_TRUE(made == ScratchDir::read(sourceDir() + "/" + file))
            << file << " differs from what the generator makes";
    }
}

} // namespace
