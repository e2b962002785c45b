// Path geometry: the spline through a segment's points, segment and path
// lengths with passage lengths, bend point dragging.
#include "render/Primitives.h"

#include "PictureFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

PathSegment Straight(float x1, float y1, float x2, float y2)
{
    PathSegment g{};
    g.fromItem = 0;
    g.toItem = 1;
    g.fromX = x1;
    g.fromY = y1;
    g.toX = x2;
    g.toY = y2;
    return g;
}

void AddBend(PathSegment& g, float x, float y)
{
    g.bends[g.bendCount++] = BendPoint{x, y};
}

}  // namespace

using PathGeometry = PictureTest;

TEST_F(PathGeometry, StraightSegmentMeasuresItsDistance)
{
    PathSegment g = Straight(0, 0, 300, 400);
    SegmentGeometry(app.Picture(), g);
    EXPECT_FLOAT_EQ(app.m_picture.segLength, 500);
    EXPECT_EQ(app.m_picture.polylineCount, 2);
    EXPECT_EQ(app.m_picture.polyline[0].piece, 0);
    EXPECT_EQ(app.m_picture.polyline[1].x, 300);
    EXPECT_EQ(app.m_picture.polyline[1].y, 400);
    EXPECT_EQ(FormatTwoDecimals(app.m_picture.segLength / 100), "5.00");
}

TEST_F(PathGeometry, OneBendOnALineGivesEightSamplesOnTheLine)
{
    PathSegment g = Straight(0, 0, 200, 0);
    AddBend(g, 100, 0);
    SegmentGeometry(app.Picture(), g);
    ASSERT_EQ(app.m_picture.polylineCount, 8);
    const float xs[] = {0, 100.0f / 3, 200.0f / 3, 100, 100, 100 + 100.0f / 3, 100 + 200.0f / 3, 200};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(app.m_picture.polyline[i].x, xs[i], 0.5) << i;
        EXPECT_FLOAT_EQ(app.m_picture.polyline[i].y, 0) << i;
        EXPECT_EQ(app.m_picture.polyline[i].piece, i < 4 ? 0 : 1) << i;
    }
    // The curve passes through every control point.
    EXPECT_FLOAT_EQ(app.m_picture.polyline[3].x, 100);
    EXPECT_FLOAT_EQ(app.m_picture.polyline[7].x, 200);
    EXPECT_NEAR(app.m_picture.segLength, 200, 0.01);
}

TEST_F(PathGeometry, SplineSamplesOnePointPer32UnitsAndStopsAt1000)
{
    BendPoint points[] = {{0, 0}, {320, 100}, {640, 0}};
    SplineThrough(app.m_spline, points, 3);
    // Each piece: its start and trunc(320 / 32) = 10 samples.
    EXPECT_EQ(app.m_spline.outCount, 22);
    EXPECT_FLOAT_EQ(app.m_spline.out[10].x, 320);
    EXPECT_FLOAT_EQ(app.m_spline.out[10].y, 100);
    EXPECT_FLOAT_EQ(app.m_spline.out[21].x, 640);

    BendPoint far[] = {{0, 0}, {20000, 500}, {40000, 0}};
    SplineThrough(app.m_spline, far, 3);
    EXPECT_EQ(app.m_spline.outCount, 1000);
    EXPECT_EQ(app.m_spline.out[999].piece, 1);
}

TEST_F(PathGeometry, SplineThroughThreePointsFollowsTheDescribedFormula)
{
    // (0, 0), (320, 160), (480, 0). Chords 357.771 and 226.274, so
    // ratio[1] = 1.58114. Tangents after ten Jacobi sweeps of the described
    // system, end tangents E[c] = T[c + 1] * ratio[c + 1]; samples by
    // h1 = t^2 (3 - 2t), h2 = t (t - 1)^2, h3 = t^2 (t - 1) with
    // t = i / 10 on the first piece and t = i / 5 on the second.
    BendPoint points[] = {{0, 0}, {320, 160}, {480, 0}};
    SplineThrough(app.m_spline, points, 3);
    const SplineBuffer& s = app.m_spline;
    EXPECT_NEAR(s.ratio[1], 1.581139f, 1e-5);
    const float tx[] = {340.6629f, 176.5075f, 151.8755f};
    const float ty[] = {286.4457f, -58.8358f, -210.6252f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(s.tx[i], tx[i], 0.01) << i;
        EXPECT_NEAR(s.ty[i], ty[i], 0.01) << i;
    }
    EXPECT_NEAR(s.ex[0], 279.0828f, 0.01);
    EXPECT_NEAR(s.ey[0], -93.0276f, 0.01);

    // 1 + 10 points on the first piece, 1 + trunc(160 / 32) = 6 on the second.
    ASSERT_EQ(s.outCount, 17);
    const struct {
        int index, piece;
        float x, y;
    } samples[] = {
        {1, 0, 34.0419f, 28.5194f},    {5, 0, 167.6975f, 127.4342f},  {9, 0, 291.5003f, 165.6332f},
        {10, 0, 320, 160},            {11, 1, 320, 160},              {13, 1, 387.1570f, 115.4277f},
        {15, 1, 449.5682f, 41.7173f}, {16, 1, 480, 0},
    };
    for (const auto& p : samples) {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(s.out[p.index].piece, p.piece);
        EXPECT_NEAR(s.out[p.index].x, p.x, 0.01);
        EXPECT_NEAR(s.out[p.index].y, p.y, 0.01);
    }
}

