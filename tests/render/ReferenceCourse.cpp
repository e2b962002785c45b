#include "ReferenceCourse.h"

#include <cstring>
#include <initializer_list>

namespace {

int Place(CourseModel& m, const TextDefaults& d, int kind, float x, float y, int size = 0, int angle = 0,
          int bendStart = 0, int bendEnd = 0)
{
    const int i = AppendItem(m, kind, x, y, d);
    m.m_items[i].size = size;
    m.m_items[i].angle = angle;
    m.m_items[i].bendStart = bendStart;
    m.m_items[i].bendEnd = bendEnd;
    return i;
}

void Text(CourseModel& m, const TextDefaults& d, float x, float y, const char* text, int opaque, uint32_t colour,
          uint32_t back, int height, bool italic, bool bold)
{
    const int i = AppendItem(m, KindText, x, y, d);
    CourseItem& e = m.m_items[i];
    std::strncpy(e.text, text, sizeof e.text - 1);
    e.opaque = opaque;
    e.textColour = colour;
    e.backColour = back;
    e.font.lfHeight = -height;
    e.font.lfItalic = italic ? 1 : 0;
    e.font.lfWeight = bold ? 700 : 400;
}

void Segment(CourseModel& m, int slot, int from, int fromAnchor, int fromPoint, int to, int toAnchor, int toPoint,
             std::initializer_list<BendPoint> bends)
{
    CoursePath& path = m.m_paths[slot];
    PathSegment& g = path.segments[path.segmentCount++];
    g = PathSegment{};
    g.slot = slot;
    g.fromItem = from;
    g.fromAnchor = fromAnchor;
    g.fromAnchorPoint = fromPoint;
    g.toItem = to;
    g.toAnchor = toAnchor;
    g.toAnchorPoint = toPoint;
    for (const BendPoint& b : bends)
        g.bends[g.bendCount++] = b;
}

void Number(CourseModel& m, int slot, int index, float x, float y)
{
    m.m_numbers[slot][index] = NumberMarker{1, 0, x, y};
}

}  // namespace

void BuildReferenceCourse(CourseModel& m, const TextDefaults& d)
{
    ResetCourse(m);
    SetCourseDefaults(m.m_course);
    std::strcpy(m.m_course.name, "Reference");
    std::strcpy(m.m_course.designer, "Velmora tests");
    m.m_course.length = 4000;
    m.m_course.width = 3000;
    m.m_course.grid = 500;
    m.m_course.feet = 0;

    // Row 1: jumps.
    const int jump = Place(m, d, KindJump, 400, 350);
    const int oxer = Place(m, d, KindOxerJump, 1000, 350, 0, 45);
    const int wall = Place(m, d, KindWallJump, 1600, 400, 0, 90);
    const int wheel = Place(m, d, KindWheelJump, 2200, 350, 0, 315);
    const int longShort = Place(m, d, KindLongJump, 2750, 350, -50, 0);
    const int longMid = Place(m, d, KindLongJump, 3150, 350, 0, 30);
    const int longLong = Place(m, d, KindLongJump, 3600, 400, 60, 270);
    // Row 2: weaving poles of each length, the table.
    const int poles12 = Place(m, d, KindWeavingPoles, 700, 900, 0, 0);
    const int poles10 = Place(m, d, KindWeavingPoles, 1900, 1000, 30, 20);
    const int poles6 = Place(m, d, KindWeavingPoles, 2900, 900, -50, 90);
    const int poles4 = Place(m, d, KindWeavingPoles, 3600, 1100, 70, 135);
    const int table = Place(m, d, KindTable, 500, 1450, 0, 30);
    // Row 3: tunnels, bent and sized.
    const int tunnel = Place(m, d, KindTunnel, 1400, 1600, 0, 0, 30, 330);
    const int tunnelLong = Place(m, d, KindTunnel, 2600, 1650, 75, 10, 60, 60);
    const int tunnelShort = Place(m, d, KindTunnel, 3550, 1750, -75, 90, 300, 0);
    const int chute = Place(m, d, KindCollapsibleTunnel, 600, 2050, 0, 180);
    // Row 4: contact obstacles.
    const int walk = Place(m, d, KindWalk, 1700, 2300, 0, 0);
    const int ramp = Place(m, d, KindRamp, 3100, 2350, 0, 45);
    const int seesaw = Place(m, d, KindSeeSaw, 1500, 2750, 0, 350);
    Place(m, d, KindJump, 3500, 2750, 0, 200);

    // Text items: boxed ("Colored"), bare ("Opaque"), italic, empty.
    Text(m, d, 150, 2500, "Start", 0, 0x000000, 0xFFFFFF, 22, false, false);
    Text(m, d, 2350, 2750, "Finish\r\nSCT 45 s", 1, 0x800000, 0x000000, 18, false, true);
    Text(m, d, 150, 2800, "Judge: A. Smith", 0, 0x0000C0, 0xC0FFFF, 16, true, false);
    Text(m, d, 3800, 2850, "", 1, 0x000000, 0xFFFFFF, 22, false, false);

    // Path 0, black solid, with bend points.
    Segment(m, 0, jump, 1, 60, oxer, 0, 60, {{700, 600}});
    Segment(m, 0, oxer, 1, 60, wall, 0, 50, {});
    Segment(m, 0, wall, 1, 50, poles10, 0, 30, {{1750, 800}, {1600, 950}});
    Segment(m, 0, poles10, 1, 30, tunnel, 0, 40, {{1900, 1300}});
    Segment(m, 0, tunnel, 1, 40, walk, 0, 30, {{2100, 1900}, {2300, 2050}});
    // Path 1, white solid.
    Segment(m, 1, wheel, 1, 60, longShort, 0, 40, {{2500, 600}});
    Segment(m, 1, longShort, 1, 50, poles6, 1, 30, {});
    Segment(m, 1, poles6, 0, 30, tunnelLong, 0, 40, {{3200, 1300}, {3000, 1450}});
    // Path 2, black dashed.
    Segment(m, 2, longMid, 1, 60, longLong, 0, 40, {{3350, 650}});
    Segment(m, 2, longLong, 1, 60, poles4, 0, 30, {});
    Segment(m, 2, poles4, 1, 30, tunnelShort, 0, 40, {{3850, 1500}});
    Segment(m, 2, tunnelShort, 1, 40, ramp, 0, 50, {{3300, 2000}});
    // Path 3, white dashed.
    Segment(m, 3, poles12, 1, 300, table, 1, 70, {{850, 1200}});
    Segment(m, 3, table, 3, 70, chute, 0, 40, {{900, 1800}, {450, 1800}});
    Segment(m, 3, chute, 1, 40, seesaw, 0, 40, {{250, 2300}, {700, 2650}, {1100, 2600}});
    (void)ramp;

    // Numbers on all four paths; number 10 on path 0 shows two figures.
    Number(m, 0, 0, 250, 450);
    Number(m, 0, 1, 1100, 500);
    Number(m, 0, 2, 1700, 250);
    Number(m, 0, 9, 1500, 2050);
    Number(m, 1, 0, 2250, 150);
    Number(m, 1, 1, 2650, 550);
    Number(m, 1, 2, 2750, 1100);
    Number(m, 2, 0, 3050, 550);
    Number(m, 2, 1, 3700, 600);
    Number(m, 2, 9, 3800, 1300);
    Number(m, 3, 0, 450, 1000);
    Number(m, 3, 1, 700, 1300);
    Number(m, 3, 2, 300, 1900);
}
