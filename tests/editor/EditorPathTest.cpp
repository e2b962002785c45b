// Drawing path segments from anchor to anchor, bend points, and the path
// length readout, through the view in Path Design.
#include "EditorViewFixture.h"

#include "render/Surface.h"

namespace {

int ModeOfAnchorType(int type)
{
    switch (type) {
    case ShapeAnchor: return HitAnchor;
    case ShapeEntryAnchor: return HitEntryAnchor;
    case ShapeExitAnchor: return HitExitAnchor;
    case ShapeTunnelStartAnchor: return HitTunnelStartAnchor;
    case ShapeTunnelEndAnchor: return HitTunnelEndAnchor;
    default: return HitNone;
    }
}

}  // namespace

class EditorPathTest : public EditorViewTest {
protected:
    // 2000 x 1400 on 1000 x 700 pixels: one pixel is two course units.
    void SetUp() override { OpenView(2000, 1400); }

    void EnterPathDesign()
    {
        PressButton(407);
        ASSERT_EQ(app->m_nDesignLayer, PathDesign);
    }

    // Where the hit test finds that anchor of the element, (-1, -1) if not.
    QPoint AnchorPoint(int item, int type, int nth = 0)
    {
        const QPointF middle = AnchorMiddle(item, type, nth);
        return FindHit(middle.x(), middle.y(), ModeOfAnchorType(type), 10);
    }
    // Clicks an anchor; false when it cannot be hit at the moment.
    bool ClickAnchor(int item, int type, int nth = 0)
    {
        const QPoint p = AnchorPoint(item, type, nth);
        if (p == QPoint(-1, -1))
            return false;
        Click(p);
        return true;
    }
    PathSegment& Segment(int index, int slot = 0) { return app->m_paths[slot].segments[index]; }

    // Two jumps and a segment between their upper anchors with the given
    // bend points spread evenly on the straight line between its ends.
    void MakeStraightSegment(int bends)
    {
        a = AddItem(KindJump, 400, 700);
        b = AddItem(KindJump, 1600, 700);
        EnterPathDesign();
        ASSERT_TRUE(ClickAnchor(a, ShapeAnchor, 0));
        ASSERT_TRUE(ClickAnchor(b, ShapeAnchor, 0));
        ASSERT_EQ(app->m_paths[0].segmentCount, 1);
        PathSegment& g = Segment(0);
        g.bendCount = bends;
        for (int i = 0; i < bends; ++i)
            g.bends[i] = PointOnSegment((i + 1.0f) / (bends + 1.0f));
        Click(At(1000, 1200));  // empty ground: nothing selected
        ASSERT_EQ(g.selected, 0);
        Repaint();
    }
    BendPoint PointOnSegment(float t)
    {
        const PathSegment& g = Segment(0);
        return BendPoint{g.fromX + t * (g.toX - g.fromX), g.fromY + t * (g.toY - g.fromY)};
    }
    QPoint ClientOnSegment(float t)
    {
        const BendPoint p = PointOnSegment(t);
        return At(p.x, p.y);
    }

    int a = -1;
    int b = -1;
};

TEST_F(EditorPathTest, LongJumpStartsOnlyOnItsExitSideAndIsEnteredOnlyOnItsEntrySide)
{
    const int jump = AddItem(KindLongJump, 1000, 700);
    EnterPathDesign();

    // Nothing open: the exit side is found, the entry side is not.
    const QPoint exit = AnchorPoint(jump, ShapeExitAnchor);
    ASSERT_NE(exit, QPoint(-1, -1));
    EXPECT_EQ(AnchorPoint(jump, ShapeEntryAnchor), QPoint(-1, -1));
    const QPointF entryMiddle = AnchorMiddle(jump, ShapeEntryAnchor);
    Click(At(entryMiddle.x(), entryMiddle.y()));
    EXPECT_EQ(picture().segInProgress, 0);

    Click(exit);
    ASSERT_EQ(picture().segInProgress, 1);
    EXPECT_EQ(Segment(0).fromItem, jump);
    EXPECT_EQ(Segment(0).toItem, -1);

    // Open: the entry side is found, the exit side no longer.
    EXPECT_EQ(AnchorPoint(jump, ShapeExitAnchor), QPoint(-1, -1));
    Click(exit);
    EXPECT_EQ(picture().segInProgress, 1);
    EXPECT_EQ(app->m_paths[0].segmentCount, 0);

    // A segment may end on the element where it started.
    ASSERT_TRUE(ClickAnchor(jump, ShapeEntryAnchor));
    EXPECT_EQ(picture().segInProgress, 0);
    ASSERT_EQ(app->m_paths[0].segmentCount, 1);
    EXPECT_EQ(Segment(0).fromItem, jump);
    EXPECT_EQ(Segment(0).toItem, jump);
    EXPECT_EQ(Segment(0).slot, 0);
    EXPECT_EQ(Segment(1).fromItem, -1);
}

