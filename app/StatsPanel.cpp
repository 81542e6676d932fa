/*
 * Lays out a column of text lines above a line plot, both placed from the window width so that
 * they share a left edge. The text shows the newest sample of the series, while the two curves run
 * through all its samples. The layout and the speed scale are computed without drawing; draw then
 * uses both and issues immediate-mode OpenGL, so it needs a current context and a projection in
 * window pixels.
 */
#include "app/StatsPanel.h"

#include <algorithm>

#include <GL/freeglut.h>

#include "app/Overlay.h"
#include "traffic/TrafficSeries.h"

namespace {
constexpr float frameColour[3] = {0.6f, 0.6f, 0.6f};
constexpr float speedColour[3] = {0.0f, 1.0f, 0.0f};
constexpr float stoppedColour[3] = {1.0f, 0.3f, 0.3f};
constexpr double fullShare = 100.0;

const char* whyStopped(StopReason reason) {
    switch (reason) {
    case AtLight:
        return "Stopped at a light";
    case Yielding:
        return "Stopped, yielding";
    case NoRoom:
        return "Stopped, no room ahead";
    // Behind lands here, together with any reason not named above.
    default:
        return "Stopped behind another";
    }
}
} // namespace

double StatsPanel::speedScale(const TrafficSeries& series) {
    // Starting from the minimum gives an empty series a scale of 1.5. The scale grows with the
    // fastest mean speed in the series and shrinks again once that sample is gone.
    double scale = minSpeedScale;
    for (const TrafficSample& sample : series.samples())
        scale = std::max(scale, sample.figures.meanSpeed);
    return scale;
}

std::vector<OverlayLine> StatsPanel::lines(int w, const TrafficSeries& series,
                                           const FollowedVehicle* followed) {
    const int x = plotLeft(w);
    TrafficFigures f;
    // back() needs at least one sample; without one the figures stay default-constructed.
    if (!series.samples().empty())
        f = series.samples().back().figures;
    // The 0 given as y is a placeholder: the loop below sets it once the number of lines is known.
    std::vector<OverlayLine> text = {
        OverlayLine::format(x, 0, "Traffic, last second"),
        OverlayLine::format(x, 0, "Vehicles : %d", f.vehicles),
        OverlayLine::format(x, 0, "Mean speed : %.2f cells/s", f.meanSpeed),
        OverlayLine::format(x, 0, "At lights : %.1f%%", f.shares[AtLight]),
        OverlayLine::format(x, 0, "Behind another : %.1f%%", f.shares[Behind]),
        OverlayLine::format(x, 0, "Yielding : %.1f%%", f.shares[Yielding]),
        OverlayLine::format(x, 0, "Waiting for room : %.1f%%", f.shares[NoRoom]),
    };
    if (followed) {
        text.push_back(OverlayLine::format(x, 0, "%s : vehicle %d",
                                           followed->selected ? "Selected" : "Followed",
                                           followed->number));
        text.push_back(OverlayLine::format(x, 0, "Its speed : %.2f cells/s", followed->speed));
        text.push_back(OverlayLine::format(
            x, 0, "%s", followed->stopped ? whyStopped(followed->reason) : "Moving"));
    } else {
        text.push_back(OverlayLine::format(x, 0, "Followed : none"));
    }
    text.push_back(OverlayLine::format(x, 0, "60 s: speed green, stopped red"));
    // From the top down, the last line just above the plot.
    int y = bottom + plotHeight + plotGap + lineSpacing * static_cast<int>(text.size() - 1);
    // With no vehicle followed there are 9 lines: y starts at 75 + 60 + 8 + 8 * 15 = 263 and the
    // last line gets 143, 8 pixels above the plot's top at 135.
    for (OverlayLine& l : text) {
        l.y = y;
        y -= lineSpacing;
    }
    return text;
}

void StatsPanel::draw(Overlay& overlay, int w, const TrafficSeries& series,
                      const FollowedVehicle* followed) const {
    overlay.drawLines(lines(w, series, followed));

    const float left = static_cast<float>(plotLeft(w));
    const float bottomY = static_cast<float>(plotBottom);
    const float right = left + static_cast<float>(width);
    const float top = bottomY + static_cast<float>(plotHeight);
    glColor3fv(frameColour);
    glBegin(GL_LINE_LOOP);
    glVertex2f(left, bottomY);
    glVertex2f(right, bottomY);
    glVertex2f(right, top);
    glVertex2f(left, top);
    glEnd();

    const auto& samples = series.samples();
    // The frame alone is drawn for an empty series; the start of the curves below needs at least
    // one sample.
    if (samples.empty())
        return;
    // The newest sample at the right edge, one step per second back to the left.
    const float step = static_cast<float>(width) / (TrafficSeries::keptSamples - 1);
    // A series that is not yet full leaves the left part of the plot empty, and a single sample
    // starts at the right edge itself.
    const float first = right - step * static_cast<float>(samples.size() - 1);
    const double speedTop = speedScale(series);
    const auto plot = [&](const float* colour, auto value) {
        glColor3fv(colour);
        glBegin(GL_LINE_STRIP);
        float x = first;
        for (const TrafficSample& sample : samples) {
            // Values arrive as fractions of the plot's height: a mean speed of 0.75 against a top
            // of 1.5 gives 0.5, which is 30 pixels up. The clamp keeps a curve inside the frame.
            const double v = std::clamp(value(sample), 0.0, 1.0);
            glVertex2f(x, bottomY + static_cast<float>(v * plotHeight));
            x += step;
        }
        glEnd();
    };
    // speedTop is at least minSpeedScale, so this never divides by zero.
    plot(speedColour, [&](const TrafficSample& s) { return s.figures.meanSpeed / speedTop; });
    plot(stoppedColour,
         [](const TrafficSample& s) { return s.figures.shareStopped() / fullShare; });
}
