// Zoom and pan arithmetic of the field: clamping, zooming about a point,
// the steps of the keys and the wheel, and a new window size.
#include "model/ViewZoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A 40 m x 30 m course fitted at 0.4 pixels per centimetre: a field of
// 1600 x 1200 pixels.
ZoomFrame Frame()
{
    return ZoomFrame{4000, 3000, 0.4f, 1600, 1200};
}

TEST(ViewZoomTest, ZoomAndPanAreClampedSoTheFieldCoversTheView)
{
    const struct {
        ZoomPan in;
        ZoomPan out;
    } cases[] = {
        {{1.0f, 0, 0}, {1.0f, 0, 0}},
        {{1.0f, 50, 70}, {1.0f, 0, 0}},          // nothing to pan at the fitted size
        {{0.25f, 10, 10}, {1.0f, 0, 0}},         // never smaller than fitted
        {{20.0f, 0, 0}, {8.0f, 0, 0}},           // never beyond 8x
        {{2.0f, -5, 2000}, {2.0f, 0, 1200}},     // 3200 x 2400 shown 1600 x 1200
        {{2.0f, 1600, 1200}, {2.0f, 1600, 1200}},
        {{8.0f, 99999, -1}, {8.0f, 11200, 0}},   // 12800 wide
        {{std::numeric_limits<float>::quiet_NaN(), 5, 5}, {1.0f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.zoom << " " << c.in.panX << " " << c.in.panY);
        const ZoomPan got = ClampZoomPan(c.in, Frame());
        EXPECT_EQ(got.zoom, c.out.zoom);
        EXPECT_EQ(got.panX, c.out.panX);
        EXPECT_EQ(got.panY, c.out.panY);
    }
}

TEST(ViewZoomTest, ZoomAboutAPointKeepsTheCoursePointUnderIt)
{
    const ZoomFrame frame = Frame();
    const struct {
        ZoomPan from;
        float to;
        int x, y;
    } cases[] = {
        {{1.0f, 0, 0}, 2.0f, 800, 600},
        {{1.0f, 0, 0}, 8.0f, 123, 987},
        {{2.0f, 700, 300}, 4.0f, 1500, 20},
        {{4.0f, 2000, 1500}, 1.41421356f, 400, 300},
        {{8.0f, 5000, 4000}, 5.65685425f, 1, 1},
        {{1.2f, 100, 50}, 1.3f, 1599, 1199},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.zoom << " -> " << c.to << " at " << c.x << "," << c.y);
        const ZoomPan got = ZoomAbout(c.from, c.to, c.x, c.y, frame);
        EXPECT_FLOAT_EQ(got.zoom, c.to);
        const double before = frame.fittedScale * c.from.zoom;
        const double after = frame.fittedScale * got.zoom;
        // Within half a pixel at the new scale (the pan is whole pixels).
        EXPECT_NEAR((c.x + got.panX) / after, (c.x + c.from.panX) / before, 0.5 / after + 1e-3);
        EXPECT_NEAR((c.y + got.panY) / after, (c.y + c.from.panY) / before, 0.5 / after + 1e-3);
    }
    // About the middle, 1x to 2x: the course point (2000, 1500) at 0.8
    // pixels per unit lies at (1600, 1200), 800 and 600 past the view's corner.
    const ZoomPan middle = ZoomAbout(ZoomPan{}, 2.0f, 800, 600, frame);
    EXPECT_EQ(middle.panX, 800);
    EXPECT_EQ(middle.panY, 600);
}

TEST(ViewZoomTest, ZoomAboutAPointNearAnEdgeStopsAtTheEdge)
{
    // Zooming out near the right edge would show beyond the field: the
    // pan stops where the field's edge meets the view's.
    const ZoomPan got = ZoomAbout(ZoomPan{4.0f, 4800, 3600}, 2.0f, 0, 0, Frame());
    EXPECT_EQ(got.panX, 1600);
    EXPECT_EQ(got.panY, 1200);
    // Back to fitted: no pan at all, wherever the pointer is.
    const ZoomPan fitted = ZoomAbout(ZoomPan{8.0f, 9000, 7000}, 1.0f, 1234, 567, Frame());
    EXPECT_EQ(fitted.zoom, 1.0f);
    EXPECT_EQ(fitted.panX, 0);
    EXPECT_EQ(fitted.panY, 0);
}