TEST_F(EditorPathTest, TunnelIsEnteredAndLeftAtEitherEnd)
{
    const int tunnel = AddItem(KindTunnel, 1000, 700);
    EnterPathDesign();

    for (int type : {ShapeTunnelStartAnchor, ShapeTunnelEndAnchor})
        EXPECT_NE(AnchorPoint(tunnel, type), QPoint(-1, -1)) << type;
    ASSERT_TRUE(ClickAnchor(tunnel, ShapeTunnelEndAnchor));
    ASSERT_EQ(picture().segInProgress, 1);
    for (int type : {ShapeTunnelStartAnchor, ShapeTunnelEndAnchor})
        EXPECT_NE(AnchorPoint(tunnel, type), QPoint(-1, -1)) << type;
    ASSERT_TRUE(ClickAnchor(tunnel, ShapeTunnelStartAnchor));
    ASSERT_TRUE(ClickAnchor(tunnel, ShapeTunnelStartAnchor));
    ASSERT_TRUE(ClickAnchor(tunnel, ShapeTunnelEndAnchor));

    ASSERT_EQ(app->m_paths[0].segmentCount, 2);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(Segment(s).fromItem, tunnel);
        EXPECT_EQ(Segment(s).toItem, tunnel);
    }
    EXPECT_NE(Segment(0).fromAnchor, Segment(0).toAnchor);
    EXPECT_EQ(Segment(0).fromAnchor, Segment(1).toAnchor);
    EXPECT_EQ(Segment(0).toAnchor, Segment(1).fromAnchor);
}

TEST_F(EditorPathTest, ClickInTheSecondSpanOfASelectedSegmentInsertsBendPointOne)
{
    MakeStraightSegment(2);
    PathSegment& g = Segment(0);
    const BendPoint first = g.bends[0];
    const BendPoint second = g.bends[1];

    Click(ClientOnSegment(1.0f / 6));
    ASSERT_EQ(g.selected, 1);
    ASSERT_EQ(g.bendCount, 2);
    EXPECT_TRUE(ButtonEnabled(33));

    const QPoint middle = ClientOnSegment(0.5f);
    Click(middle);
    ASSERT_EQ(g.bendCount, 3);
    EXPECT_FLOAT_EQ(g.bends[0].x, first.x);
    EXPECT_FLOAT_EQ(g.bends[0].y, first.y);
    EXPECT_NEAR(g.bends[1].x, Course(middle).x() + 1, 0.01);
    EXPECT_NEAR(g.bends[1].y, Course(middle).y() + 1, 0.01);
    EXPECT_FLOAT_EQ(g.bends[2].x, second.x);
    EXPECT_FLOAT_EQ(g.bends[2].y, second.y);
}

TEST_F(EditorPathTest, NewBendPointIsDraggedInTheSamePress)
{
    MakeStraightSegment(0);
    PathSegment& g = Segment(0);
    Click(ClientOnSegment(0.25f));
    ASSERT_EQ(g.selected, 1);
    const QPoint from = ClientOnSegment(0.5f);
    const QPoint to = from + QPoint(20, 60);
    Drag(from, to);
    ASSERT_EQ(g.bendCount, 1);
    EXPECT_NEAR(g.bends[0].x, Course(to).x() + 1, 0.01);
    EXPECT_NEAR(g.bends[0].y, Course(to).y() + 1, 0.01);
}

TEST_F(EditorPathTest, SegmentWithTwentyBendPointsIgnoresFurtherClicks)
{
    MakeStraightSegment(kMaxBends);
    PathSegment& g = Segment(0);
    // Half way between bend points 5 and 6, well away from both.
    const float t = (6.5f) / (kMaxBends + 1.0f);
    Click(ClientOnSegment(t));
    ASSERT_EQ(g.selected, 1);
    Repaint();
    PathSegment before = g;
    Move(ClientOnSegment(t));
    ASSERT_EQ(picture().hitMode, HitSegment);
    Click(ClientOnSegment(t));
    EXPECT_EQ(g.bendCount, kMaxBends);
    for (int i = 0; i < kMaxBends; ++i) {
        EXPECT_FLOAT_EQ(g.bends[i].x, before.bends[i].x);
        EXPECT_FLOAT_EQ(g.bends[i].y, before.bends[i].y);
    }
}

