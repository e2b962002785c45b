// Numbers that belong to their obstacles, and snapping with Shift, through
// the view.
#include "EditorViewFixture.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// The middle of a number's box, as the check takes it (1.0 m by 0.8 m).
QPointF NumberMiddle(const NumberMarker& m)
{
    return QPointF(m.x + 50.0, m.y + 40.0);
}

}  // namespace

class EditorFollowTest : public EditorViewTest {
protected:
    // Three jumps in a row joined by path 0; number 1 above a, number 2
    // above b, number 3 placed wrongly beside b (so it stands for none of
    // them by the numbering rule); number 1 of path 1 above b, where path 1
    // has no segments.
    void SetUp() override
    {
        EditorViewTest::SetUp();
        a = AddItem(KindJump, 1000, 1000);
        b = AddItem(KindJump, 2000, 1000);
        c = AddItem(KindJump, 3000, 1000);
        CoursePath& path = app->m_paths[0];
        path.segmentCount = 2;
        for (int s = 0; s < 2; ++s) {
            path.segments[s].slot = 0;
            path.segments[s].fromItem = s == 0 ? a : b;
            path.segments[s].toItem = s == 0 ? b : c;
        }
        Place(0, 0, 1000, 800);
        Place(0, 1, 2000, 800);
        Place(0, 2, 2200, 1250);
        Place(1, 0, 1950, 700);
        app->m_editor.ResetUndoHistory();
        Repaint();
        before = Snapshot();
    }
    void Place(int slot, int index, float middleX, float middleY)
    {
        NumberMarker& m = app->m_numbers[slot][index];
        m.placed = 1;
        m.x = middleX - 50;
        m.y = middleY - 40;
    }
    struct Marks {
        QPointF at[4];
    };
    Marks Snapshot() const
    {
        Marks m;
        const NumberMarker* refs[4] = {&app->m_numbers[0][0], &app->m_numbers[0][1], &app->m_numbers[0][2],
                                       &app->m_numbers[1][0]};
        for (int i = 0; i < 4; ++i)
            m.at[i] = QPointF(refs[i]->x, refs[i]->y);
        return m;
    }
    // Only number 2 of path 0 moved, by (dx, dy).
    void ExpectOnlyNumberTwoMoved(double dx, double dy)
    {
        const Marks now = Snapshot();
        EXPECT_NEAR(now.at[1].x() - before.at[1].x(), dx, 0.01);
        EXPECT_NEAR(now.at[1].y() - before.at[1].y(), dy, 0.01);
        for (int i : {0, 2, 3}) {
            EXPECT_FLOAT_EQ(now.at[i].x(), before.at[i].x()) << i;
            EXPECT_FLOAT_EQ(now.at[i].y(), before.at[i].y()) << i;
        }
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(view.get(), Qt::Key(key), mods); }
    // Presses the turn handle of element i, turns it by `delta` degrees of
    // pointer direction (with the given keys held while moving), releases.
    void Turn(int i, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Click(At(app->m_items[i].x, app->m_items[i].y));
        const QPointF dot = ShapePoint(i, ShapeTurnHandle);
        const QPoint handle = FindHit(dot.x(), dot.y(), HitTurn);
        ASSERT_NE(handle, QPoint(-1, -1));
        Move(handle);
        Press(handle);
        const int from = PointerAngleAt(i, handle);
        const QPoint to = PointAtAngle(i, ((from + delta) % 360 + 360) % 360);
        ASSERT_NE(to, QPoint(-1, -1));
        Move(to, mods);
        Release(to, mods);
    }

    int a = -1, b = -1, c = -1;
    Marks before;
};

TEST_F(EditorFollowTest, NumberFollowsItsObstacleThroughMoveAndUndo)
{
    const QPoint from = At(2000, 1000);
    const QPoint to = from + QPoint(40, 24);
    Drag(from, to);
    const double dx = app->m_items[b].x - 2000, dy = app->m_items[b].y - 1000;
    ASSERT_GT(std::abs(dx), 100);
    ExpectOnlyNumberTwoMoved(dx, dy);

    // One undo step takes back the obstacle and its number together.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(app->m_items[b].x, 2000);
    ExpectOnlyNumberTwoMoved(0, 0);
    Key(Qt::Key_Y, Qt::ControlModifier);
    ExpectOnlyNumberTwoMoved(dx, dy);
}

TEST_F(EditorFollowTest, NumberFollowsArrowKeys)
{
    Click(At(2000, 1000));
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down);
    EXPECT_FLOAT_EQ(app->m_items[b].x, 2100);
    ExpectOnlyNumberTwoMoved(100, 10);
}

TEST_F(EditorFollowTest, ShiftTurnSnapsToFifteenDegreesAndTurnsTheNumber)
{
    // 88 degrees of pointer turn with Shift held: exactly 90.
    Turn(b, 88, Qt::ShiftModifier);
    EXPECT_EQ(app->m_items[b].angle, 90);
    // Number 2 stood 200 above the centre; turned a quarter clockwise it
    // stands 200 to the right.
    const QPointF mid = NumberMiddle(app->m_numbers[0][1]);
    EXPECT_NEAR(mid.x(), 2200, 0.05);
    EXPECT_NEAR(mid.y(), 1000, 0.05);
    EXPECT_FLOAT_EQ(app->m_numbers[0][0].x, before.at[0].x());
    EXPECT_FLOAT_EQ(app->m_numbers[1][0].x, before.at[3].x());

    // Without Shift the angle is where the pointer puts it.
    Turn(b, -13);
    EXPECT_EQ(app->m_items[b].angle, 77);

    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app->m_items[b].angle, 0);
    ExpectOnlyNumberTwoMoved(0, 0);
}

