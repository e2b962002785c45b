#include "model/ObstaclePassage.h"

#include "model/TunnelShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetersPerFoot = 0.3048;

// Passages of the kinds 532 to 543, in meters, from the drawn shapes: the
// Jump's bar runs from -0.70 to 0.70 between its wings, the Oxer's two bars
// lie 0.32 apart, the Wall is 1.60 wide and 0.30 deep, the tyre's ring is
// 0.60 across, the Walk's planks run from -4.00 to 4.00, the Ramp's from
// -2.00 to 2.00, the See-Saw's from -1.80 to 1.80, the Collapsible
// Tunnel's barrel and chute from -1.70 to 1.80. The Weaving Poles' and the
// Tunnel's ends follow their size (PlacePassage). The margin keeps the
// line half a body's width and a little from the wings.
const PassageShape kShapes[] = {
    /* 532 Jump */ {PassageType::Bar, 0.70, 0.35, 0.0, 40, 0, 0, false},
    /* 533 Oxer Jump */ {PassageType::Spread, 0.70, 0.35, 0.32, 25, 0, 0, false},
    /* 534 Wall Jump */ {PassageType::Bar, 0.80, 0.45, 0.30, 25, 0, 0, false},
    /* 535 Long Jump */ {PassageType::LongJump, 0.40, 0.40, 0.0, 10, 0, 0, true},
    /* 536 Wheel Jump */ {PassageType::Tyre, 0.30, 0.30, 0.0, 15, 0, 0, false},
    /* 537 Weaving Poles */ {PassageType::Weave, 0, 0, 0, 0, 0, 0, false},
    /* 538 Tunnel */ {PassageType::Tunnel, 0, 0, 0, 0, 0, 0, false},
    /* 539 Collapsible Tunnel */ {PassageType::Chute, 0, 0, 0, 0, -1.70, 1.80, true},
    /* 540 Table */ {PassageType::Table, 0, 0, 0, 0, 0, 0, false},
    /* 541 Walk */ {PassageType::Contact, 0, 0, 0, 0, -4.00, 4.00, false},
    /* 542 Ramp */ {PassageType::Contact, 0, 0, 0, 0, -2.00, 2.00, false},
    /* 543 See-Saw */ {PassageType::Contact, 0, 0, 0, 0, -1.80, 1.80, true},
};

// The tunnel's tube in course units, as it is drawn: both ends moved by
// the size (d), shifted and turned by their bends, two inner points and the
// centre, all turned by the element's angle. Five points, start end first.
void TunnelPoints(const CourseItem& e, bool feet, Point2 points[5])
{
    const int d = TunnelExtension(e.size, feet);
    const double end = feet ? 750.0 : 200.0;
    auto bendShift = [](double& x, double& y, int bend, int sign) {
        const TunnelEndShift shift = TunnelBendShift(bend, sign);
        x += shift.dx;
        y += shift.dy;
    };
    auto rotate = [](double& x, double& y, int degrees, double cx, double cy) {
        const double r = degrees * kPi / 180.0;
        const double c = std::cos(r), s = std::sin(r);
        const double dx = x - cx, dy = y - cy;
        x = cx + c * dx - s * dy;
        y = cy + c * dy + s * dx;
    };
    const double X = e.x, Y = e.y;
    double p0x = -end + X - d, p0y = Y;
    bendShift(p0x, p0y, e.bendStart, -1);
    if (e.bendStart != 0)
        rotate(p0x, p0y, e.bendStart, X, Y);
    double p4x = end + X + d, p4y = Y;
    bendShift(p4x, p4y, e.bendEnd, +1);
    if (e.bendEnd != 0)
        rotate(p4x, p4y, e.bendEnd, X, Y);
    points[0] = {p0x, p0y};
    points[1] = {X - (X - p0x) * 0.5, Y - (Y - p0y) / 5};
    points[2] = {X, Y};
    points[3] = {X - (X - p4x) * 0.5, Y - (Y - p4y) / 5};
    points[4] = {p4x, p4y};
    if (e.angle != 0)
        for (int k = 0; k < 5; ++k)
            rotate(points[k].x, points[k].y, e.angle, X, Y);
}

// The drawn tube is a cardinal spline (tension 0.5) through its five
// points; the route samples it.
std::vector<Point2> TubeRoute(const Point2 p[5], double unitsPerMeter)
{
    std::vector<Point2> route;
    constexpr int kSamples = 6;
    const double t = 0.5 / 3.0;
    route.push_back({p[0].x / unitsPerMeter, p[0].y / unitsPerMeter});
    for (int i = 0; i < 4; ++i) {
        const Point2& before = p[std::max(i - 1, 0)];
        const Point2& after = p[std::min(i + 2, 4)];
        const Point2 c1{p[i].x + t * (p[i + 1].x - before.x), p[i].y + t * (p[i + 1].y - before.y)};
        const Point2 c2{p[i + 1].x - t * (after.x - p[i].x), p[i + 1].y - t * (after.y - p[i].y)};
        for (int k = 1; k <= kSamples; ++k) {
            const double u = static_cast<double>(k) / kSamples, v = 1 - u;
            const double x = v * v * v * p[i].x + 3 * v * v * u * c1.x + 3 * v * u * u * c2.x + u * u * u * p[i + 1].x;
            const double y = v * v * v * p[i].y + 3 * v * v * u * c1.y + 3 * v * u * u * c2.y + u * u * u * p[i + 1].y;
            route.push_back({x / unitsPerMeter, y / unitsPerMeter});
        }
    }
    return route;
}

}  // namespace

