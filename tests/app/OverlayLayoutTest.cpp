/*
 * Checks where the overlay's text and help image land in the window. The OverlayBlocks tests
 * compare the lines that infoBlockLines and helpBlockLines compute, with no drawing. The
 * OverlayLayout test then draws the whole overlay over a scene in feedback mode, folds the bitmap
 * tokens back into runs of characters and compares them with runs made from those same block
 * functions. Runs are compared in drawing order, and the one scene is carried through the test, so
 * each step undoes its flags before the next capture.
 */
#include <cmath>
#include <string>
#include <vector>

#include "AppTestData.h"
#include "SceneFixture.h"
#include "app/Frame.h"
#include "app/OverlayLayout.h"
#include "app/SceneState.h"
#include "app/WorldFrame.h"
#include "view/DrawCounters.h"

bool operator==(const OverlayLine& a, const OverlayLine& b) {
    return a.x == b.x && a.y == b.y && a.text == b.text;
}
// GoogleTest finds this by argument type and shows a mismatched line as position and text.
void PrintTo(const OverlayLine& l, std::ostream* os) {
    *os << "(" << l.x << ", " << l.y << ") \"" << l.text << "\"";
}

TEST(OverlayBlocks, InformationLinesReadTheFiguresWithTimeInWholeSeconds) {
    const InfoFigures figures{"tiny", 5, 12, 2, 3, 65400, "x1/4", true};
    const std::vector<OverlayLine> expected = {
        {5, 585, "Informations"},
        {5, 580, "_____________"},
        {5, 560, "City : tiny"},
        {5, 545, "Display buildings : 5/12"},
        {5, 530, "Display vehicles : 2/3"},
        {5, 515, "Time : 65"},
        {5, 500, "Speed : x1/4 (slowed down)"},
    };
    // Baselines count from the bottom: the title is at 600 - 15 = 585, its rule 5 lower, the first
    // figure 20 below the rule and the others 15 apart down to 500. The 65400 ms read as 65.
    EXPECT_EQ(infoBlockLines(600, figures), expected);
    const InfoFigures keepingPace{"tiny", 5, 12, 2, 3, 65400, "x8", false};
    EXPECT_EQ(infoBlockLines(600, keepingPace).back(), (OverlayLine{5, 500, "Speed : x8"}));
}

TEST(OverlayBlocks, HelpKeysTopLeftAndCreditsBottomRight) {
    const auto lines = helpBlockLines(640, 480);
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], (OverlayLine{5, 465, "Ardevon v1.0 b030520"}));
    EXPECT_EQ(lines[1], (OverlayLine{5, 460, std::string(24, '_')}));
    EXPECT_EQ(lines[2], (OverlayLine{5, 440, "i = show/hide informations"}));
    EXPECT_EQ(lines[19], (OverlayLine{5, 185, "g = show/hide traffic statistics"}));
    EXPECT_EQ(lines[20], (OverlayLine{5, 170, "o = vehicle colours: usual, speed, standing"}));
    EXPECT_EQ(lines[21], (OverlayLine{5, 155, "click = inspect a vehicle or a junction"}));
    EXPECT_EQ(lines[22], (OverlayLine{5, 140, "v = follow the clicked vehicle"}));
    EXPECT_EQ(lines[23], (OverlayLine{5, 125, "F12 = save a screenshot"}));
    EXPECT_EQ(lines[24], (OverlayLine{5, 110, "esc = exit"}));
    // Every key that acts is listed with what it does, each line 15 pixels under the one
    // before; the mouse's line names its action.
    std::string keys;
    for (int i = 2; i <= 24; ++i) {
        EXPECT_EQ(lines[i].y, 440 - 15 * (i - 2));
        // A line may name several keys, so 23 lines give more than 23 names. A line without " = "
        // is kept whole, because find then returns npos.
        keys += lines[i].text.substr(0, lines[i].text.find(" = ")) + ",";
    }
    EXPECT_EQ(keys, "i,h,p,n,j,l,arrows,mouse drag: turn (Free), closer (others),q,s,d,z,c,r,"
                    "wheel: zoom (Iso, Free),+,=,-,t,f,m,a,g,o,click,v,F12,esc,");
    // The third credit row is the rule, 4 pixels under the row at 44. The left edge is 640 - 260 =
    // 380, which leaves room for 32 characters of 8 pixels.
    const int creditRows[] = {56, 44, 40, 27, 14};
    for (int i = 0; i < 5; ++i) {
        const OverlayLine& credit = lines[25 + i];
        EXPECT_EQ(credit.x, 380);
        EXPECT_EQ(credit.y, creditRows[i]);
        EXPECT_FALSE(credit.text.empty());
        // Every credit fits between its left edge and the window's right edge.
        EXPECT_LE(credit.text.size() * 8, 260u);
    }
    EXPECT_EQ(lines[27].text, std::string(31, '_'));
}

namespace {
// Consecutive characters of one drawText call: bitmaps 8 pixels apart on one baseline.
struct TextRun {
    int x, y;
    size_t length;
    bool operator==(const TextRun& o) const { return x == o.x && y == o.y && length == o.length; }
};
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ") x" << r.length;
}