TEST_F(EditorPathTest, BendPointReleasedAtAPointerIsStoredOneUnitRightAndBelow)
{
    MakeStraightSegment(1);
    PathSegment& g = Segment(0);
    Click(ClientOnSegment(0.2f));
    ASSERT_EQ(g.selected, 1);
    const QPoint bend = FindHit(g.bends[0].x, g.bends[0].y, HitBendPoint);
    ASSERT_NE(bend, QPoint(-1, -1));
    Move(bend);
    ASSERT_EQ(picture().hitMode, HitBendPoint);
    const QPoint target = At(500, 300);
    ASSERT_FLOAT_EQ(Course(target).x(), 500);
    ASSERT_FLOAT_EQ(Course(target).y(), 300);
    Drag(bend, target);

    EXPECT_EQ(g.bendCount, 1);
    EXPECT_FLOAT_EQ(g.bends[0].x, 501);
    EXPECT_FLOAT_EQ(g.bends[0].y, 301);
    EXPECT_EQ(g.selected, 1);
}

TEST_F(EditorPathTest, RightClickRemovesOnlyTheOpenSegment)
{
    MakeStraightSegment(0);
    ASSERT_TRUE(ClickAnchor(b, ShapeAnchor, 1));
    ASSERT_EQ(picture().segInProgress, 1);
    EXPECT_EQ(Segment(1).fromItem, b);

    RightClick(At(1000, 1200));
    EXPECT_EQ(picture().segInProgress, 0);
    EXPECT_EQ(app->m_paths[0].segmentCount, 1);
    EXPECT_EQ(Segment(0).fromItem, a);
    EXPECT_EQ(Segment(0).toItem, b);
    EXPECT_EQ(Segment(1).fromItem, -1);
    EXPECT_EQ(Segment(1).toItem, -1);
}

TEST_F(EditorPathTest, OpenSegmentIsAbandonedWhenThePathButtonChanges)
{
    a = AddItem(KindJump, 400, 700);
    b = AddItem(KindJump, 1600, 700);
    EnterPathDesign();
    ASSERT_TRUE(ClickAnchor(a, ShapeAnchor));
    ASSERT_EQ(picture().segInProgress, 1);

    PressButton(420);  // "White Solid"
    ASSERT_EQ(app->m_nPathSlot, 1);
    EXPECT_EQ(picture().segInProgress, 0);
    EXPECT_EQ(Segment(0, 0).fromItem, -1);

    // The next anchor click starts a segment in the new path; nothing is
    // completed without a start.
    ASSERT_TRUE(ClickAnchor(b, ShapeAnchor));
    EXPECT_EQ(app->m_paths[0].segmentCount, 0);
    EXPECT_EQ(app->m_paths[1].segmentCount, 0);
    EXPECT_EQ(picture().segInProgress, 1);
    EXPECT_EQ(Segment(0, 1).fromItem, b);
}

TEST_F(EditorPathTest, OpenSegmentIsAbandonedWhenThePathsAreEmptiedOrReplaced)
{
    for (int command : {32, 31}) {  // "Delete Path", "New Design"
        OpenView(2000, 1400);
        a = AddItem(KindJump, 400, 700);
        b = AddItem(KindJump, 1600, 700);
        EnterPathDesign();
        ASSERT_TRUE(ClickAnchor(a, ShapeAnchor));
        ASSERT_EQ(picture().segInProgress, 1);
        PressButton(command);
        EXPECT_EQ(picture().segInProgress, 0) << command;
        EXPECT_EQ(Segment(0).fromItem, -1) << command;
        EXPECT_EQ(app->m_paths[0].segmentCount, 0) << command;
    }
}

TEST_F(EditorPathTest, A51stSegmentIsNotStarted)
{
    MakeStraightSegment(0);
    CoursePath& path = app->m_paths[0];
    for (int s = 1; s < kMaxSegments; ++s)
        path.segments[s] = path.segments[0];
    path.segmentCount = kMaxSegments;
    Repaint();
    ASSERT_TRUE(ClickAnchor(a, ShapeAnchor, 1));
    EXPECT_EQ(picture().segInProgress, 0);
    EXPECT_EQ(path.segmentCount, kMaxSegments);
}

