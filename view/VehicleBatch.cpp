#include "view/VehicleBatch.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "traffic/Vehicle.h"
#include "view/FrameView.h"
#include "view/VehicleColouring.h"
#include "view/VehicleShape.h"

using namespace VehicleShape;

namespace {
constexpr int cabinFirstQuad = 6; // body quads first, bottom included, then the cabin's
constexpr int cabinBottom = 11;   // a face bit of its own: the cabin has no bottom quad

float component(const Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Faces whose plane the eye is this close to may still cover a pixel; they are drawn.
constexpr float facingMargin = 0.01f;
} // namespace

VehicleBatch::VehicleBatch() {
    const Vec3* v = points;
    for (int i = 0; i < 16; ++i)
        vertices_[i] = v[i];
    low_ = high_ = v[0];
    for (int i = 0; i < 16; ++i) {
        low_ = {std::min(low_.x, v[i].x), std::min(low_.y, v[i].y), std::min(low_.z, v[i].z)};
        high_ = {std::max(high_.x, v[i].x), std::max(high_.y, v[i].y), std::max(high_.z, v[i].z)};
    }
    buildFaces();
    buildEdges();
}

void VehicleBatch::buildFaces() {
    const Vec3* v = points;
    for (int q = 0; q < 11; ++q) {
        Face& face = faces_[q];
        std::copy(bodyQuads[q].points, bodyQuads[q].points + 4, face.points);
        const Vec3& a = v[bodyQuads[q].points[0]];
        const Vec3 n = (v[bodyQuads[q].points[1]] - a).cross(v[bodyQuads[q].points[2]] - a);
        face.axis = std::fabs(n.x) > std::fabs(n.y) && std::fabs(n.x) > std::fabs(n.z) ? 0
                    : std::fabs(n.y) > std::fabs(n.z)                                  ? 1
                                                                                       : 2;
        face.plane = component(a, face.axis);
        // Counter-clockwise faces are culled: a face shows on the side opposite n.
        face.shows = component(n, face.axis) > 0 ? -1.0f : 1.0f;
        // Its box's centre lies inwards.
        const int first = q < cabinFirstQuad ? 0 : 8;
        float centre = 0.0f;
        for (int i = first; i < first + 8; ++i)
            centre += component(v[i], face.axis) / 8.0f;
        face.outwards = face.plane > centre ? 1.0f : -1.0f;
    }
}

void VehicleBatch::buildEdges() {
    const Vec3* v = points;
    for (int e = 0; e < 24; ++e) {
        const VehicleShape::Edge& ends = outlineEdges[e];
        Edge& edge = edges_[e];
        // Each outline point once: the edges meeting at a corner share it.
        auto pointIndex = [&](const Vec3& p) {
            for (int i = 0; i < outlinePointCount_; ++i)
                if (outlinePoints_[i] == p)
                    return i;
            outlinePoints_[outlinePointCount_] = p;
            return outlinePointCount_++;
        };
        edge.from = pointIndex(outlinePoint(v[ends.from], ends.raiseFrom));
        edge.to = pointIndex(outlinePoint(v[ends.to], ends.raiseTo));
        // The faces of its own box whose planes hold both ends; the cabin's bottom ring
        // also borders the cabin's missing bottom, which faces down.
        const bool cabin = ends.from >= 8;
        for (int q = cabin ? cabinFirstQuad : 0; q < (cabin ? 11 : cabinFirstQuad); ++q) {
            const Face& face = faces_[q];
            if (component(v[ends.from], face.axis) == face.plane &&
                component(v[ends.to], face.axis) == face.plane)
                edge.faces |= 1u << q;
        }
        if (cabin && v[ends.from].y == v[8].y && v[ends.to].y == v[8].y)
            edge.faces |= 1u << cabinBottom;
    }
    // Far off, the cabin's bottom ring and uprights fall on the pixels of the body's top ring
    // and the cabin's top ring.
    for (int e = 0; e < 24; ++e) {
        const VehicleShape::Edge& ends = outlineEdges[e];
        edges_[e].leftFar =
            ends.from >= 8 && !(v[ends.from].y == v[12].y && v[ends.to].y == v[12].y);
    }
    // The cabin is as wide as the body: the cabin's bottom edges along the sides lie on the
    // body's top edges there, which cover every pixel they would draw.
    for (int e = 0; e < 24; ++e) {
        const Vec3& a = outlinePoints_[edges_[e].from];
        const Vec3& b = outlinePoints_[edges_[e].to];
        for (int o = 0; o < e; ++o) {
            const Vec3& p = outlinePoints_[edges_[o].from];
            const Vec3& q = outlinePoints_[edges_[o].to];
            const bool alongZ =
                a.x == b.x && a.y == b.y && p.x == a.x && q.x == a.x && p.y == a.y && q.y == a.y;
            const float low = std::min(p.z, q.z), high = std::max(p.z, q.z);
            if (alongZ && std::min(a.z, b.z) >= low && std::max(a.z, b.z) <= high) {
                edges_[e].coveredBy = o;
                break;
            }
        }
    }
}

void VehicleBatch::begin(const FrameView& view, bool byScreenSize) {
    eye_ = view.eye;
    filled_ = view.options.filled;
    outlines_on_ = view.options.outlines;
    colouring_ = view.options.vehicleColours;
    pixelsPerUnit_ = byScreenSize ? view.pixelsPerUnit() : 0.0f;
    clear();
}

// Every corner once, turned by the heading about +y as glRotatef turns it and moved to the
// vehicle's place; returns the first one's index.
uint32_t VehicleBatch::appendCorners(const Vec3& at, float c, float s, const Vec3* points,
                                     int count, std::vector<float>& out) {
    const size_t first = out.size();
    out.resize(first + static_cast<size_t>(count) * 3);
    float* o = out.data() + first;
    for (int i = 0; i < count; ++i, o += 3) {
        const Vec3& p = points[i];
        o[0] = at.x + c * p.x + s * p.z;
        o[1] = at.y + p.y;
        o[2] = at.z - s * p.x + c * p.z;
    }
    return static_cast<uint32_t>(first / 3);
}

bool VehicleBatch::add(const Vehicle& vehicle, const Frustum* frustum) {
    const Vec3 at = vehicle.position();
    if (frustum && !frustum->cubeVisible(at.x, at.y, at.z, vehicle.length() * 0.5f))
        return false;

    const double radians = static_cast<double>(vehicle.heading()) * M_PI / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    const Vec3 d = eye_ - at;
    const Vec3 eye(c * d.x - s * d.z, d.y, s * d.x + c * d.z); // in the model frame
    const float m = facingMargin;
    const bool inside = eye.x > low_.x - m && eye.x < high_.x + m && eye.y > low_.y - m &&
                        eye.y < high_.y + m && eye.z > low_.z - m && eye.z < high_.z + m;
    const bool outlined = filled_ && outlines_on_;
    const bool far =
        outlined && !inside && pixelsPerUnit_ > 0.0f &&
        pixelsPerUnit_ * vehicleLength < farPixels * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);

