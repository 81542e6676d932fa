// ardevon-skygen: paints the six sky box faces and the help screen's badge and writes them
// as uncompressed TGA files. The same program always writes the same bytes.
//
//   ardevon-skygen [--out DIR]
//
// writes DIR/sbox_back.tga, sbox_front.tga, sbox_left.tga, sbox_right.tga,
// sbox_bottom.tga, sbox_top.tga (512 x 512, 24 bits) and DIR/opengl.tga (128 x 64, 32 bits
// with alpha); DIR defaults to gfx.
//
// Every pixel of a face is the colour of one point on the sky box, found from the
// direction of that point as seen from the middle of the ground: sky with clouds above the
// horizon, a band of distant hills and haze on it, fields below. Pixels on the edge of a
// face sit exactly on the box's edge, so two faces that share an edge carry the same
// colours along it and the box shows no seam.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "city/Grid.h"
#include "cli/CommandLine.h"
#include "tools/common/FileSet.h"
#include "view/SkyBoxLayout.h"

namespace {

// The box that scene construction puts around the city, in world units.
constexpr double boxSizeX = SkyBoxLayout::sizeX;
constexpr double boxSizeY = SkyBoxLayout::sizeY;
constexpr double boxSizeZ = SkyBoxLayout::sizeZ;
constexpr double boxCentreY = SkyBoxLayout::centreY;
constexpr double boxBottom = boxCentreY - boxSizeY / 2; // below the ground plane y = 0

constexpr int faceSide = 512;
constexpr int last = faceSide - 1; // pixel index on the far edge of a face

constexpr double cloudHeight = 400.0; // the plane the clouds are painted on
constexpr double cloudScale = 260.0;  // world units per cloud noise cell
constexpr double fieldScale = 90.0;   // world units per field noise cell

struct Colour {
    double r, g, b;
};

Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double clamp01(double v) {
    return v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v;
}

double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

uint8_t toByte(double v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0 + 0.5);
}