TEST_F(EditorPathTest, DeleteKeyRemovesASelectedSegment)
{
    MakeStraightSegment(0);
    Click(ClientOnSegment(0.5f));
    ASSERT_EQ(Segment(0).selected, 1);
    DeleteKey();
    EXPECT_EQ(app->m_paths[0].segmentCount, 0);
    EXPECT_EQ(app->m_nItems, 2);
}

TEST_F(EditorPathTest, HoverShowsTheCurvedArrowOnAnchorsAndTheHandOnSegments)
{
    MakeStraightSegment(0);
    Move(AnchorPoint(a, ShapeAnchor, 1));
    EXPECT_EQ(view->m_nAppliedCursor, CursorCurvedArrow);
    Move(ClientOnSegment(0.5f));
    EXPECT_EQ(view->m_nAppliedCursor, CursorPointingHand);
    Click(ClientOnSegment(0.5f));
    Move(ClientOnSegment(0.7f));
    EXPECT_EQ(view->m_nAppliedCursor, CursorClosedHand);
    Move(At(1000, 1200));
    EXPECT_EQ(view->m_nAppliedCursor, CursorArrow);
}

namespace {

struct ReadoutCase {
    float length;
    int feet;
    const char* text;
};

void PrintTo(const ReadoutCase& c, std::ostream* os)
{
    *os << c.length << " course units " << (c.feet ? "in feet" : "in meters") << ": \"" << c.text << '"';
}

}  // namespace

class EditorReadoutTest : public EditorPathTest, public ::testing::WithParamInterface<ReadoutCase> {};

// The readout area of the window buffer, compared with the background and
// the expected text drawn over it.
TEST_P(EditorReadoutTest, PathLengthReadsWholeMetersOrFeetTruncated)
{
    const ReadoutCase c = GetParam();
    EnterPathDesign();
    app->m_course.feet = c.feet;
    app->m_paths[0].length = c.length;
    app->m_editor.ShowPathLength();

    const ViewLayout& l = app->m_layout;
    const int x = l.fieldLeft + 660;
    DibSurface* expected = CreateDibSurface(l.clientWidth, l.clientHeight);
    CopySurface(expected, app->m_pBackgroundBuffer);
    DrawSurfaceText(expected, 13, true, 0x00FFFF, x, 22, QString::fromLatin1(c.text));
    DibSurface* other = CreateDibSurface(l.clientWidth, l.clientHeight);
    CopySurface(other, app->m_pBackgroundBuffer);
    DrawSurfaceText(other, 13, true, 0x00FFFF, x, 22, QStringLiteral("Path Length: 99 m"));

    // The readout's room ends where the Undo button starts.
    int undoLeft, top, width, height;
    app->m_editor.ButtonRect(ButtonIndex(CmdUndo), undoLeft, top, width, height);
    ASSERT_GT(undoLeft, x + 150);
    const QRect area(x, 22, undoLeft - x, 15);
    const QImage shown = app->m_pWindowBuffer->image.copy(area);
    EXPECT_EQ(shown, expected->image.copy(area));
    EXPECT_NE(shown, other->image.copy(area));
    DestroyDibSurface(expected);
    DestroyDibSurface(other);
}

INSTANTIATE_TEST_SUITE_P(Lengths, EditorReadoutTest,
                         ::testing::Values(ReadoutCase{1299, 0, "Path Length: 12 m"},
                                           ReadoutCase{1299, 1, "Path Length: 12 f"},
                                           ReadoutCase{0, 0, "Path Length: 0 m"},
                                           ReadoutCase{12340, 0, "Path Length: 123 m"}),
                         [](const ::testing::TestParamInfo<ReadoutCase>& info) {
                             return std::to_string(static_cast<int>(info.param.length)) +
                                    (info.param.feet ? "Feet" : "Meters");
                         });

TEST_F(EditorPathTest, NoReadoutInObstacleDesign)
{
    const ViewLayout& l = app->m_layout;
    const int x = l.fieldLeft + 660;
    const QRect area(x, 22, l.clientWidth - x, 15);
    app->m_paths[0].length = 5000;
    const QImage before = app->m_pWindowBuffer->image.copy(area);
    app->m_editor.ShowPathLength();
    Move(At(1000, 700));
    EXPECT_EQ(app->m_pWindowBuffer->image.copy(area), before);
}

