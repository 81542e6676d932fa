/*
 * Finds how far back an eye must stand so that a box around the city fits the picture. The
 * constructor sets the box's eight corners, and both tests project these onto axes built from the
 * eye's direction to the centre. An eye that fails is moved straight back from the centre, so its
 * viewing direction stays the same.
 */
#include "view/CityFraming.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "city/Grid.h"

namespace {
constexpr float degreesToRadians = 3.14159265358979f / 180.0f;
constexpr int searchSteps = 40; // halvings of the distance interval: far below a pixel
constexpr float growth = 2.0f;
constexpr int maxGrowths = 16;
} // namespace

CityFraming::CityFraming(int widthCells, int depthCells) {
    // Half extents, as the box is centred on the origin in x and z: 10 cells span -5 to 5 cells.
    // In y it rises from 0.
    const float x = widthCells * cellSize * 0.5f;
    const float z = depthCells * cellSize * 0.5f;
    int i = 0;
    for (float y : {0.0f, height})
        for (float cx : {-x, x})
            for (float cz : {-z, z})
                corners_[i++] = Vec3(cx, y, cz);
}

CityFraming::Reach CityFraming::reach(const Vec3& eye, const Vec3& centre) const {
    const Vec3 forward = (centre - eye).normalised();
    const Vec3 right = forward.cross(Vec3(0.0f, 1.0f, 0.0f)).normalised();
    const Vec3 up = right.cross(forward);
    const float tanHalf = std::tan(fieldOfViewDegrees * 0.5f * degreesToRadians);
    Reach furthest{0.0f, 0.0f};
    for (const Vec3& corner : corners_) {
        const Vec3 v = corner - eye;
        const float depth = v.x * forward.x + v.y * forward.y + v.z * forward.z;
        // A corner level with the eye or behind it cannot be projected; infinity exceeds any
        // finite allowance.
        if (depth <= 0.0f) {
            const float behind = std::numeric_limits<float>::infinity();
            return {behind, behind};
        }
        const float across = v.x * right.x + v.y * right.y + v.z * right.z;
        const float along = v.x * up.x + v.y * up.y + v.z * up.z;
        // 1 is the picture's edge: with depth * tanHalf at 50 and an aspect of 2, a corner 80
        // across gives 0.8.
        furthest.across =
            std::fmax(furthest.across, std::fabs(across) / (depth * tanHalf * aspect));
        furthest.along = std::fmax(furthest.along, std::fabs(along) / (depth * tanHalf));
    }
    return furthest;
}

bool CityFraming::shows(const Vec3& eye, const Vec3& centre) const {
    const Vec3 forward = (centre - eye).normalised();
    const Vec3 right = forward.cross(Vec3(0.0f, 1.0f, 0.0f)).normalised();
    const Vec3 up = right.cross(forward);
    // Scaling the tangent by fill scales both limits alike; reach leaves fill out.
    const float tanHalf = std::tan(fieldOfViewDegrees * 0.5f * degreesToRadians) * fill;
    for (const Vec3& corner : corners_) {
        const Vec3 v = corner - eye;
        const float depth = v.x * forward.x + v.y * forward.y + v.z * forward.z;
        if (depth <= 0.0f)
            return false;
        const float across = v.x * right.x + v.y * right.y + v.z * right.z;
        const float along = v.x * up.x + v.y * up.y + v.z * up.z;
        if (std::fabs(across) > depth * tanHalf * aspect || std::fabs(along) > depth * tanHalf)
            return false;
    }
    return true;
}

Vec3 CityFraming::framed(const Vec3& eye, const Vec3& centre) const {
    if (shows(eye, centre))
        return eye;
    const Vec3 out = eye - centre;
    const float start = out.length();
    // An eye on the centre gives no direction to back away along.
    if (start <= 0.0f)
        return eye;
    const Vec3 unit = out / start;
    float near = start;
    float far = start;
    // Doubles until the corners fit: from 100, a fit first found at 400 leaves 100 to 400 to
    // halve.
    for (int i = 0; i < maxGrowths && !shows(centre + unit * far, centre); ++i)
        far *= growth;
    for (int i = 0; i < searchSteps; ++i) {
        const float middle = 0.5f * (near + far);
        if (shows(centre + unit * middle, centre))
            far = middle;
        else
            near = middle;
    }
    // The far end is the one that passed the test; near holds distances that failed.
    return centre + unit * far;
}

Vec3 CityFraming::keptOrFramed(const Vec3& eye, const Vec3& centre, const Reach& allowance) const {
    const Reach r = reach(eye, centre);
    if (r.across <= allowance.across && r.along <= allowance.along)
        return eye;
    return framed(eye, centre);
}
