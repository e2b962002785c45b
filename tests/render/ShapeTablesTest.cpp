// Shape tables and the placement of their rows: variants by size, handle
// positions under turning, the tunnel rebuilt from size and bends.
#include "render/Primitives.h"
#include "render/Shapes.h"
#include "model/SheetTables.h"

#include "PictureFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

int CountRows(int kind, int size, int type)
{
    int count = 0;
    const ShapeElement* table = ShapeTable(kind, size, count);
    int found = 0;
    for (int i = 0; i < count; ++i)
        if (table[i].type == type)
            ++found;
    return found;
}

CourseItem Element(int kind, float x, float y, int size = 0, int angle = 0)
{
    CourseItem e;
    std::memset(&e, 0, sizeof e);
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.size = size;
    e.angle = angle;
    return e;
}

// The placed points of the first row of a type.
bool RowPoints(const CourseItem& e, int type, bool feet, float xy[10])
{
    int count = 0;
    const ShapeElement* table = ShapeTable(e.kind, e.size, count);
    for (int i = 0; i < count; ++i)
        if (table[i].type == type) {
            PlaceShapeRow(e, table[i], feet, xy);
            return true;
        }
    return false;
}

}  // namespace

TEST(ShapeTables, EveryKindHasItsTableAndTextHasNone)
{
    const struct {
        int kind;
        int size;
        int rows;
    } cases[] = {{KindJump, 0, 15},          {KindOxerJump, 0, 22},  {KindWallJump, 0, 13},
                 {KindLongJump, -26, 7},     {KindLongJump, -25, 8}, {KindLongJump, 25, 8},
                 {KindLongJump, 26, 10},     {KindWheelJump, 0, 11}, {KindWeavingPoles, 20, 20},
                 {KindWeavingPoles, -21, 18}, {KindWeavingPoles, 41, 14}, {KindWeavingPoles, -61, 12},
                 {KindTunnel, 0, 5},          {KindCollapsibleTunnel, 0, 6}, {KindTable, 0, 7},
                 {KindWalk, 0, 15},           {KindRamp, 0, 9},        {KindSeeSaw, 0, 12}};
    for (const auto& c : cases) {
        int count = 0;
        EXPECT_NE(ShapeTable(c.kind, c.size, count), nullptr) << c.kind;
        EXPECT_EQ(count, c.rows) << c.kind << " size " << c.size;
        int anchors = 0, hitAreas = 0;
        for (int i = 0; i < count; ++i) {
            const int type = ShapeTable(c.kind, c.size, count)[i].type;
            anchors += type >= ShapeAnchor;
            hitAreas += type == ShapeHitArea;
        }
        EXPECT_GE(anchors, 2) << c.kind;
        // The tunnel's body is its tube; every other kind has one hit area.
        EXPECT_EQ(hitAreas, c.kind == KindTunnel ? 0 : 1) << c.kind;
    }
    int count = 7;
    EXPECT_EQ(ShapeTable(KindText, 0, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ShapeTable(531, 0, count), nullptr);
    EXPECT_EQ(ShapeTable(545, 0, count), nullptr);
}

TEST(ShapeTables, LongJumpBoardsFollowSize)
{
    const int cases[][2] = {{-75, 2}, {-26, 2}, {-25, 3}, {0, 3}, {25, 3}, {26, 5}, {75, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(CountRows(KindLongJump, c[0], ShapeBoard), c[1]) << "size " << c[0];
}

TEST(ShapeTables, WeavingPolesFollowSize)
{
    const int cases[][2] = {{0, 12}, {20, 12}, {-20, 12}, {21, 10}, {-40, 10}, {41, 6},
                            {60, 6}, {61, 4},  {-61, 4},  {75, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(CountRows(KindWeavingPoles, c[0], ShapeDisc), c[1]) << "size " << c[0];
}

TEST(ShapeTables, JumpTurnHandleTurnsWithTheJump)
{
    const struct {
        int angle;
        float x, y;
    } cases[] = {{0, 1150, 500}, {90, 1000, 650}, {180, 850, 500}, {270, 1000, 350}};
    for (const auto& c : cases) {
        float xy[10];
        ASSERT_TRUE(RowPoints(Element(KindJump, 1000, 500, 0, c.angle), ShapeTurnHandle, false, xy));
        EXPECT_NEAR(xy[0], c.x, 0.01) << "angle " << c.angle;
        EXPECT_NEAR(xy[1], c.y, 0.01) << "angle " << c.angle;
    }
    // Exactly, without turning.
    float xy[10];
    RowPoints(Element(KindJump, 1000, 500), ShapeTurnHandle, false, xy);
    EXPECT_EQ(xy[0], 1150.0f);
    EXPECT_EQ(xy[1], 500.0f);
}

TEST(ShapeTables, FeetScaleTheTableByTheFeetFactor)
{
    float xy[10];
    RowPoints(Element(KindJump, 1000, 500), ShapeTurnHandle, true, xy);
    EXPECT_FLOAT_EQ(xy[0], 1000 + 150 * 3.2808399200439453f);
    EXPECT_FLOAT_EQ(xy[1], 500);
}

TEST(ShapeTables, TunnelEndsFollowSizeAndUnits)
{
    const struct {
        int size;
        bool feet;
        float halfLength;
        const char* readout;
    } cases[] = {{0, false, 200, "4.50"}, {50, false, 250, "5.50"}, {-75, false, 125, "3.00"},
                 {80, true, 1000, "20.00"}, {75, true, 1000, "20.00"}, {10, true, 780, "15.60"},
                 {-80, true, 500, "10.00"}};
    for (const auto& c : cases) {
        float xy[10];
        ASSERT_TRUE(RowPoints(Element(KindTunnel, 2000, 1500, c.size), ShapeTunnel, c.feet, xy));
        EXPECT_FLOAT_EQ(xy[0], 2000 - c.halfLength) << c.size;
        EXPECT_FLOAT_EQ(xy[1], 1500) << c.size;
        EXPECT_FLOAT_EQ(xy[8], 2000 + c.halfLength) << c.size;
        EXPECT_FLOAT_EQ(xy[9], 1500) << c.size;
        // The middle point is the centre; the inner points halfway out.
        EXPECT_FLOAT_EQ(xy[4], 2000);
        EXPECT_FLOAT_EQ(xy[2], 2000 - c.halfLength / 2);
        EXPECT_FLOAT_EQ(xy[6], 2000 + c.halfLength / 2);
        EXPECT_EQ(FormatTwoDecimals(TunnelLengthValue(c.size, c.feet)), c.readout) << c.size;
    }
}

TEST(ShapeTables, BentTunnelEndsShiftThenTurnAboutTheCentre)
{
    const struct {
        int bendStart, bendEnd;
        float shiftStartX, shiftStartY, shiftEndX, shiftEndY;
    } cases[] = {{30, 0, 3, 3, 0, 0}, {330, 0, 3, -3, 0, 0}, {0, 60, 0, 0, -6, -6}, {0, 300, 0, 0, -6, 6}};
    for (const auto& c : cases) {
        CourseItem e = Element(KindTunnel, 1000, 800);
        e.bendStart = c.bendStart;
        e.bendEnd = c.bendEnd;
        float xy[10];
        RowPoints(e, ShapeTunnel, false, xy);
        float sx = 800 + c.shiftStartX, sy = 800 + c.shiftStartY;
        RotateAbout(sx, sy, c.bendStart, 1000, 800);
        float ex = 1200 + c.shiftEndX, ey = 800 + c.shiftEndY;
        RotateAbout(ex, ey, c.bendEnd, 1000, 800);
        EXPECT_FLOAT_EQ(xy[0], sx) << c.bendStart;
        EXPECT_FLOAT_EQ(xy[1], sy) << c.bendStart;
        EXPECT_FLOAT_EQ(xy[8], ex) << c.bendEnd;
        EXPECT_FLOAT_EQ(xy[9], ey) << c.bendEnd;
        // The inner points: halfway in x, a fifth of the way in y.
        EXPECT_FLOAT_EQ(xy[2], 1000 - (1000 - sx) * 0.5f);
        EXPECT_FLOAT_EQ(xy[3], 800 - (800 - sy) / 5);
    }
    // bendStart 30 with the numbers written out: (803, 803) turned by 30 degrees.
    CourseItem e = Element(KindTunnel, 1000, 800);
    e.bendStart = 30;
    float xy[10];
    RowPoints(e, ShapeTunnel, false, xy);
    const double r = 30 * M_PI / 180;
    EXPECT_NEAR(xy[0], 1000 + std::cos(r) * -197 - std::sin(r) * 3, 0.01);
    EXPECT_NEAR(xy[1], 800 + std::sin(r) * -197 + std::cos(r) * 3, 0.01);
}

TEST(ShapeTables, TunnelAnchorsStayBeyondTheEndsAndFollowTheBends)
{
    CourseItem e = Element(KindTunnel, 1000, 800, 50);
    float xy[10];
    RowPoints(e, ShapeTunnelStartAnchor, false, xy);
    EXPECT_FLOAT_EQ(xy[0], 1000 - 240 - 50);
    EXPECT_FLOAT_EQ(xy[1], 760);
    EXPECT_FLOAT_EQ(xy[2], 1000 - 240 - 50);
    EXPECT_FLOAT_EQ(xy[3], 840);
    RowPoints(e, ShapeTunnelEndAnchor, true, xy);
    EXPECT_FLOAT_EQ(xy[0], 1000 + 850 + 150);
    EXPECT_FLOAT_EQ(xy[1], 800 - 40 * 3.2808399200439453f);

    e.bendEnd = 30;
    e.angle = 90;
    RowPoints(e, ShapeTunnelEndAnchor, false, xy);
    float x = 1000 + 240 + 50 - 3, y = 760 - 3;
    RotateAbout(x, y, 30, 1000, 800);
    RotateAbout(x, y, 90, 1000, 800);
    EXPECT_NEAR(xy[0], x, 0.01);
    EXPECT_NEAR(xy[1], y, 0.01);
}

// The crew's figures of the course sheet (model/SheetTables) count what the
// shapes draw: a disc per weave pole, a board per long jump board, and the
// tunnel as long as its readout, for every size.
TEST(ShapeTables, SheetCountsAgreeWithTheDrawnShapes)
{
    for (int size = -75; size <= 75; ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(WeavePoleCount(size), CountRows(KindWeavingPoles, size, ShapeDisc));
        EXPECT_EQ(LongJumpBoardCount(size), CountRows(KindLongJump, size, ShapeBoard));
        for (const bool feet : {false, true})
            EXPECT_DOUBLE_EQ(TunnelLength(size, feet), TunnelLengthValue(size, feet));
    }
}