// Rebuilds the drawn strings from single-character bitmaps. A run goes on while the next bitmap is
// on the same baseline exactly 8 pixels further right: 13 characters from x = 5 expect the next at
// 109. Two texts that abut on one baseline would therefore count as one run.
std::vector<TextRun> textRuns(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<TextRun> runs;
    int nextX = -1, lastY = -1;
    for (const auto& p : primitives) {
        if (p.token != GL_BITMAP_TOKEN)
            continue;
        const int x = static_cast<int>(std::lround(p.vertices[0].window.x));
        const int y = static_cast<int>(std::lround(p.vertices[0].window.y));
        if (runs.empty() || x != nextX || y != lastY)
            runs.push_back({x, y, 0});
        ++runs.back().length;
        nextX = x + 8;
        lastY = y;
    }
    return runs;
}

// The runs that drawing these lines should give. An empty line would make a run of length 0, which
// textRuns never produces, so it could not match.
std::vector<TextRun> runsOf(const std::vector<OverlayLine>& lines) {
    std::vector<TextRun> runs;
    for (const auto& l : lines)
        runs.push_back({l.x, l.y, l.text.size()});
    return runs;
}

std::vector<Vec3> imageCorners(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<Vec3> corners;
    for (const auto& p : primitives)
        if (p.token == GL_DRAW_PIXEL_TOKEN)
            corners.push_back(p.vertices[0].window);
    return corners;
}

const TextRun cameraRuns[] = {{5, 20, 17}, {5, 5, 13}}; // the underline, "Camera : Free"
} // namespace

using OverlayLayout = SceneFixture;

TEST_F(OverlayLayout, BlocksAndHelpImageSitAtTheirPlacesIn800By600) {
    build(tinyCity, tinyBuildings, true);
    reshapeView(scene, 800, 600);
    setFrameMs(40); // 25 fps
    // Fresh counters stand for a frame that drew nothing, hence the 0 of 1 buildings and 0 of 1
    // vehicles expected in the information block below.
    const DrawCounters nothingDrawn;
    const auto overlay = [&] { drawOverlay(scene, nothingDrawn); };

    // The tiny city's lights fail the city check: the notice says so at the top, centred,
    // until the first key or click.
    const std::vector<std::string>& notice = scene.notice.lines();
    ASSERT_GE(notice.size(), 2u);
    EXPECT_EQ(notice[0], "City check: 2 problems");
    auto primitives = captureFeedback(overlay);
    std::vector<TextRun> withNotice(cameraRuns, cameraRuns + 2);
    size_t widest = 0;
    for (const std::string& line : notice)
        widest = std::max(widest, line.size());
    // The widest line centres the block and all lines share its left edge: 60 characters would
    // start at (800 - 480) / 2 = 160. Past 100 characters the unsigned subtraction wraps, the cast
    // makes it negative and the margin of 5 wins.
    for (size_t i = 0; i < notice.size(); ++i)
        withNotice.push_back({std::max(5, static_cast<int>(800 - 8 * widest) / 2),
                              565 - 15 * static_cast<int>(i), notice[i].size()});
    EXPECT_EQ(textRuns(primitives), withNotice);
    // Without this the notice's runs would turn up in every later capture.
    scene.notice.dismiss();

    // Then only the camera line; paused, "Paused" centred at the top.
    primitives = captureFeedback(overlay);
    EXPECT_EQ(textRuns(primitives), std::vector<TextRun>(cameraRuns, cameraRuns + 2));
    scene.paused = true;
    primitives = captureFeedback(overlay);
    std::vector<TextRun> paused(cameraRuns, cameraRuns + 2);
    // Six characters are 48 pixels wide, so the text starts at (800 - 48) / 2 = 376.
    paused.push_back({376, 585, 6});
    EXPECT_EQ(textRuns(primitives), paused);
    scene.paused = false;

    scene.showFps = true;
    scene.showHelp = true;
    primitives = captureFeedback(overlay);
    std::vector<TextRun> expected = {{733, 585, 6}}; // "25 fps"
    for (const TextRun& r : runsOf(helpBlockLines(800, 600)))
        expected.push_back(r);
    expected.insert(expected.end(), cameraRuns, cameraRuns + 2);
    EXPECT_EQ(textRuns(primitives), expected);
    // The 128 x 64 help image: top right corner 5 pixels from the right, 20 from the top.
    const auto corners = imageCorners(primitives);
    // Feedback gives the image's bottom-left corner: 667 + 128 = 795 and 516 + 64 = 580 are the
    // right and top edges.
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_FLOAT_EQ(corners[0].x, 667.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 516.0f);

    scene.showFps = false;
    scene.showHelp = false;
    scene.showInfo = true;
    primitives = captureFeedback(overlay);
    const InfoFigures figures{"tiny", 0, 1, 0, 1, 0, "x1", false};
    expected = runsOf(infoBlockLines(600, figures));
    expected.insert(expected.end(), cameraRuns, cameraRuns + 2);
    EXPECT_EQ(textRuns(primitives), expected);
    EXPECT_TRUE(imageCorners(primitives).empty());

    // Away from x1 the speed stays in view above the camera line.
    scene.showInfo = false;
    // One step up from x1 gives x2. The clock goes back right after the capture, before the
    // comparison.
    scene.clock.faster();
    primitives = captureFeedback(overlay);
    scene.clock.slower();
    expected = {{5, 35, 10}}; // "Speed : x2"
    expected.insert(expected.end(), cameraRuns, cameraRuns + 2);
    EXPECT_EQ(textRuns(primitives), expected);
}