// Value noise: a fixed pseudo-random value on every integer lattice point, blended
// smoothly in between. Integer hashing keeps it the same on every platform.
double latticeValue(int64_t x, int64_t y, uint32_t salt) {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^ salt;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

double valueNoise(double u, double v, uint32_t salt) {
    const double fu = std::floor(u);
    const double fv = std::floor(v);
    const int64_t iu = static_cast<int64_t>(fu);
    const int64_t iv = static_cast<int64_t>(fv);
    const double tu = smoothstep(0.0, 1.0, u - fu);
    const double tv = smoothstep(0.0, 1.0, v - fv);
    const double a = latticeValue(iu, iv, salt);
    const double b = latticeValue(iu + 1, iv, salt);
    const double c = latticeValue(iu, iv + 1, salt);
    const double d = latticeValue(iu + 1, iv + 1, salt);
    return a + (b - a) * tu + (c - a) * tv + (a - b - c + d) * tu * tv;
}

// Sums octaves of value noise; about 0..1, most values near 0.5.
double fractalNoise(double u, double v, int octaves, uint32_t salt) {
    double sum = 0.0, weight = 0.0, amplitude = 1.0;
    for (int k = 0; k < octaves; ++k) {
        sum += amplitude * valueNoise(u, v, salt + static_cast<uint32_t>(k) * 101u);
        weight += amplitude;
        amplitude *= 0.5;
        u = u * 2.0 + 17.3;
        v = v * 2.0 - 9.1;
    }
    return sum / weight;
}

const Colour zenith{0.16, 0.36, 0.76};
const Colour skyLow{0.46, 0.66, 0.90};
const Colour haze{0.80, 0.86, 0.92};
const Colour landHaze{0.58, 0.66, 0.62}; // far land, where the fields fade
const Colour cloudLight{0.98, 0.98, 1.00};
const Colour cloudShade{0.70, 0.73, 0.80};
const Colour hillFar{0.50, 0.60, 0.68};
const Colour hillNear{0.34, 0.44, 0.42};
const Colour fieldGreen{0.30, 0.46, 0.22};
const Colour fieldDark{0.21, 0.34, 0.17};
const Colour fieldStraw{0.55, 0.54, 0.31};

// Fields on the plane of the box's bottom, at (x, z) there.
Colour fields(double x, double z) {
    const double patch = fractalNoise(x / fieldScale, z / fieldScale, 2, 7u);
    const double grain = fractalNoise(x / 9.0, z / 9.0, 2, 29u);
    Colour c = mix(fieldDark, fieldGreen, smoothstep(0.30, 0.62, patch));
    c = mix(c, fieldStraw, smoothstep(0.62, 0.72, patch) * 0.8);
    return mix(c, fieldDark, (grain - 0.5) * 0.5 + 0.15);
}

// The colour seen towards the point (x, y, z), from the middle of the ground plane.
Colour skyColour(double x, double y, double z) {
    const double across = std::sqrt(x * x + z * z);
    const double distance = std::sqrt(x * x + y * y + z * z);
    const double rise = y / distance; // sine of the elevation
    if (rise < 0.0) {
        // Looking down: fields, under haze towards the horizon. On the bottom face the
        // point itself lies on the field plane; a wall point is carried out to it.
        const double reach = std::fmin(boxBottom / y, 40.0);
        const Colour ground = fields(x * reach, z * reach);
        return mix(landHaze, ground, smoothstep(0.0, 0.12, -rise));
    }
    // Distant hills along the horizon, their outline a function of the compass direction.
    const double hx = x / across, hz = z / across;
    const double hill =
        0.012 + 0.05 * smoothstep(0.35, 0.75, fractalNoise(hx * 3.0 + 8.0, hz * 3.0 + 8.0, 3, 43u));
    if (rise < hill) {
        const double up = rise / hill;
        return mix(mix(hillNear, hillFar, up), haze, 0.25 * (1.0 - up));
    }
    Colour sky = mix(skyLow, zenith, smoothstep(0.0, 1.0, std::sqrt(rise)));
    sky = mix(haze, sky, smoothstep(0.0, 0.14, rise));
    const double fade = smoothstep(0.04, 0.30, rise);
    if (fade > 0.0) {
        const double u = x / y * cloudHeight / cloudScale;
        const double v = z / y * cloudHeight / cloudScale;
        const double body = fractalNoise(u, v, 5, 71u);
        const double density = smoothstep(0.50, 0.72, body) * fade;
        const Colour cloud = mix(cloudShade, cloudLight, smoothstep(0.55, 0.85, body));
        sky = mix(sky, cloud, density);
    }
    return sky;
}

// The order the faces are painted and written in.
constexpr SkyFace paintOrder[SkyBoxLayout::faceCount] = {Back, Front, Left, Right, Bottom, Top};

// The box point of pixel (i, j) of a face, i from the left, j from the bottom row, as
// indexes 0..last along x, y and z, following the texture coordinates with which the sky
// box maps each face (s along i, t along j).
void facePoint(SkyFace face, int i, int j, int& px, int& py, int& pz) {
    switch (face) {
    case Back: // z minimum; s grows with x
        px = i, py = j, pz = 0;
        break;
    case Front: // z maximum; s grows towards x minimum
        px = last - i, py = j, pz = last;
        break;
    case Left: // x minimum; s grows towards z minimum
        px = 0, py = j, pz = last - i;
        break;
    case Right: // x maximum; s grows with z
        px = last, py = j, pz = i;
        break;
    case Bottom: // y minimum; s grows towards x minimum, t with z
        px = last - i, py = 0, pz = j;
        break;
    case Top: // y maximum; s grows towards x minimum, t towards z minimum
        px = last - i, py = last, pz = last - j;
        break;
    }
}

// Rows bottom first, 3 bytes (R, G, B) per pixel.
std::vector<uint8_t> paintFace(SkyFace face) {
    std::vector<uint8_t> rgb;
    rgb.reserve(faceSide * faceSide * 3);
    for (int j = 0; j < faceSide; ++j) {
        for (int i = 0; i < faceSide; ++i) {
            int px = 0, py = 0, pz = 0;
            facePoint(face, i, j, px, py, pz);
            const double x = -boxSizeX / 2 + px * (boxSizeX / last);
            const double y = boxBottom + py * (boxSizeY / last);
            const double z = -boxSizeZ / 2 + pz * (boxSizeZ / last);
            const Colour c = skyColour(x, y, z);
            rgb.push_back(toByte(c.r));
            rgb.push_back(toByte(c.g));
            rgb.push_back(toByte(c.b));
        }
    }
    return rgb;
}

// The badge: the program's name on a rounded plate over a strip of road.
constexpr int badgeWidth = 128;
constexpr int badgeHeight = 64;
constexpr int badgeCorner = 12; // radius of the rounded corners
constexpr int badgeBorder = 2;
constexpr int badgeSamples = 4; // per pixel side, for smooth edges

struct Glyph {
    char c;
    const char* rows[7]; // 5 columns each, '#' set
};

// A 5 x 7 pixel font, only the letters the badge needs.
const Glyph font[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
};

const Glyph* glyphOf(char c) {
    for (const Glyph& g : font) {
        if (g.c == c) {
            return &g;
        }
    }
    return nullptr; // drawn as a blank
}

class Badge {
  public:
    Badge() : rgba_(badgeWidth * badgeHeight * 4, 0) {}

    // Rows bottom first, as the file stores them; y counts from the top here.
    std::vector<uint8_t> rowsBottomFirst() const {
        std::vector<uint8_t> out;
        out.reserve(rgba_.size());
        for (int y = badgeHeight - 1; y >= 0; --y) {
            out.insert(out.end(), rgba_.begin() + y * badgeWidth * 4,
                       rgba_.begin() + (y + 1) * badgeWidth * 4);
        }
        return out;
    }

    void paint() {
        plate();
        road(44, 56);
        const char* name = "Ardevon";
        text(name, centred(name, 2), 7, 2, 3, {0.05, 0.05, 0.10}, {1.00, 0.78, 0.25});
        const char* motto = "CITY TRAFFIC";
        text(motto, centred(motto, 1), 33, 1, 1, {0.05, 0.05, 0.10}, {0.80, 0.86, 0.97});
    }

  private:
    // Whether (x, y) lies inside the rounded plate shrunk by `inset` on every side.
    static bool insideRounded(double x, double y, double inset) {
        const double r = badgeCorner - inset;
        const double cx = std::fmin(std::fmax(x, badgeCorner), badgeWidth - badgeCorner);
        const double cy = std::fmin(std::fmax(y, badgeCorner), badgeHeight - badgeCorner);
        const double dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    }

    void set(int x, int y, const Colour& c, double alpha) {
        uint8_t* p = &rgba_[(y * badgeWidth + x) * 4];
        p[0] = toByte(c.r);
        p[1] = toByte(c.g);
        p[2] = toByte(c.b);
        p[3] = toByte(alpha);
    }

    Colour at(int x, int y) const {
        const uint8_t* p = &rgba_[(y * badgeWidth + x) * 4];
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    }

    double alphaAt(int x, int y) const { return rgba_[(y * badgeWidth + x) * 4 + 3] / 255.0; }

    void plate() {
        const Colour top{0.12, 0.22, 0.42}, bottom{0.04, 0.08, 0.20}, rim{0.78, 0.84, 0.96};
        constexpr int samples = badgeSamples * badgeSamples;
        for (int y = 0; y < badgeHeight; ++y) {
            for (int x = 0; x < badgeWidth; ++x) {
                int covered = 0, inner = 0;
                for (int k = 0; k < samples; ++k) {
                    const double sx = x + (k % badgeSamples + 0.5) / badgeSamples;
                    const double sy = y + (k / badgeSamples + 0.5) / badgeSamples;
                    covered += insideRounded(sx, sy, 0.0);
                    inner += insideRounded(sx, sy, badgeBorder);
                }
                const Colour fill = mix(top, bottom, y / (badgeHeight - 1.0));
                const Colour c =
                    covered ? mix(rim, fill, static_cast<double>(inner) / covered) : fill;
                set(x, y, c, static_cast<double>(covered) / samples);
            }
        }
    }

    // A strip of road across the plate, rows top..bottom, with a dashed centre line.
    void road(int top, int bottom) {
        const Colour asphalt{0.24, 0.24, 0.26}, kerb{0.62, 0.62, 0.60}, paint{0.95, 0.95, 0.90};
        const int middle = (top + bottom) / 2;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < badgeWidth; ++x) {
                const double alpha = alphaAt(x, y);
                if (alpha == 0.0) {
                    continue;
                }
                Colour c = (y == top || y == bottom) ? kerb : asphalt;
                if (y == middle && (x / 6) % 2 == 0) {
                    c = paint;
                }
                // Keep the rim where the strip meets the plate's rounded edge.
                const bool rim = !insideRounded(x + 0.5, y + 0.5, badgeBorder);
                set(x, y, rim ? at(x, y) : c, alpha);
            }
        }
    }

    static int centred(const char* s, int scaleX) {
        const int width = static_cast<int>(std::strlen(s)) * 6 * scaleX - scaleX;
        return (badgeWidth - width) / 2;
    }

    // Letters with a one-pixel shadow below and to the right.
    void text(const char* s, int left, int top, int scaleX, int scaleY, const Colour& shadow,
              const Colour& ink) {
        for (int pass = 0; pass < 2; ++pass) {
            const int shift = pass == 0 ? 1 : 0;
            for (int n = 0; s[n]; ++n) {
                const Glyph* g = glyphOf(s[n]);
                if (!g) {
                    continue;
                }
                for (int gy = 0; gy < 7; ++gy) {
                    for (int gx = 0; gx < 5; ++gx) {
                        if (g->rows[gy][gx] != '#') {
                            continue;
                        }
                        for (int dy = 0; dy < scaleY; ++dy) {
                            for (int dx = 0; dx < scaleX; ++dx) {
                                const int x = left + (n * 6 + gx) * scaleX + dx + shift;
                                const int y = top + gy * scaleY + dy + shift;
                                set(x, y, pass == 0 ? shadow : ink, 1.0);
                            }
                        }
                    }
                }
            }
        }
    }

    std::vector<uint8_t> rgba_;
};