// Deleting something else while a segment is being drawn keeps the segment
// open; deleting its start element gives it up.
class EditorOpenSegmentDeleteTest : public EditorPathTest {
protected:
    // The rubber band shows: the window has the green line a quarter of the
    // way from the segment's start to the pointer (the label sits half way).
    bool RubberBandShown(QPoint pointer)
    {
        Move(pointer);
        const PathSegment& g = Segment(app->m_paths[0].segmentCount);
        const QPoint start = At(g.fromX, g.fromY);
        const QPoint quarter = start + (pointer - start) / 4;
        for (int dy = -1; dy <= 1; ++dy)
            if ((app->m_pWindowBuffer->image.pixel(quarter + QPoint(0, dy)) & 0xFFFFFF) == 0x00FF00)
                return true;
        return false;
    }
    // Completes the open segment on b's upper anchor.
    void ExpectCompletedFrom(int from)
    {
        ASSERT_TRUE(ClickAnchor(b, ShapeAnchor, 0));
        EXPECT_EQ(picture().segInProgress, 0);
        ASSERT_EQ(app->m_paths[0].segmentCount, 1);
        EXPECT_EQ(Segment(0).fromItem, from);
        EXPECT_EQ(Segment(0).toItem, b);
    }
};

TEST_F(EditorOpenSegmentDeleteTest, DeletingANumberMarkerKeepsTheOpenSegment)
{
    a = AddItem(KindJump, 400, 700);
    b = AddItem(KindJump, 1600, 700);
    EnterPathDesign();
    PressButton(429);
    Click(At(1000, 1100));
    PressButton(429);
    ASSERT_EQ(app->m_numbers[0][0].placed, 1);
    ASSERT_EQ(app->m_bPlaceNumbers, 0);

    ASSERT_TRUE(ClickAnchor(a, ShapeAnchor, 0));
    ASSERT_EQ(picture().segInProgress, 1);
    Click(At(1008, 1108));  // inside the marker
    ASSERT_EQ(app->m_numbers[0][0].selected, 1);
    DeleteKey();
    Repaint();

    EXPECT_EQ(app->m_numbers[0][0].placed, 0);
    EXPECT_EQ(picture().segInProgress, 1);
    EXPECT_EQ(Segment(0).fromItem, a);
    EXPECT_TRUE(RubberBandShown(At(1000, 650)));
    ExpectCompletedFrom(a);
}

TEST_F(EditorOpenSegmentDeleteTest, DeletingAnotherElementKeepsTheOpenSegmentRenumbered)
{
    const int other = AddItem(KindTable, 1000, 1100);
    a = AddItem(KindJump, 400, 700);
    b = AddItem(KindJump, 1600, 700);
    EnterPathDesign();
    ASSERT_TRUE(ClickAnchor(a, ShapeAnchor, 0));
    ASSERT_EQ(picture().segInProgress, 1);

    PressButton(4);  // Obstacle Design: elements can be selected there
    Click(At(1000, 1100));
    ASSERT_EQ(app->m_items[other].selected, 1);
    PressButton(33);  // "Delete Selected"
    ASSERT_EQ(app->m_nItems, 2);
    a -= 1;
    b -= 1;

    EXPECT_EQ(picture().segInProgress, 1);
    EXPECT_EQ(Segment(0).fromItem, a);
    EXPECT_TRUE(RubberBandShown(At(1000, 650)));
    PressButton(407);
    EXPECT_EQ(picture().segInProgress, 1);
    ExpectCompletedFrom(a);
}

TEST_F(EditorOpenSegmentDeleteTest, DeletingTheStartElementGivesUpTheOpenSegment)
{
    a = AddItem(KindJump, 400, 700);
    b = AddItem(KindJump, 1600, 700);
    EnterPathDesign();
    ASSERT_TRUE(ClickAnchor(a, ShapeAnchor, 0));
    PressButton(4);
    Click(At(400, 700));
    ASSERT_EQ(app->m_items[a].selected, 1);
    DeleteKey();
    Repaint();

    ASSERT_EQ(app->m_nItems, 1);
    EXPECT_EQ(picture().segInProgress, 0);
    EXPECT_EQ(Segment(0).fromItem, -1);
    EXPECT_FALSE(RubberBandShown(At(1000, 650)));
    PressButton(407);
    b = 0;
    // The next anchor click starts a new segment; nothing is completed.
    ASSERT_TRUE(ClickAnchor(b, ShapeAnchor, 0));
    EXPECT_EQ(picture().segInProgress, 1);
    EXPECT_EQ(app->m_paths[0].segmentCount, 0);
}

