// Number placement: the switch, the preview, placing, dragging and deleting
// markers, through the view.
#include "EditorViewFixture.h"

class EditorNumberTest : public EditorViewTest {
protected:
    void StartPlacing()
    {
        PressButton(407);
        ASSERT_EQ(app->m_nDesignLayer, PathDesign);
        PressButton(429);
        ASSERT_EQ(app->m_bPlaceNumbers, 1);
        ASSERT_TRUE(ButtonChecked(429));
    }
    const NumberMarker& Marker(int index, int slot = 0) const { return app->m_numbers[slot][index]; }
    // A point inside the marker's box.
    QPoint InMarker(int index, int slot = 0) const
    {
        const NumberMarker& m = Marker(index, slot);
        return QPoint(app->m_layout.fieldLeft + static_cast<int>(m.x * app->m_fScale) + 8,
                      app->m_layout.fieldTop + static_cast<int>(m.y * app->m_fScale) + 8);
    }
    void ExpectPlacedAt(int index, QPoint p, int slot = 0)
    {
        const NumberMarker& m = Marker(index, slot);
        EXPECT_EQ(m.placed, 1) << index;
        EXPECT_NEAR(m.x, Course(p).x(), 0.01) << index;
        EXPECT_NEAR(m.y, Course(p).y(), 0.01) << index;
    }
};

TEST_F(EditorNumberTest, PreviewShowsTheFirstFreeNumberUnderThePointer)
{
    StartPlacing();
    const QPoint p = At(1200, 800);
    Move(p);
    EXPECT_EQ(view->m_bNumberPreview, 1);
    EXPECT_EQ(view->m_nAppliedCursor, CursorBlank);
    EXPECT_EQ(Marker(0).placed, 0);
    EXPECT_NEAR(Marker(0).x, Course(p).x(), 0.01);
    EXPECT_NEAR(Marker(0).y, Course(p).y(), 0.01);

    // Leaving the field takes the preview away.
    Move(QPoint(60, 600));
    EXPECT_EQ(view->m_bNumberPreview, 0);
    EXPECT_EQ(Marker(0).placed, 0);
}

TEST_F(EditorNumberTest, DeletedNumberIsFilledAgainBeforeTheNextOne)
{
    StartPlacing();
    const QPoint p1 = At(500, 500), p2 = At(1500, 500), p3 = At(2500, 500);
    Click(p1);
    Click(p2);
    Click(p3);
    ExpectPlacedAt(0, p1);
    ExpectPlacedAt(1, p2);
    ExpectPlacedAt(2, p3);
    EXPECT_EQ(Marker(2).selected, 1);  // the last one placed
    EXPECT_EQ(Marker(1).selected, 0);

    // Number 2: switch placement off, pick it and delete it.
    PressButton(429);
    ASSERT_EQ(app->m_bPlaceNumbers, 0);
    Click(InMarker(1));
    ASSERT_EQ(Marker(1).selected, 1);
    DeleteKey();
    EXPECT_EQ(Marker(1).placed, 0);
    EXPECT_EQ(Marker(0).placed, 1);
    EXPECT_EQ(Marker(2).placed, 1);

    PressButton(429);
    const QPoint p4 = At(1500, 1500), p5 = At(2500, 1500);
    Click(p4);
    Click(p5);
    ExpectPlacedAt(1, p4);
    ExpectPlacedAt(3, p5);
    ExpectPlacedAt(2, p3);
}

TEST_F(EditorNumberTest, PlacedNumberFollowsThePointerUntilTheButtonIsReleased)
{
    StartPlacing();
    const QPoint from = At(1000, 1000);
    const QPoint to = from + QPoint(70, -40);
    Drag(from, to);
    ExpectPlacedAt(0, to);
    EXPECT_EQ(Marker(0).selected, 1);
    EXPECT_EQ(picture().dragging, 0);
    EXPECT_EQ(picture().hitMode, HitNone);
    EXPECT_TRUE(ButtonEnabled(33));
    // Released: further moves leave it.
    Move(At(3000, 2000));
    ExpectPlacedAt(0, to);
}