TEST(ViewZoomTest, KeyStepsClimbTheLadderOfSquareRootsOfTwo)
{
    const struct {
        float from;
        int direction;
        float to;
    } cases[] = {
        {1.0f, 1, 1.41421356f}, {1.41421356f, 1, 2.0f}, {1.5f, 1, 2.0f},     {2.0001f, 1, 2.82842712f},
        {5.65685425f, 1, 8.0f}, {8.0f, 1, 8.0f},        {2.0f, -1, 1.41421356f}, {1.5f, -1, 1.41421356f},
        {1.0f, -1, 1.0f},       {8.0f, -1, 5.65685425f}, {1.9995f, -1, 1.41421356f}, {3.0f, 0, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.direction);
        EXPECT_FLOAT_EQ(ZoomStep(c.from, c.direction), c.to);
    }
    // Four steps in from fitted reach 4x exactly; six reach 8x.
    float z = 1.0f;
    for (int i = 0; i < 4; ++i)
        z = ZoomStep(z, 1);
    EXPECT_EQ(z, 4.0f);
    z = ZoomStep(ZoomStep(z, 1), 1);
    EXPECT_EQ(z, 8.0f);
}

TEST(ViewZoomTest, WheelNotchesZoomByTheFourthRootOfTwoWithinTheLimits)
{
    float z = 1.0f;
    for (int i = 0; i < 4; ++i)
        z = WheelZoom(z, 120);
    EXPECT_NEAR(z, 2.0f, 1e-5);
    EXPECT_NEAR(WheelZoom(2.0f, -480), 1.0f, 1e-5);
    EXPECT_NEAR(WheelZoom(1.0f, 60), std::pow(2.0, 0.125), 1e-5);  // half a notch (fine wheels)
    EXPECT_EQ(WheelZoom(1.0f, -120), 1.0f);
    EXPECT_EQ(WheelZoom(1.05f, -120), 1.0f);
    EXPECT_EQ(WheelZoom(7.0f, 1200), 8.0f);
}

TEST(ViewZoomTest, PanningStopsAtTheFieldsEdges)
{
    const ZoomFrame frame = Frame();
    const struct {
        ZoomPan from;
        int dx, dy;
        int x, y;
    } cases[] = {
        {{2.0f, 100, 100}, 50, -30, 150, 70},
        {{2.0f, 100, 100}, -500, -500, 0, 0},
        {{2.0f, 1500, 1100}, 500, 500, 1600, 1200},
        {{1.0f, 0, 0}, 300, 300, 0, 0},
    };
    for (const auto& c : cases) {
        const ZoomPan got = PanBy(c.from, c.dx, c.dy, frame);
        EXPECT_EQ(got.panX, c.x);
        EXPECT_EQ(got.panY, c.y);
        EXPECT_EQ(got.zoom, c.from.zoom);
    }
}

TEST(ViewZoomTest, ANewWindowSizeKeepsTheCornersCoursePointAndClamps)
{
    const ZoomFrame small = Frame();
    const ZoomFrame large{4000, 3000, 0.8f, 3200, 2400};
    // Twice the scale: the course point (1000 / 0.8, ...) stays at the corner.
    const ZoomPan grown = RefitZoomPan(ZoomPan{2.0f, 500, 300}, small, large);
    EXPECT_EQ(grown.zoom, 2.0f);
    EXPECT_EQ(grown.panX, 1000);
    EXPECT_EQ(grown.panY, 600);
    // Shrunk back: the same point, and a pan beyond the smaller picture is
    // clamped to it.
    const ZoomPan shrunk = RefitZoomPan(grown, large, small);
    EXPECT_EQ(shrunk.panX, 500);
    EXPECT_EQ(shrunk.panY, 300);
    const ZoomPan clamped = RefitZoomPan(ZoomPan{2.0f, 3200, 2400}, large, small);
    EXPECT_EQ(clamped.panX, 1600);
    EXPECT_EQ(clamped.panY, 1200);
}

}  // namespace