TEST_F(PathGeometry, APieceLongerThan32000UnitsIsSampledOverItsWholeLength)
{
    // The first piece spans 40000 units: trunc(40000 / 32) = 1250 steps, so
    // sample i lies at t = i / 1250. The output stops after 1000 points,
    // all of them on the first piece, the last at t = 999 / 1250.
    // Expected points from the described sampling with the tangents after
    // ten Jacobi sweeps: Tx[0] = 55288.85, Ex[0] = 9436.11,
    // Ty[0] = 23829.88, Ey[0] = -35712.05.
    BendPoint points[] = {{0, 0}, {40000, 4000}, {40640, 0}};
    SplineThrough(app.m_spline, points, 3);
    ASSERT_EQ(app.m_spline.outCount, 1000);
    const struct {
        int index;
        float x, y;
    } samples[] = {
        {1, 44.231f, 19.064f},
        {250, 10935.018f, 4609.011f},
        {500, 21135.728f, 8267.860f},
        {625, 25731.593f, 9442.742f},
        {999, 36380.647f, 8929.076f},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.index);
        EXPECT_EQ(app.m_spline.out[s.index].piece, 0);
        EXPECT_NEAR(app.m_spline.out[s.index].x, s.x, 0.5);
        EXPECT_NEAR(app.m_spline.out[s.index].y, s.y, 0.5);
    }
}

TEST_F(PathGeometry, CoincidingPointsGiveAFiniteCurve)
{
    const struct {
        const char* name;
        std::vector<BendPoint> bends;
        float fromX, toX;
    } cases[] = {
        {"two equal bends", {{100, 50}, {100, 50}}, 0, 300},
        {"bend on the start", {{0, 0}, {150, 80}}, 0, 300},
        {"bend on the end", {{150, 80}, {300, 0}}, 0, 300},
        {"all on one point", {{0, 0}, {0, 0}}, 0, 0},
        {"three equal bends", {{100, 100}, {100, 100}, {100, 100}}, 0, 300},
    };
    for (const auto& c : cases) {
        PathSegment g = Straight(c.fromX, 0, c.toX, 0);
        for (const BendPoint& b : c.bends)
            AddBend(g, b.x, b.y);
        SegmentGeometry(app.Picture(), g);
        EXPECT_TRUE(std::isfinite(app.m_picture.segLength)) << c.name;
        EXPECT_GE(app.m_picture.polylineCount, 2) << c.name;
        for (int i = 0; i < app.m_picture.polylineCount; ++i) {
            EXPECT_TRUE(std::isfinite(app.m_picture.polyline[i].x)) << c.name << " " << i;
            EXPECT_TRUE(std::isfinite(app.m_picture.polyline[i].y)) << c.name << " " << i;
            EXPECT_LE(app.m_picture.polyline[i].piece, g.bendCount) << c.name;
        }
        // The curve still ends on the segment's end.
        const PolyPoint& last = app.m_picture.polyline[app.m_picture.polylineCount - 1];
        EXPECT_FLOAT_EQ(last.x, c.toX) << c.name;
        EXPECT_FLOAT_EQ(last.y, 0) << c.name;
    }
    // The spline itself, given equal neighbours, stays finite too.
    BendPoint points[] = {{0, 0}, {100, 50}, {100, 50}, {200, 0}};
    SplineThrough(app.m_spline, points, 4);
    ASSERT_GT(app.m_spline.outCount, 2);
    for (int i = 0; i < app.m_spline.outCount; ++i)
        EXPECT_TRUE(std::isfinite(app.m_spline.out[i].x) && std::isfinite(app.m_spline.out[i].y)) << i;
}