TEST_F(EditorFollowTest, DeletingAnObstacleRemovesItsNumbersOnly)
{
    Click(At(2000, 1000));
    DeleteKey();
    EXPECT_EQ(app->m_nItems, 2);
    EXPECT_EQ(app->m_numbers[0][1].placed, 0);
    EXPECT_EQ(app->m_numbers[0][0].placed, 1);
    EXPECT_EQ(app->m_numbers[0][2].placed, 1);
    EXPECT_EQ(app->m_numbers[1][0].placed, 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app->m_nItems, 3);
    EXPECT_EQ(app->m_numbers[0][1].placed, 1);
}

TEST_F(EditorFollowTest, ANumberIsStillDraggedOnItsOwn)
{
    PressButton(407);  // Path Design: numbers are picked there
    const NumberMarker& two = app->m_numbers[0][1];
    const QPoint in = At(two.x + 20, two.y + 20);
    Drag(in, in + QPoint(30, 0));
    EXPECT_FLOAT_EQ(app->m_items[b].x, 2000);
    EXPECT_GT(app->m_numbers[0][1].x, before.at[1].x() + 100);
}

namespace {
struct SnapCase {
    int grid;
    QPoint by;     // pointer travel in pixels
    bool shift;
};
}  // namespace

class EditorSnapTest : public EditorViewTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(EditorSnapTest, ShiftMoveSnapsTheCentreToATenthOfTheGrid)
{
    const SnapCase sc = GetParam();
    app->m_course.grid = sc.grid;
    const int jump = AddItem(KindJump, 1234, 987);
    const int other = AddItem(KindJump, 3000, 2000);
    Click(At(1234, 987));
    Click(At(3000, 2000), Qt::ControlModifier);
    const QPoint from = At(1234, 987);
    Move(from);
    Press(from);
    for (int i = 1; i <= 3; ++i)
        Move(from + sc.by * i / 3, sc.shift ? Qt::ShiftModifier : Qt::NoModifier);
    Release(from + sc.by);
    const CourseItem& e = app->m_items[jump];
    const float step = sc.grid / 10.0f;
    const float dx = e.x - 1234, dy = e.y - 987;
    if (sc.shift && sc.grid > 0) {
        EXPECT_FLOAT_EQ(std::fmod(e.x, step), 0.0f);
        EXPECT_FLOAT_EQ(std::fmod(e.y, step), 0.0f);
        EXPECT_NEAR(e.x, 1234 + sc.by.x() / Scale(), step / 2 + 0.01);
    } else {
        EXPECT_NEAR(dx, sc.by.x() / Scale(), 0.01);
        EXPECT_NEAR(dy, sc.by.y() / Scale(), 0.01);
    }
    // The other selected element moved by the same amount.
    EXPECT_NEAR(app->m_items[other].x - 3000, dx, 0.01);
    EXPECT_NEAR(app->m_items[other].y - 2000, dy, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Grids, EditorSnapTest,
                         ::testing::Values(SnapCase{500, QPoint(37, 23), true}, SnapCase{300, QPoint(-41, 17), true},
                                           SnapCase{500, QPoint(37, 23), false}, SnapCase{0, QPoint(37, 23), true}),
                         [](const ::testing::TestParamInfo<SnapCase>& info) {
                             return "Grid" + std::to_string(info.param.grid) + (info.param.shift ? "Shift" : "Free") +
                                    std::to_string(info.index);
                         });

// At 4x, zoomed about the middle jump with Ctrl and the wheel: its turn
// handle turns it (Shift: exactly 90 degrees) with its number, and a number
// dragged on its own moves by the pointer's way at the zoomed scale.
TEST_F(EditorFollowTest, TurnsAndNumberDragsWorkOnAZoomedField)
{
    const QPoint centre = At(2000, 1000);
    QWheelEvent wheel(QPointF(centre), QPointF(view->mapToGlobal(centre)), QPoint(), QPoint(0, 8 * 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &wheel);
    Repaint();
    ASSERT_NEAR(app->m_viewZoom.zoom, 4.0f, 0.01f);
    // The jump stays under the pointer (the pan is in whole pixels).
    ASSERT_LE((At(2000, 1000) - centre).manhattanLength(), 2);

    Turn(b, 88, Qt::ShiftModifier);
    EXPECT_EQ(app->m_items[b].angle, 90);
    const QPointF mid = NumberMiddle(app->m_numbers[0][1]);
    EXPECT_NEAR(mid.x(), 2200, 0.05);
    EXPECT_NEAR(mid.y(), 1000, 0.05);

    PressButton(407);  // Path Design: numbers are picked there
    const NumberMarker& two = app->m_numbers[0][1];
    const float x = two.x;
    // A marker keeps its size on screen: a few pixels inside its corner.
    const QPoint in = At(two.x, two.y) + QPoint(5, 5);
    Drag(in, in + QPoint(60, 0));
    EXPECT_NEAR(app->m_numbers[0][1].x - x, 60 / app->m_fScale, 1.5f / app->m_fScale);
    EXPECT_EQ(app->m_items[b].angle, 90);
}
