/*
 * Turns a window pixel into a ray in the world and finds the nearest thing that the ray meets.
 * rayThrough() takes the pixel back through the inverse of projection times view, and pick() tests
 * that ray against the vehicles, the buildings and the ground in turn. hitVehicle() moves the ray
 * into the vehicle's own frame, so that hitBox() has to deal only with boxes along the axes.
 * Distances along the ray are comparable between all these tests because its direction has unit
 * length.
 */
#include "view/ScenePicker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "city/Building.h"
#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/Zone.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"
#include "view/VehicleShape.h"

namespace {

constexpr float degreesToRadians = 3.14159265358979f / 180.0f;

// m times (x, y, z, w), column-major.
void transform(const double m[16], const double in[4], double out[4]) {
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

// The inverse of a 4 x 4 matrix by cofactors; false when it is singular.
bool invert(const double m[16], double inv[16]) {
    // The sixteen cofactors are written already transposed, and divided by the determinant at the
    // end. m and inv must be different arrays, since m is still read while inv is being filled.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expanding along m's first column reuses the cofactors just computed.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // The second test also refuses a determinant that overflowed or came from NaN elements.
    if (det == 0.0 || !std::isfinite(det))
        return false;
    for (int i = 0; i < 16; ++i)
        inv[i] /= det;
    return true;
}

} // namespace

// `ray` is written only on success. The arithmetic is in double, as inverting a perspective matrix
// loses precision.
bool ScenePicker::rayThrough(const float view[16], const float projection[16], int width,
                             int height, int x, int y, PickRay& ray) {
    if (width <= 0 || height <= 0)
        return false;
    // clip = projection * view * world, so world = (projection * view)^-1 * clip.
    double combined[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(projection[4 * k + r]) * view[4 * c + k];
            combined[4 * c + r] = sum;
        }
    double inverse[16];
    if (!invert(combined, inverse))
        return false;
    // The pixel's centre in normalised device coordinates; window y grows downwards.
    const double ndcX = 2.0 * (x + 0.5) / width - 1.0;
    // The half puts the point in the middle of the pixel. With height 100, y = 0 gives 0.99, near
    // the top, and y = 99 gives -0.99.
    const double ndcY = 1.0 - 2.0 * (y + 0.5) / height;
    // The same pixel on the near plane (z = -1) and on the far plane (z = 1). The two points span
    // the ray.
    const double nearPoint[4] = {ndcX, ndcY, -1.0, 1.0};
    const double farPoint[4] = {ndcX, ndcY, 1.0, 1.0};
    double a[4], b[4];
    transform(inverse, nearPoint, a);
    transform(inverse, farPoint, b);
    // A w of zero is a point at infinity, which the division below cannot bring back.
    if (a[3] == 0.0 || b[3] == 0.0)
        return false;
    const Vec3 from(static_cast<float>(a[0] / a[3]), static_cast<float>(a[1] / a[3]),
                    static_cast<float>(a[2] / a[3]));
    const Vec3 to(static_cast<float>(b[0] / b[3]), static_cast<float>(b[1] / b[3]),
                  static_cast<float>(b[2] / b[3]));
    const Vec3 along = to - from;
    if (along.length() <= 0.0f)
        return false;
    // The ray starts on the near plane, not at the eye, so picked distances count from there.
    ray.origin = from;
    ray.direction = along.normalised();
    return true;
}

// Narrows the stretch of the ray inside the box one axis at a time, and misses once nothing is
// left. From (0, 5, 0) straight down at a box with y from 0 to 2, the y axis gives 3 to 5, so t is
// 3. t is 0 when the ray starts inside, and is left alone on a miss. low must not exceed high on
// any axis.
bool ScenePicker::hitBox(const PickRay& ray, const Vec3& low, const Vec3& high, float& t) {
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {low.x, low.y, low.z};
    const float hi[3] = {high.x, high.y, high.z};
    // Starting at 0 drops boxes behind the origin: their leave is negative, so enter exceeds it.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces is either between them all along or never. Dividing
        // could give 0 / 0 for an origin lying on a face.
        if (direction[axis] == 0.0f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis])
                return false;
            continue;
        }
        float a = (lo[axis] - origin[axis]) / direction[axis];
        float b = (hi[axis] - origin[axis]) / direction[axis];
        // A ray running towards the negative side meets the high face first.
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave)
            return false;
    }
    t = enter;
    return true;
}

