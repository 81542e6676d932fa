// The statistics panel's text and plot, from a series measured on a small city, captured
// in feedback mode inside the overlay's pixel view.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/Overlay.h"
#include "app/StatsPanel.h"
#include "city/City.h"
#include "city/MessageList.h"
#include "support/GlTest.h"
#include "traffic/Simulation.h"
#include "traffic/TrafficSeries.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
// A ring of four lit junctions; vehicles drive and stop at lights.
const char* const ringCity = "[Globals] ring 10 10 4 4 0\n[Intersections]\n"
                             "0 2 2 0 1 0 1\n1 7 2 1 0 1 0\n2 7 7 0 1 0 1\n3 2 7 1 0 1 0\n"
                             "[Roads] 0 1 1 2 2 3 3 0\n[Zones]\n";

struct MeasuredRun {
    City city;
    VehicleList list;
    std::unique_ptr<TrafficSeries> series;
    std::vector<Vehicle*> vehicles;

    explicit MeasuredRun(int seconds) {
        MessageList messages;
        EXPECT_TRUE(city.loadText(ringCity, "ring.city", messages, nullptr)) << messages.text();
        for (int i = 0; i < 4; ++i)
            list.addVehicle(city, i);
        Vehicle* v = list.head();
        do {
            vehicles.push_back(v);
            v = v->nextVehicle();
        } while (v != list.head());
        series = std::make_unique<TrafficSeries>(city);
        series->remember(vehicles);
        Simulation simulation(city, list);
        // Just enough 33 ms frames to close the last second.
        for (int frame = 0; frame < (seconds * 1000 + 32) / 33; ++frame) {
            simulation.step(33);
            series->addFrame(vehicles, 33);
        }
    }
};
} // namespace

TEST(StatsPanel, LinesNameTheLastSecondsFiguresAndTheFollowedVehicleAboveThePlot) {
    MeasuredRun run(5);
    const TrafficFigures& f = run.series->samples().back().figures;
    FollowedVehicle followed{3, 1.5, true, AtLight};
    const auto lines = StatsPanel::lines(800, *run.series, &followed);
    ASSERT_EQ(lines.size(), 11u);
    char speed[64];
    std::snprintf(speed, sizeof speed, "Mean speed : %.2f cells/s", f.meanSpeed);
    EXPECT_EQ(lines[1].text, "Vehicles : 4");
    EXPECT_EQ(lines[2].text, speed);
    EXPECT_EQ(lines[7].text, "Followed : vehicle 3");
    EXPECT_EQ(lines[8].text, "Its speed : 1.50 cells/s");
    EXPECT_EQ(lines[9].text, "Stopped at a light");
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].x, 800 - 5 - StatsPanel::width);
        // Every line fits the panel's width, one under the other down to the plot.
        EXPECT_LE(lines[i].text.size() * 8, static_cast<size_t>(StatsPanel::width))
            << lines[i].text;
        EXPECT_EQ(lines[i].y, StatsPanel::bottom + StatsPanel::plotHeight + StatsPanel::plotGap +
                                  15 * static_cast<int>(lines.size() - 1 - i));
    }
    EXPECT_EQ(StatsPanel::lines(800, *run.series, nullptr)[7].text, "Followed : none");
}

class StatsPanelGl : public GlTest {};

// The plot: a frame, then one vertex per kept second for speed and for share stopped,
// the newest at the right edge, each within the plot's height.
TEST_F(StatsPanelGl, PlotsOneVertexPerSecondOfTheLastMinuteInsideItsFrame) {
    for (int seconds : {5, 70}) {
        SCOPED_TRACE(seconds);
        MeasuredRun run(seconds);
        const auto& samples = run.series->samples();
        ASSERT_EQ(samples.size(), std::min<size_t>(seconds, 60));
        Overlay overlay;
        const auto primitives = captureFeedback([&] {
            overlay.begin(800, 600);
            StatsPanel().draw(overlay, 800, *run.series, nullptr);
            overlay.end();
        });
        std::vector<FeedbackVertex> speed, stopped;
        int frameLines = 0;
        for (const FeedbackPrimitive& p : primitives) {
            if (!p.isLine())
                continue;
            const FeedbackVertex& a = p.vertices[0];
            if (a.r > 0.5f && a.g > 0.5f)
                ++frameLines; // grey
            else if (a.g > 0.5f)
                speed.push_back(a);
            else if (a.r > 0.5f)
                stopped.push_back(a);
        }
        EXPECT_EQ(frameLines, 4);
        // A strip of n vertices gives n - 1 segments; their first vertices are the first n - 1.
        ASSERT_EQ(speed.size(), samples.size() - 1);
        ASSERT_EQ(stopped.size(), samples.size() - 1);
        const float right = 800 - 5;
        const float step = StatsPanel::width / 59.0f;
        const double scale = StatsPanel::speedScale(*run.series);
        for (size_t i = 0; i + 1 < samples.size(); ++i) {
            const float x = right - step * static_cast<float>(samples.size() - 1 - i);
            EXPECT_NEAR(speed[i].window.x, x, 0.01f);
            EXPECT_NEAR(speed[i].window.y,
                        StatsPanel::bottom + samples[i].figures.meanSpeed / scale * 60.0, 0.01);
            EXPECT_NEAR(stopped[i].window.y,
                        StatsPanel::bottom + samples[i].figures.shareStopped() / 100.0 * 60.0,
                        0.01);
        }
        EXPECT_GT(primitives.size(), 100u); // the text's bitmaps
    }
}