TEST_F(PathGeometry, MergedPointsKeepTheSegmentsOwnPieceNumbers)
{
    // Pieces: 0 start-bend0, 1 bend0-bend1 (no length), 2 bend1-end.
    PathSegment g = Straight(0, 0, 400, 0);
    AddBend(g, 200, 100);
    AddBend(g, 200, 100);
    SegmentGeometry(app.Picture(), g);
    const PolyPoint& last = app.m_picture.polyline[app.m_picture.polylineCount - 1];
    EXPECT_EQ(app.m_picture.polyline[1].piece, 0);
    EXPECT_EQ(last.piece, 2);
}

TEST_F(PathGeometry, PassageLengthsByKindSizeAndUnits)
{
    const struct {
        int kind;
        int size;
        int meters;
    } cases[] = {{KindJump, 0, 100},          {KindOxerJump, 0, 120},      {KindWallJump, 0, 80},
                 {KindLongJump, -26, 95},     {KindLongJump, -25, 180},    {KindLongJump, 25, 180},
                 {KindLongJump, 26, 120},     {KindWheelJump, 0, 120},     {KindWeavingPoles, -31, 240},
                 {KindWeavingPoles, -30, 360}, {KindWeavingPoles, -21, 360}, {KindWeavingPoles, -20, 600},
                 {KindWeavingPoles, -11, 600}, {KindWeavingPoles, -10, 720}, {KindWeavingPoles, 30, 720},
                 {KindTunnel, 10, 500},       {KindTunnel, -75, 330},      {KindCollapsibleTunnel, 0, 390},
                 {KindTable, 0, 140},         {KindWalk, 0, 840},          {KindRamp, 0, 440},
                 {KindSeeSaw, 0, 400},        {KindText, 0, 0}};
    for (const auto& c : cases) {
        ResetCourse(app);
        const int index = Add(c.kind, 1000, 1000, c.size);
        app.m_course.feet = 0;
        EXPECT_EQ(PassageLength(app, index), c.meters) << c.kind << " size " << c.size;
        app.m_course.feet = 1;
        EXPECT_EQ(PassageLength(app, index), static_cast<int>(c.meters * 3.2808399200439453f))
            << c.kind << " size " << c.size;
    }
    app.m_course.feet = 1;
    ResetCourse(app);
    Add(KindTable, 0, 0);
    Add(KindTunnel, 0, 0, 10);
    EXPECT_EQ(PassageLength(app, 0), 459);
    EXPECT_EQ(PassageLength(app, 1), 1640);
    EXPECT_EQ(PassageLength(app, -1), 0);
    EXPECT_EQ(PassageLength(app, 2), 0);
}

TEST_F(PathGeometry, PathLengthAddsThePassageOfEachArrival)
{
    for (int feet = 0; feet <= 1; ++feet) {
        ResetCourse(app);
        app.m_course.feet = feet;
        Add(KindJump, 500, 500);
        Add(KindTable, 800, 900);
        Add(KindTunnel, 1500, 900, 10);
        PathSegment& a = Connect(0, 0, 0, 0, 1, 0, 0);
        a.fromX = 500, a.fromY = 500, a.toX = 800, a.toY = 900;      // 500 long
        PathSegment& b = Connect(0, 1, 0, 0, 2, 0, 0);
        b.fromX = 800, b.fromY = 900, b.toX = 1400, b.toY = 1700;    // 1000 long
        UpdatePathLength(app.Picture(), 0);
        const float passages = feet ? 459 + 1640 : 140 + 500;
        // The curves between the ends as the anchor lines place them.
        FollowAllAnchoredEnds(app.Picture());
        float curves = 0;
        for (const PathSegment* g : {&a, &b}) {
            SegmentGeometry(app.Picture(), *g);
            curves += app.m_picture.segLength;
        }
        EXPECT_GT(curves, 0);
        EXPECT_NEAR(app.m_paths[0].length, curves + passages, 0.01) << "feet " << feet;
    }
    // A segment still being drawn and a segment ending at a text item.
    ResetCourse(app);
    app.m_course.feet = 0;
    Add(KindJump, 0, 0);
    Add(KindText, 0, 0);
    PathSegment& toText = Connect(2, 0, 0, 0, 1, 0, 0);
    toText.toX = 300, toText.toY = 400;
    PathSegment& open = Connect(2, 1, 0, 0, -1, 0, 0);
    open.toX = 5000;
    UpdatePathLength(app.Picture(), 2);
    FollowAllAnchoredEnds(app.Picture());
    SegmentGeometry(app.Picture(), toText);
    EXPECT_GT(app.m_picture.segLength, 0);
    EXPECT_FLOAT_EQ(app.m_paths[2].length, app.m_picture.segLength) << "a text item has no passage";
}