TEST_F(EditorNumberTest, SwitchingPathsPlacesNumberOneOfTheNewPath)
{
    StartPlacing();
    Click(At(800, 800));
    Click(At(1200, 800));
    PressButton(420);  // "White Solid"
    ASSERT_EQ(app->m_nPathSlot, 1);
    EXPECT_EQ(app->m_bPlaceNumbers, 1);
    const QPoint p = At(2000, 2000);
    Click(p);
    ExpectPlacedAt(0, p, 1);
    EXPECT_EQ(Marker(1, 1).placed, 0);
    EXPECT_EQ(Marker(2, 0).placed, 0);
}

TEST_F(EditorNumberTest, PressOnAMarkerPlacesANewOneWhileANumberIsFree)
{
    StartPlacing();
    const QPoint p = At(1600, 1200);
    Click(p);
    const QPoint on = InMarker(0);
    Click(on);
    ExpectPlacedAt(0, p);
    ExpectPlacedAt(1, on);
}

TEST_F(EditorNumberTest, WithAllFiftyPlacedNothingIsAddedAndMarkersCanBeDragged)
{
    for (int j = 0; j < kMaxNumbers; ++j)
        app->m_numbers[0][j] = NumberMarker{1, 0, 100.0f + 70.0f * j, 2500};
    StartPlacing();
    const QPoint empty = At(2000, 1000);
    Move(empty);
    EXPECT_NE(view->m_nAppliedCursor, CursorBlank);
    Click(empty);
    for (int j = 0; j < kMaxNumbers; ++j)
        EXPECT_FLOAT_EQ(Marker(j).y, 2500) << j;

    const QPoint from = InMarker(20);
    Move(from);
    ASSERT_EQ(picture().hitMode, HitNumber);
    Drag(from, from + QPoint(0, -60));
    EXPECT_NEAR(Marker(20).y, 2500 - 60 / Scale(), 0.05);
    EXPECT_EQ(Marker(20).placed, 1);
}

TEST_F(EditorNumberTest, RightClickEndsNumberPlacement)
{
    StartPlacing();
    Move(At(1000, 1000));
    RightClick(At(1000, 1000));
    EXPECT_EQ(app->m_bPlaceNumbers, 0);
    EXPECT_FALSE(ButtonChecked(429));
    Click(At(1000, 1000));
    EXPECT_EQ(Marker(0).placed, 0);
}

TEST_F(EditorNumberTest, InObstacleDesignMarkersOfEveryPathCanBeDragged)
{
    app->m_numbers[0][0] = NumberMarker{1, 0, 1000, 1000};
    app->m_numbers[2][4] = NumberMarker{1, 0, 2000, 1000};
    app->m_numbers[3][0] = NumberMarker{1, 0, 3000, 1000};
    Repaint();
    ASSERT_EQ(app->m_nDesignLayer, ObstacleDesign);

    struct Case {
        int slot;
        int index;
        QPoint by;
    };
    for (const Case& c : {Case{2, 4, QPoint(40, 20)}, Case{0, 0, QPoint(-30, 50)}, Case{3, 0, QPoint(10, -10)}}) {
        const NumberMarker before = Marker(c.index, c.slot);
        const QPoint from = InMarker(c.index, c.slot);
        Move(from);
        ASSERT_EQ(picture().hitMode, HitNumber) << c.slot;
        Drag(from, from + c.by);
        EXPECT_NEAR(Marker(c.index, c.slot).x, before.x + c.by.x() / Scale(), 0.05) << c.slot;
        EXPECT_NEAR(Marker(c.index, c.slot).y, before.y + c.by.y() / Scale(), 0.05) << c.slot;
        EXPECT_EQ(Marker(c.index, c.slot).selected, 1) << c.slot;
    }
}
