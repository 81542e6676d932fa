/*
 * Lays out a key for the vehicle colours once, in the constructor, and draws it over a backdrop. A
 * mode without colour stops leaves lines_ empty, and draw then shows nothing.
 */
#include "app/ColourLegend.h"

#include <algorithm>
#include <cstring>

#include <GL/freeglut.h>

#include "app/Backdrop.h"
#include "app/Overlay.h"

namespace {
// The 8 x 13 font's cell around a baseline, and the backdrop's margin, as the HUD's.
constexpr int glyphWidth = 8;
constexpr int glyphAbove = 12;
constexpr int glyphBelow = 4;
constexpr int backdropMargin = 3;
constexpr int swatchBelow = 1; // the swatch's bottom under the baseline
} // namespace

ColourLegend::ColourLegend(VehicleColouring::Mode mode) {
    const VehicleColouring::Stop* stops = VehicleColouring::stops(mode);
    if (!stops)
        return;
    // The title sits one line above the row of swatches and labels.
    lines_.push_back({left, rowBaseline + lineSpacing, VehicleColouring::title(mode)});
    int x = left;
    for (int i = 0; i < VehicleColouring::stopCount; ++i) {
        swatches_.push_back({x, rowBaseline - swatchBelow, stops[i].colour});
        x += swatchSize + swatchGap;
        lines_.push_back({x, rowBaseline, stops[i].label});
        // The font has a fixed width, so a label of 5 characters moves x on by 40 pixels plus the
        // gap.
        x += glyphWidth * static_cast<int>(std::strlen(stops[i].label)) + entryGap;
    }
}

void ColourLegend::draw(Overlay& overlay) const {
    if (lines_.empty())
        return;
    // The widest line sets the backdrop's right edge, as the title may be longer than the row.
    int right = left;
    for (const OverlayLine& line : lines_)
        right = std::max(right, line.x + glyphWidth * static_cast<int>(line.text.size()));
    const int bottom = rowBaseline - glyphBelow - backdropMargin;
    const int top = rowBaseline + lineSpacing + glyphAbove + backdropMargin;
    Backdrop::fill(left - backdropMargin, bottom, right - left + 2 * backdropMargin, top - bottom,
                   Backdrop::hud);
    // Drawn after the backdrop and with alpha 1, so the colours appear undimmed.
    for (const Swatch& s : swatches_)
        Backdrop::fill(s.x, s.y, swatchSize, swatchSize,
                       {s.colour.r, s.colour.g, s.colour.b, 1.0f});
    for (const OverlayLine& line : lines_)
        overlay.drawText(line, GLUT_BITMAP_8_BY_13);
}