TEST_F(PathGeometry, DraggedBendPointLandsOneUnitRightAndBelowThePointer)
{
    Add(KindJump, 400, 400);
    Add(KindJump, 1600, 400);
    PathSegment& g = Connect(0, 0, 1, 0, 1, 1, 0);
    AddBend(g, 1000, 600);
    AddBend(g, 1200, 500);
    g.selected = 1;
    app.m_nDesignLayer = PathDesign;
    app.m_picture.hitMode = HitBendPoint;
    app.m_picture.hitSegment = &g;
    app.m_picture.bendIndex = 1;
    app.m_picture.dragging = 1;
    PointAt(300, 200);  // course (1200, 800)
    DrawSegment(app.Picture(), 0, 0);
    EXPECT_FLOAT_EQ(g.bends[1].x, 1201);
    EXPECT_FLOAT_EQ(g.bends[1].y, 801);
    EXPECT_FLOAT_EQ(g.bends[0].x, 1000);
    // Not while no drag is under way.
    app.m_picture.dragging = 0;
    PointAt(100, 100);
    DrawSegment(app.Picture(), 0, 0);
    EXPECT_FLOAT_EQ(g.bends[1].x, 1201);
}

TEST_F(PathGeometry, RasterisedLinesHaveOnePointPerUnit)
{
    const struct {
        float x1, y1, x2, y2;
        int count;
        float lastX, lastY;
    } cases[] = {{0, 0, 10, 0, 11, 10, 0},       {0, 0, 0, -10, 11, 0, -10},   {0, 0, 10, 5, 11, 10, 5},
                 {5.5f, 0, 0, 2, 7, 0, 2},       {3, 3, 3, 3, 1, 3, 3},        {0, 0, 10.5f, 0, 12, 10.5f, 0}};
    for (const auto& c : cases) {
        RasteriseLine(app.m_points, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(app.m_points.count, c.count) << c.x2 << "," << c.y2;
        EXPECT_EQ(app.m_points.items[0].x, c.x1);
        EXPECT_EQ(app.m_points.items[app.m_points.count - 1].x, c.lastX);
        EXPECT_EQ(app.m_points.items[app.m_points.count - 1].y, c.lastY);
    }
    // A damaged position gives just the two ends instead of a loop without end.
    RasteriseLine(app.m_points, 0, 0, 1e20f, 1);
    EXPECT_EQ(app.m_points.count, 2);
}

// The curves of the model's segments are kept between calls; every change of
// a control point must give the curve of the new points.
TEST_F(PathGeometry, KeptCurveFollowsEveryChangeOfItsPoints)
{
    PathSegment& g = app.m_paths[1].segments[3];
    g = Straight(0, 0, 900, 0);
    AddBend(g, 300, 200);
    AddBend(g, 600, -100);

    auto curveOf = [this](const PathSegment& segment) {
        SegmentGeometry(app.Picture(), segment);
        std::vector<PolyPoint> points(app.m_picture.polyline, app.m_picture.polyline + app.m_picture.polylineCount);
        return std::make_pair(points, app.m_picture.segLength);
    };
    auto same = [](const std::pair<std::vector<PolyPoint>, float>& a,
                   const std::pair<std::vector<PolyPoint>, float>& b) {
        if (a.first.size() != b.first.size() || a.second != b.second)
            return false;
        for (size_t i = 0; i < a.first.size(); ++i)
            if (a.first[i].x != b.first[i].x || a.first[i].y != b.first[i].y || a.first[i].piece != b.first[i].piece)
                return false;
        return true;
    };

    const auto first = curveOf(g);
    PathSegment copy = g;  // not a record of the model: always computed afresh
    EXPECT_TRUE(same(curveOf(g), first));
    EXPECT_TRUE(same(curveOf(copy), first));

    const struct {
        const char* change;
        std::function<void(PathSegment&)> apply;
    } changes[] = {
        {"bend point moved", [](PathSegment& s) { s.bends[1].y = 150; }},
        {"start moved", [](PathSegment& s) { s.fromX = -40; }},
        {"end moved", [](PathSegment& s) { s.toY = 80; }},
        {"bend point added", [](PathSegment& s) { AddBend(s, 800, 40); }},
        {"bend point dropped", [](PathSegment& s) { --s.bendCount; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.apply(g);
        copy = g;
        const auto fresh = curveOf(copy);
        EXPECT_TRUE(same(curveOf(g), fresh));
        EXPECT_FALSE(same(fresh, first));
    }
}