TEST_F(EditorOpenSegmentDeleteTest, DeletingWithOnlyTheOpenSegmentSelectedGivesItUp)
{
    a = AddItem(KindJump, 400, 700);
    b = AddItem(KindJump, 1600, 700);
    EnterPathDesign();
    ASSERT_TRUE(ClickAnchor(a, ShapeAnchor, 0));
    Move(At(1000, 650));
    ASSERT_TRUE(ButtonEnabled(33));  // the segment being drawn shows as selected
    DeleteKey();
    Repaint();
    EXPECT_EQ(picture().segInProgress, 0);
    EXPECT_EQ(Segment(0).fromItem, -1);
    EXPECT_EQ(app->m_paths[0].segmentCount, 0);
}

// A segment ended on an element is no longer selected: a click on that
// element's anchor right beside the end starts the next segment instead of
// bending the finished one.
TEST_F(EditorPathTest, ClickBesideTheEndOfAFinishedSegmentStartsTheNextOne)
{
    a = AddItem(KindJump, 400, 700);
    const int table = AddItem(KindTable, 1600, 700);
    EnterPathDesign();
    ASSERT_TRUE(ClickAnchor(a, ShapeAnchor, 0));
    ASSERT_TRUE(ClickAnchor(table, ShapeAnchor, 0));  // the side facing the jump
    ASSERT_EQ(app->m_paths[0].segmentCount, 1);
    const PathSegment& finished = Segment(0);
    ASSERT_EQ(finished.toItem, table);
    EXPECT_EQ(finished.selected, 0);
    EXPECT_FALSE(ButtonEnabled(33));

    // Three pixels along the same anchor line from the end.
    const QPoint beside = At(finished.toX, finished.toY) + QPoint(0, 3);
    Click(beside);
    EXPECT_EQ(picture().segInProgress, 1);
    EXPECT_EQ(Segment(1).fromItem, table);
    EXPECT_EQ(finished.bendCount, 0);
    EXPECT_EQ(finished.selected, 0);
}

// Drawing a segment from anchor to anchor and dragging a bend point out of
// it give the same course geometry at 1x, 2x and 4x (Ctrl+= about the
// middle of the field): the clicks find the same anchors, the path has the
// same length, and the bend point lands under the pointer.
TEST_F(EditorPathTest, SegmentsAndBendPointsAreDrawnAlikeAtEveryZoom)
{
    float fittedLength = 0;
    for (const int steps : {0, 2, 4}) {
        SCOPED_TRACE("zoom steps " + std::to_string(steps));
        OpenView(2000, 1400);
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(view.get(), Qt::Key_Equal, Qt::ControlModifier);
            Repaint();
        }
        ASSERT_FLOAT_EQ(app->m_viewZoom.zoom, steps == 0 ? 1.0f : (steps == 2 ? 2.0f : 4.0f));
        // Two jumps 4 m apart about the middle, both in view at 4x.
        a = AddItem(KindJump, 800, 700);
        b = AddItem(KindJump, 1200, 700);
        Repaint();
        EnterPathDesign();
        ASSERT_TRUE(ClickAnchor(a, ShapeAnchor, 0));
        ASSERT_TRUE(ClickAnchor(b, ShapeAnchor, 0));
        ASSERT_EQ(app->m_paths[0].segmentCount, 1);
        PathSegment& g = Segment(0);
        const QPointF from = AnchorMiddle(a, ShapeAnchor, 0), to = AnchorMiddle(b, ShapeAnchor, 0);
        EXPECT_NEAR(g.fromX, from.x(), 30);
        EXPECT_NEAR(g.toX, to.x(), 30);
        Repaint();
        const float length = app->m_paths[0].length;
        EXPECT_GT(length, 0);
        if (steps == 0)
            fittedLength = length;
        else
            EXPECT_FLOAT_EQ(length, fittedLength) << "the same segment measures the same";

        Click(At(1000, 1100));  // empty ground
        Click(ClientOnSegment(0.4f));
        ASSERT_EQ(g.selected, 1);
        const QPoint start = ClientOnSegment(0.5f);
        const QPoint end = start + QPoint(0, 40);
        Drag(start, end);
        ASSERT_EQ(g.bendCount, 1);
        EXPECT_NEAR(g.bends[0].x, Course(end).x() + 1, 0.01);
        EXPECT_NEAR(g.bends[0].y, Course(end).y() + 1, 0.01);
        // 40 pixels are fewer course units the further in the view is zoomed.
        EXPECT_NEAR(g.bends[0].y - (g.fromY + g.toY) / 2, 40 / app->m_fScale, 2 / app->m_fScale + 1);
    }
}