// An uncompressed true-colour TGA: rows bottom first, pixels stored B, G, R (, A).
std::vector<uint8_t> tgaBytes(int width, int height, int channels,
                              const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> file(18, 0);
    file[2] = 2; // uncompressed true colour
    file[12] = static_cast<uint8_t>(width & 0xFF);
    file[13] = static_cast<uint8_t>(width >> 8);
    file[14] = static_cast<uint8_t>(height & 0xFF);
    file[15] = static_cast<uint8_t>(height >> 8);
    file[16] = static_cast<uint8_t>(channels * 8);
    file[17] = channels == 4 ? 8 : 0; // alpha bits; origin bottom left
    const size_t header = file.size();
    file.insert(file.end(), pixels.begin(), pixels.end());
    for (size_t p = header; p + 2 < file.size(); p += channels) {
        std::swap(file[p], file[p + 2]);
    }
    return file;
}

bool addTga(FileSet& files, const std::string& path, int width, int height, int channels,
            const std::vector<uint8_t>& pixels) {
    const std::vector<uint8_t> bytes = tgaBytes(width, height, channels, pixels);
    return files.add(path, bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line("ardevon-skygen", "Paints the sky box faces and opengl.tga.");
    std::string out = "gfx";
    line.app()
        .add_option("--out", out, "Folder to write the images into (default gfx)")
        ->type_name("DIR")
        ->check(CommandLine::notEmpty("a folder"));
    const int usage = line.parse(argc, argv);
    if (usage != CommandLine::statusGoOn)
        return usage;
    // The seven files replace the earlier ones together or not at all.
    FileSet files("ardevon-skygen");
    for (const SkyFace face : paintOrder) {
        const std::string path = out + "/" + SkyBoxLayout::fileOf(face);
        if (!addTga(files, path, faceSide, faceSide, 3, paintFace(face))) {
            return 1;
        }
    }
    Badge badge;
    badge.paint();
    if (!addTga(files, out + "/" + SkyBoxLayout::helpImageFile, badgeWidth, badgeHeight, 4,
                badge.rowsBottomFirst()) ||
        !files.commit()) {
        return 1;
    }
    std::printf("wrote 6 sky box faces and opengl.tga into %s\n", out.c_str());
    return 0;
}
