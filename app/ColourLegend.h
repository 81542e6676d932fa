// The legend of the vehicles' colouring, bottom left above the camera line while the
// colouring is not the standard one: its title, then a swatch and a label per point of
// the ramp, on the HUD's backdrop.
#pragma once

#include <vector>

#include "app/OverlayLine.h"
#include "view/VehicleColouring.h"

class Overlay;

class ColourLegend {
  public:
    static constexpr int left = 5;         // from the window's left edge
    static constexpr int rowBaseline = 50; // the swatches' row, from the bottom edge
    static constexpr int lineSpacing = 15; // the title's baseline above it
    static constexpr int swatchSize = 10;  // pixels, square, from a pixel under the baseline
    static constexpr int swatchGap = 4;    // from a swatch to its label
    static constexpr int entryGap = 12;    // from a label to the next swatch

    // A square of the ramp's colour, in window pixels from its lower-left corner.
    struct Swatch {
        int x, y;
        VehicleColour colour;
    };

    explicit ColourLegend(VehicleColouring::Mode mode);

    // Empty for the standard look.
    const std::vector<OverlayLine>& lines() const { return lines_; }
    const std::vector<Swatch>& swatches() const { return swatches_; }

    // Between the overlay's begin and end; nothing for the standard look.
    void draw(Overlay& overlay) const;

  private:
    std::vector<OverlayLine> lines_;
    std::vector<Swatch> swatches_;
};