    const auto mode = static_cast<VehicleColouring::Mode>(colouring_);
    const bool coloured = mode != VehicleColouring::Standard;
    const VehicleColour colour = coloured ? VehicleColouring::of(vehicle, mode) : VehicleColour{};
    unsigned facing = 0; // faces turned towards the eye from outside their box
    uint32_t body = 0;
    if (!far) {
        body = appendCorners(at, c, s, vertices_, 16, bodies_);
        if (coloured)
            appendColours(colour);
    }
    for (int q = 0; q < 11; ++q) {
        const Face& face = faces_[q];
        const float beyond = component(eye, face.axis) - face.plane;
        const bool shown = beyond * face.shows > -m;
        const bool towards = beyond * face.outwards > -m;
        if (towards)
            facing |= 1u << q;
        // Filled, a face shown but turned inwards lies behind the faces in front of it;
        // in lines every face the culling keeps shows.
        if (!far && (inside || (shown && (towards || !filled_)))) {
            std::vector<uint32_t>& indices = isRearQuad(q) ? rearIndices_ : bodyIndices_;
            for (int p : face.points)
                indices.push_back(body + static_cast<uint32_t>(p));
        }
    }
    if (eye.y < vertices_[8].y + m)
        facing |= 1u << cabinBottom;
    if (!outlined)
        return true;
    const uint32_t outline = appendCorners(at, c, s, outlinePoints_, outlinePointCount_, outlines_);
    if (coloured) {
        const VehicleColour edge = VehicleColouring::outline(colour, mode);
        for (int i = 0; i < outlinePointCount_; ++i)
            outlineColours_.insert(outlineColours_.end(), {edge.r, edge.g, edge.b});
    }
    addEdges(outline, facing, inside, far);
    return true;
}

