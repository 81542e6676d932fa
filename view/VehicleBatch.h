// The vehicles of one frame gathered into one array of world-space vertices, each added
// where it stands when the frame reaches it, and sent in one call for the bodies and one
// for the outlines; of each vehicle only the faces and edges that can be turned towards
// the eye go into the array. A vehicle a few pixels long on screen is drawn by its outline
// alone, whose lines cover every pixel its faces would.
#pragma once

#include <cstdint>
#include <vector>

#include "city/Vec3.h"

struct VehicleColour;
class Frustum;
class Vehicle;
struct FrameView;

class VehicleBatch {
  public:
    VehicleBatch();

    // A filled, outlined vehicle whose length covers fewer pixels than this on screen is
    // drawn as the outline of its body and the top ring of its cabin: at that size the
    // one-pixel lines cover the faces whole, and the cabin's other edges fall on their
    // pixels.
    static constexpr float farPixels = 3.0f;

    // Starts a frame seen from the view's eye, drawn with its options; unless byScreenSize
    // is false, a vehicle far off is drawn by its outline (above).
    void begin(const FrameView& view, bool byScreenSize = true);
    // Adds the vehicle as it stands now when the frustum (if any) may see it, as its own
    // test decides; true when added, which counts it as drawn.
    bool add(const Vehicle& vehicle, const Frustum* frustum);
    // Sends what was added and empties the batch.
    void draw();

    // What draw sends, for a drawing of its own: world-space corners (x, y, z), the
    // bodies' quads (the rear faces apart) and the outlines' line pairs in black, indices
    // into their own corners; clear empties the batch as draw does. The faces take their
    // colours (r, g, b per corner) from bodyColours and the rear faces from rearColours;
    // both are empty for the standard look, which draws every body in VehicleShape's body
    // colour and its rear faces in that colour shaded by VehicleColouring::rearShade.
    const std::vector<float>& bodyVertices() const { return bodies_; }
    const std::vector<uint32_t>& bodyFaces() const { return bodyIndices_; }
    const std::vector<uint32_t>& rearFaces() const { return rearIndices_; }
    const std::vector<float>& bodyColours() const { return colours_; }
    const std::vector<float>& rearColours() const { return rearColours_; }
    // The outlines' colours per corner; empty for the standard look's black.
    const std::vector<float>& outlineColours() const { return outlineColours_; }
    const std::vector<float>& outlineVertices() const { return outlines_; }
    const std::vector<uint32_t>& outlineLinePairs() const { return outlineIndices_; }
    void clear();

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
        bool leftFar = false; // not drawn for a vehicle far off
    };
    void buildFaces();
    // The outline's edges from its first corner outline: those of the faces facing (a bit
    // per face), all for an eye inside, and not those left out far off.
    void addEdges(uint32_t outline, unsigned facing, bool inside, bool far);
    // The vehicle's 16 corners in colour, and in its rear shade.
    void appendColours(const VehicleColour& colour);
    void buildEdges();
    static uint32_t appendCorners(const Vec3& at, float c, float s, const Vec3* points, int count,
                                  std::vector<float>& out);
    Face faces_[11];
    Edge edges_[24];
    Vec3 outlinePoints_[48];
    int outlinePointCount_ = 0;
    Vec3 vertices_[16];
    Vec3 low_, high_; // the shape's bounds

    Vec3 eye_;
    float pixelsPerUnit_ = 0.0f;
    bool filled_ = true;
    bool outlines_on_ = true;
    int colouring_ = 0; // VehicleColouring::Mode
    // World-space corners of the vehicles added, and the faces and edges sent of them.
    std::vector<float> bodies_;
    std::vector<float> outlines_;
    std::vector<uint32_t> bodyIndices_;
    std::vector<uint32_t> rearIndices_;
    std::vector<float> colours_;
    std::vector<float> rearColours_;
    std::vector<float> outlineColours_;
    std::vector<uint32_t> outlineIndices_;
};