const PassageShape* PassageShapeOf(int32_t kind)
{
    if (kind < KindJump || kind > KindSeeSaw)
        return nullptr;
    return &kShapes[kind - KindJump];
}

double UnitsPerMeter(const CourseModel& design)
{
    return CourseInFeet(design.m_course) ? 1.0 / kMetersPerFoot * 100.0 : 100.0;
}

int WeavePoleCount(int32_t size)
{
    const int magnitude = std::abs(size);
    if (magnitude <= 20)
        return 12;
    if (magnitude <= 40)
        return 10;
    if (magnitude <= 60)
        return 6;
    return 4;
}

int PassageDirection(const CourseItem& e, int entryAnchor, int exitAnchor)
{
    const PassageShape* shape = PassageShapeOf(e.kind);
    if (!shape || shape->type == PassageType::Table)
        return 0;
    if (shape->oneWay)
        return 1;
    // Anchor 0 lies on the -y side of a jump and at the -x end of the other
    // kinds; the weave's anchor 2 too, its anchors 1 and 3 at the +x end.
    auto startSide = [&](int anchor) {
        if (shape->type == PassageType::Weave)
            return anchor == 0 || anchor == 2 ? 1 : (anchor == 1 || anchor == 3 ? -1 : 0);
        return anchor == 0 ? 1 : (anchor == 1 ? -1 : 0);
    };
    if (const int d = startSide(entryAnchor))
        return d;
    if (const int d = startSide(exitAnchor))
        return -d;
    return 0;
}

PlacedPassage PlacePassage(const CourseModel& design, int item, int direction)
{
    PlacedPassage p;
    p.item = item;
    if (item < 0 || item >= design.m_nItems || item >= kMaxItems)
        return p;
    const CourseItem& e = design.m_items[item];
    const PassageShape* shape = PassageShapeOf(e.kind);
    if (!shape)
        return p;
    const double upm = UnitsPerMeter(design);
    const double sign = direction < 0 ? -1.0 : 1.0;
    const double r = e.angle * kPi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    // Local x and y turned by the angle (clockwise on the screen, y down).
    const Point2 ex{c, s}, ey{-s, c};
    p.kind = e.kind;
    p.type = shape->type;
    p.centre = {e.x / upm, e.y / upm};
    p.halfWidth = shape->halfWidth;
    p.margin = shape->margin;
    p.depth = shape->depth;
    p.maxAngle = shape->maxAngle * kPi / 180.0;
    auto at = [&](double x) { return Point2{p.centre.x + ex.x * x * sign, p.centre.y + ex.y * x * sign}; };
    switch (shape->type) {
    case PassageType::Bar:
    case PassageType::Spread:
    case PassageType::Tyre:
        p.axis = {ey.x * sign, ey.y * sign};
        p.across = ex;
        break;
    case PassageType::LongJump:
        p.axis = {ex.x * sign, ex.y * sign};
        p.across = ey;
        break;
    case PassageType::Weave: {
        p.poles = WeavePoleCount(e.size);
        const double half = 0.3 * (p.poles - 1) + 0.3;
        p.axis = {ex.x * sign, ex.y * sign};
        p.route = {at(-half), at(half)};
        break;
    }
    case PassageType::Tunnel: {
        Point2 points[5];
        TunnelPoints(e, CourseInFeet(design.m_course), points);
        p.route = TubeRoute(points, upm);
        if (sign < 0)
            std::reverse(p.route.begin(), p.route.end());
        const Point2 a = p.route.front(), b = p.route.back();
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        p.axis = length > 0 ? Point2{(b.x - a.x) / length, (b.y - a.y) / length} : Point2{ex.x * sign, ex.y * sign};
        break;
    }
    case PassageType::Chute:
    case PassageType::Contact:
        p.axis = {ex.x * sign, ex.y * sign};
        p.route = {at(shape->entryX), at(shape->exitX)};
        break;
    case PassageType::Table:
        p.axis = ex;
        p.route = {p.centre};
        break;
    }
    return p;
}

int PassageLength(const CourseModel& design, int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= design.m_nItems || itemIndex >= kMaxItems)
        return 0;
    const CourseItem& e = design.m_items[itemIndex];
    const int s = e.size;
    int value = 0;
    switch (e.kind) {
    case KindJump: value = 100; break;
    case KindOxerJump: value = 120; break;
    case KindWallJump: value = 80; break;
    case KindLongJump: value = s < -25 ? 95 : (s <= 25 ? 180 : 120); break;
    case KindWheelJump: value = 120; break;
    case KindWeavingPoles: value = s < -30 ? 240 : (s < -20 ? 360 : (s < -10 ? 600 : 720)); break;
    case KindTunnel: value = 2 * s + 480; break;
    case KindCollapsibleTunnel: value = 390; break;
    case KindTable: value = 140; break;
    case KindWalk: value = 840; break;
    case KindRamp: value = 440; break;
    case KindSeeSaw: value = 400; break;
    default: return 0;  // text items and unknown kinds have no passage
    }
    if (CourseInFeet(design.m_course))
        value = static_cast<int>(static_cast<float>(value) * kFeetFactor);
    return value;
}