void VehicleBatch::addEdges(uint32_t outline, unsigned facing, bool inside, bool far) {
    unsigned sent = 0; // bit per edge
    for (int e = 0; e < 24; ++e) {
        const Edge& edge = edges_[e];
        if ((!inside && (edge.faces & facing) == 0) || (far && edge.leftFar))
            continue;
        if (edge.coveredBy >= 0 && (sent >> edge.coveredBy & 1u) != 0)
            continue;
        sent |= 1u << e;
        outlineIndices_.push_back(outline + static_cast<uint32_t>(edge.from));
        outlineIndices_.push_back(outline + static_cast<uint32_t>(edge.to));
    }
}

void VehicleBatch::appendColours(const VehicleColour& colour) {
    const VehicleColour rear = VehicleColouring::rear(colour);
    for (int i = 0; i < 16; ++i) {
        colours_.insert(colours_.end(), {colour.r, colour.g, colour.b});
        rearColours_.insert(rearColours_.end(), {rear.r, rear.g, rear.b});
    }
}

void VehicleBatch::draw() {
    if (bodyIndices_.empty() && rearIndices_.empty() && outlineIndices_.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, bodies_.data());
    const bool standard = colours_.empty();
    if (standard) {
        glColor3f(bodyColour[0], bodyColour[1], bodyColour[2]);
    } else {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, colours_.data());
    }
    glDrawElements(GL_QUADS, static_cast<GLsizei>(bodyIndices_.size()), GL_UNSIGNED_INT,
                   bodyIndices_.data());
    if (standard) {
        const VehicleColour rear =
            VehicleColouring::rear({bodyColour[0], bodyColour[1], bodyColour[2]});
        glColor3f(rear.r, rear.g, rear.b);
    } else {
        glColorPointer(3, GL_FLOAT, 0, rearColours_.data());
    }
    glDrawElements(GL_QUADS, static_cast<GLsizei>(rearIndices_.size()), GL_UNSIGNED_INT,
                   rearIndices_.data());
    glDisableClientState(GL_COLOR_ARRAY);
    if (!outlineIndices_.empty()) {
        glLineWidth(1.0f);
        if (outlineColours_.empty()) {
            glColor3f(0.0f, 0.0f, 0.0f);
        } else {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(3, GL_FLOAT, 0, outlineColours_.data());
        }
        glVertexPointer(3, GL_FLOAT, 0, outlines_.data());
        glDrawElements(GL_LINES, static_cast<GLsizei>(outlineIndices_.size()), GL_UNSIGNED_INT,
                       outlineIndices_.data());
        glDisableClientState(GL_COLOR_ARRAY);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    clear();
}

void VehicleBatch::clear() {
    bodies_.clear();
    outlines_.clear();
    bodyIndices_.clear();
    rearIndices_.clear();
    colours_.clear();
    rearColours_.clear();
    outlineColours_.clear();
    outlineIndices_.clear();
}
