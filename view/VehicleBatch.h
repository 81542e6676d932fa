// The vehicles of one frame gathered into one array of world-space vertices, each added
// where it stands when the frame reaches it, and sent in one call for the bodies and one
// for the outlines; of each vehicle only the faces and edges that can be turned towards
// the eye go into the array.
#pragma once

#include <cstdint>
#include <vector>

#include "city/Vec3.h"

class Frustum;
class Vehicle;
struct FrameView;

class VehicleBatch {
  public:
    VehicleBatch();

    // Starts a frame seen from the view's eye, drawn with its options.
    void begin(const FrameView& view);
    // Adds the vehicle as it stands now when the frustum (if any) may see it, as its own
    // test decides; true when added, which counts it as drawn.
    bool add(const Vehicle& vehicle, const Frustum* frustum);
    // Sends what was added and empties the batch.
    void draw();

  private:
    // The shape shared by all vehicles, in the model frame, as the batch reads it.
    struct Face {
        int points[4];
        int axis;       // 0, 1, 2: x, y, z, the axis the face is square to
        float plane;    // its coordinate on that axis
        float shows;    // +1 or -1: the side of the plane its winding shows it to
        float outwards; // +1 or -1: the side away from its box
    };
    struct Edge {
        int from = 0, to = 0; // the outline's end points, in outlinePoints_
        unsigned faces = 0;   // bit per face whose plane holds the edge
        int coveredBy = -1;   // an earlier edge on the same line that holds it whole
    };
    Face faces_[11];
    Edge edges_[24];
    Vec3 outlinePoints_[48];
    int outlinePointCount_ = 0;
    Vec3 vertices_[16];
    Vec3 low_, high_; // the shape's bounds

    Vec3 eye_;
    bool filled_ = true;
    bool outlines_on_ = true;
    // World-space corners of the vehicles added, and the faces and edges sent of them.
    std::vector<float> bodies_;
    std::vector<float> outlines_;
    std::vector<uint32_t> bodyIndices_;
    std::vector<uint32_t> outlineIndices_;
};