bool ScenePicker::hitVehicle(const PickRay& ray, const Vehicle& vehicle, float& t) {
    // Into the vehicle's frame: less its position, then turned back by its heading (the
    // drawing turns the model by +heading about +y).
    const float angle = -vehicle.heading() * degreesToRadians;
    // With heading 90, c is 0 and s is -1, so the world direction (-1, 0, 0) becomes (0, 0, -1),
    // towards the model's front.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const auto turned = [c, s](const Vec3& v) {
        return Vec3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z);
    };
    // The direction is turned but not shifted. A rotation keeps lengths, so a t found in this
    // frame holds for the world ray too.
    const PickRay local{turned(ray.origin - vehicle.position()), turned(ray.direction)};
    using namespace VehicleShape;
    // hitBox() wants the low corner first, so front and cabinFront must be the smaller z values.
    const Vec3 bodyLow(-halfWidth, clearance, front);
    const Vec3 bodyHigh(halfWidth, bodyHeight, rear);
    const Vec3 cabinLow(-halfWidth, bodyHeight, cabinFront);
    const Vec3 cabinHigh(halfWidth, cabinTop, cabinRear);
    float body = 0.0f;
    float cabin = 0.0f;
    const bool hitBody = hitBox(local, bodyLow, bodyHigh, body);
    const bool hitCabin = hitBox(local, cabinLow, cabinHigh, cabin);
    if (!hitBody && !hitCabin)
        return false;
    // The minimum counts only when both are hit: the distance of a missed box is still 0 and would
    // win.
    t = hitBody && hitCabin ? std::min(body, cabin) : (hitBody ? body : cabin);
    return true;
}

// Each stage replaces the best pick only when strictly nearer, so on equal distances a vehicle
// wins over a building and a building over the ground.
Pick ScenePicker::pick(const PickRay& ray, const City& city, const VehicleList& vehicles) {
    Pick best;
    float nearest = std::numeric_limits<float>::max();
    // The list is a ring: the walk ends on coming back to the head, so the test has to follow the
    // first step.
    if (const Vehicle* head = vehicles.head()) {
        const Vehicle* vehicle = head;
        do {
            float t = 0.0f;
            if (hitVehicle(ray, *vehicle, t) && t < nearest) {
                nearest = t;
                best.kind = Pick::VehicleHit;
                // A borrowed pointer, good only as long as the vehicle exists.
                best.vehicle = vehicle;
                best.distance = t;
            }
            vehicle = vehicle->nextVehicle();
        } while (vehicle != head);
    }
    // Buildings hide what stands behind them and are nothing to select.
    for (const auto& building : city.buildings()) {
        const Vec3* corners = building->corners();
        // The smallest box along the axes that holds all the corners, which are relative to the
        // building's position.
        Vec3 low = corners[0];
        Vec3 high = corners[0];
        for (int i = 1; i < Building::cornerCount; ++i) {
            low = Vec3(std::min(low.x, corners[i].x), std::min(low.y, corners[i].y),
                       std::min(low.z, corners[i].z));
            high = Vec3(std::max(high.x, corners[i].x), std::max(high.y, corners[i].y),
                        std::max(high.z, corners[i].z));
        }
        float t = 0.0f;
        const Vec3 at = building->position();
        if (hitBox(ray, at + low, at + high, t) && t < nearest) {
            nearest = t;
            // Clears any vehicle found farther along the ray, leaving a pick with only a distance.
            best = Pick();
            best.distance = t;
        }
    }
    // The ground: the cell the ray meets at y = 0, an intersection's or another.
    if (ray.direction.y < 0.0f && ray.origin.y > 0.0f) {
        // From height 10 with direction.y = -0.5, t is 20.
        const float t = -ray.origin.y / ray.direction.y;
        if (t < nearest) {
            const Vec3 ground = ray.origin + ray.direction * t;
            const Vec3 corner = city.position();
            // floor, because a plain cast rounds towards zero: -0.3 would become column 0 instead
            // of -1, and a point just outside the city would count as inside.
            const int col = static_cast<int>(std::floor((ground.x - corner.x) / cellSize));
            const int row = static_cast<int>(std::floor((ground.z - corner.z) / cellSize));
            // Whatever was found farther away lies below the ground, so it is dropped even when
            // the cell is no intersection.
            best = Pick();
            best.distance = t;
            if (const Intersection* intersection = city.intersectionOn(col, row)) {
                best.kind = Pick::IntersectionHit;
                best.intersectionId = intersection->id();
            }
        }
    }
    return best;
}
