// The tool panel: its table, layout, hit test, hover names and the press and
// release rules, driven through the view with pointer events.
#include "tests/app/ViewTestSupport.h"

#include "editor/Editor.h"
#include "output/FileDialogs.h"

#include <QImage>

#include <cstring>
#include <vector>

namespace {

struct ExpectedRect {
    int index;  // row of the table, 0-based
    int commandId;
    int left, top, width, height;
    int shownIn;  // -1 both layers, else the DesignLayer
};

// Every rectangle of the standard layout (field origin 150, 55).
const std::vector<ExpectedRect> kStandardLayout = {
    {0, 30, 8, 75, 130, 24, -1},   {1, 430, 8, 105, 130, 24, -1},  {2, 0, 2, 140, 140, 5, -1},
    {3, 31, 8, 151, 130, 24, -1},  {4, 32, 8, 181, 130, 24, -1},   {5, 33, 8, 211, 130, 24, -1},
    {6, 0, 2, 246, 140, 5, -1},    {7, 50, 8, 257, 130, 24, -1},   {8, 0, 2, 292, 140, 5, -1},
    {9, 38, 8, 303, 130, 24, -1},  {10, 39, 8, 333, 130, 24, -1},  {11, 40, 8, 363, 130, 24, -1},
    {12, 0, 2, 398, 140, 5, -1},   {13, 34, 8, 409, 130, 24, -1},  {14, 113, 8, 439, 130, 24, -1},
    {15, 7, 8, 469, 130, 24, -1},  {16, 112, 8, 499, 130, 24, -1}, {17, 0, 2, 534, 140, 5, -1},
    {18, 114, 8, 545, 130, 24, -1},
    {19, 4, 150, 20, 36, 24, -1},  {20, 407, 192, 20, 36, 24, -1},
    {21, 532, 264, 20, 36, 24, ObstacleDesign}, {22, 533, 306, 20, 36, 24, ObstacleDesign},
    {23, 534, 348, 20, 36, 24, ObstacleDesign}, {24, 535, 390, 20, 36, 24, ObstacleDesign},
    {25, 536, 432, 20, 36, 24, ObstacleDesign}, {26, 537, 474, 20, 36, 24, ObstacleDesign},
    {27, 538, 516, 20, 36, 24, ObstacleDesign}, {28, 539, 558, 20, 36, 24, ObstacleDesign},
    {29, 541, 600, 20, 36, 24, ObstacleDesign}, {30, 542, 642, 20, 36, 24, ObstacleDesign},
    {31, 543, 684, 20, 36, 24, ObstacleDesign}, {32, 540, 726, 20, 36, 24, ObstacleDesign},
    {33, 544, 778, 20, 36, 24, ObstacleDesign},
    {34, 429, 264, 20, 36, 24, PathDesign},     {35, 422, 315, 20, 105, 24, PathDesign},
    {36, 420, 435, 20, 105, 24, PathDesign},    {37, 423, 555, 20, 105, 24, PathDesign},
    {38, 421, 675, 20, 105, 24, PathDesign},
    // After Undo and Redo in the table, "Course Check" below "Help".
    {41, CmdCourseCheck, 8, 575, 130, 24, -1},
    // "Course Sheet" below "Course Check".
    {42, CmdCourseSheet, 8, 605, 130, 24, -1},
};

class ToolPanelTest : public ViewTest {
protected:
    void SwitchLayer(int layer)
    {
        app->m_editor.Dispatch(layer == PathDesign ? 407 : 4, ToolEvent);
        app->m_editor.SelectButton(layer == PathDesign ? 407 : 4);
        view->OnDraw();
    }

    // Columns of the label strip above the field that hold the hover colour.
    void YellowExtent(int& first, int& last) const
    {
        first = -1;
        last = -1;
        const QImage& image = app->m_pWindowBuffer->image;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < 20; ++y)
                if (image.pixel(x, y) == qRgb(255, 255, 0)) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
    }
};

// The initial button table, row by row.
struct TableRow {
    int commandId;
    const char* label;
    int placement, style, x, bitmapId, behaviour, group;
};
const TableRow kButtonTable[39] = {
    {30, "Setup", SideColumn, Wide, 8, 436, Push, 1},
    {430, "Green Backgr.", SideColumn, Wide, 8, 420, Toggle, 1},
    {0, "", SideColumn, Separator, 2, 0, NoBehaviour, 0},
    {31, "New Design", SideColumn, Wide, 8, 169, Push, 1},
    {32, "Delete Path", SideColumn, Wide, 8, 424, Push, 1},
    {33, "Delete Selected", SideColumn, Wide, 8, 238, Push, 1},
    {0, "", SideColumn, Separator, 2, 0, NoBehaviour, 0},
    {50, "Edit Text", SideColumn, Wide, 8, 438, Push, 1},
    {0, "", SideColumn, Separator, 2, 0, NoBehaviour, 0},
    {38, "Hide Paths", SideColumn, Wide, 8, 424, Toggle, 1},
    {39, "Hide Numbers", SideColumn, Wide, 8, 437, Toggle, 1},
    {40, "Hide Distances", SideColumn, Wide, 8, 430, Toggle, 1},
    {0, "", SideColumn, Separator, 2, 0, NoBehaviour, 0},
    {34, "Open", SideColumn, Wide, 8, 191, Push, 1},
    {113, "Save", SideColumn, Wide, 8, 268, Push, 1},
    {7, "Eksport", SideColumn, Wide, 8, 268, Push, 1},
    {112, "Print", SideColumn, Wide, 8, 198, Push, 1},
    {0, "", SideColumn, Separator, 2, 0, NoBehaviour, 0},
    {114, "Help", SideColumn, Wide, 8, 145, Push, 1},
    {4, "", TopRow, Icon, 0, 397, Radio, 3},
    {407, "", TopRow, Icon, 1, 424, Radio, 3},
    {532, "", TopRow, Icon, 2, 397, Push, 6},
    {533, "", TopRow, Icon, 3, 404, Push, 6},
    {534, "", TopRow, Icon, 4, 406, Push, 6},
    {535, "", TopRow, Icon, 5, 408, Push, 6},
    {536, "", TopRow, Icon, 6, 407, Push, 6},
    {537, "", TopRow, Icon, 7, 410, Push, 6},
    {538, "", TopRow, Icon, 8, 418, Push, 6},
    {539, "", TopRow, Icon, 9, 399, Push, 6},
    {541, "", TopRow, Icon, 10, 411, Push, 6},
    {542, "", TopRow, Icon, 11, 412, Push, 6},
    {543, "", TopRow, Icon, 12, 413, Push, 6},
    {540, "", TopRow, Icon, 13, 414, Push, 6},
    {544, "", TopRow, Icon, 14, 438, Push, 6},
    {429, "", TopRow, Icon, 2, 448, Toggle, 1},
    {422, "Black Solid", TopRow, Wide, 0, 423, Radio, 9},
    {420, "White Solid", TopRow, Wide, 1, 424, Radio, 9},
    {423, "Black Dash", TopRow, Wide, 2, 441, Radio, 9},
    {421, "White Dash", TopRow, Wide, 3, 442, Radio, 9},
};

TEST_F(ToolPanelTest, TableHoldsTheThirtyNineButtonsInOrderThenUndoRedoAndCourseCheck)
{
    // The table as the view copies it: every row as listed, enabled, shown,
    // released, not hovered, the side column not yet laid out.
    ToolPanel panel;
    FillPanel(panel);
    ASSERT_EQ(panel.count, 43);
    const auto expectRow = [&panel](int i, const TableRow& r, int enabled) {
        const PanelButton& b = panel.buttons[i];
        EXPECT_EQ(b.commandId, r.commandId) << "row " << i;
        EXPECT_STREQ(b.label, r.label) << "row " << i;
        EXPECT_EQ(b.placement, r.placement) << "row " << i;
        EXPECT_EQ(b.style, r.style) << "row " << i;
        EXPECT_EQ(b.x, r.x) << "row " << i;
        EXPECT_EQ(b.bitmapId, r.bitmapId) << "row " << i;
        EXPECT_EQ(b.behaviour, r.behaviour) << "row " << i;
        EXPECT_EQ(b.group, r.group) << "row " << i;
        EXPECT_EQ(b.enabled, enabled) << "row " << i;
        EXPECT_EQ(b.visible, 1) << "row " << i;
        EXPECT_EQ(b.checked, 0) << "row " << i;
        EXPECT_EQ(b.hovered, 0) << "row " << i;
        EXPECT_EQ(b.y, 0) << "row " << i;
    };
    for (int i = 0; i < 39; ++i)
        expectRow(i, kButtonTable[i], 1);
    // Undo and Redo follow the 39, in the top row counted from its right end,
    // greyed until there is something to undo or redo.
    expectRow(39, {CmdUndo, "", TopRow, Icon, -2, kUndoBitmap, Push, 1}, 0);
    expectRow(40, {CmdRedo, "", TopRow, Icon, -1, kRedoBitmap, Push, 1}, 0);
    // "Course Check" comes last: a push button of the side column like the
    // others, laid out below "Help".
    expectRow(41, {CmdCourseCheck, "Course Check", SideColumn, Wide, 8, kCourseCheckBitmap, Push, 1}, 1);
    // "Course Sheet" after it, below it in the side column.
    expectRow(42, {CmdCourseSheet, "Course Sheet", SideColumn, Wide, 8, kCourseSheetBitmap, Push, 1}, 1);

    MakeView();
    ASSERT_EQ(app->m_panel.count, 43);
    for (const ExpectedRect& e : kStandardLayout)
        EXPECT_EQ(app->m_panel.buttons[e.index].commandId, e.commandId) << "row " << e.index;
}

// Every toggle pressed through the panel with pointer events: it flips, is
// drawn pressed or raised, and the switch it stands for follows it.
TEST_F(ToolPanelTest, TogglesPressedThroughThePanelFlipTheirSwitches)
{
    const struct {
        int commandId;
        int32_t CourseModel::*flag;
        bool pathDesign;
    } toggles[] = {
        {430, &CourseModel::m_bGrassBackground, false}, {38, &CourseModel::m_bHidePaths, false},
        {39, &CourseModel::m_bHideNumbers, false},      {40, &CourseModel::m_bHideDistances, false},
        {429, &CourseModel::m_bPlaceNumbers, true},
    };
    MakeView();
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.commandId);
        if (t.pathDesign)
            Click(Centre(407).x(), Centre(407).y());
        ASSERT_EQ(app->m_nDesignLayer, t.pathDesign ? PathDesign : ObstacleDesign);
        const int start = app.get()->*t.flag;
        ASSERT_EQ(Button(t.commandId).checked, start);
        int left, top, width, height;
        app->m_editor.ButtonRect(IndexOf(t.commandId), left, top, width, height);
        const QPoint probe(left + width / 2, top + 1);
        for (int press = 1; press <= 2; ++press) {
            Click(Centre(t.commandId).x(), Centre(t.commandId).y());
            const int expected = press == 1 ? !start : start;
            EXPECT_EQ(Button(t.commandId).checked, expected) << "press " << press;
            EXPECT_EQ(app.get()->*t.flag, expected) << "press " << press;
            view->OnDraw();
            // A pressed face sits 2 pixels lower: its first row shows the background.
            const bool background =
                WindowPixel(probe.x(), probe.y()) == app->m_pBackgroundBuffer->image.pixel(probe.x(), probe.y());
            EXPECT_EQ(background, expected == 1) << "press " << press;
        }
    }
}

TEST_F(ToolPanelTest, StandardLayoutRectanglesInBothLayers)
{
    MakeView();
    for (int layer : {ObstacleDesign, PathDesign}) {
        SwitchLayer(layer);
        for (const ExpectedRect& e : kStandardLayout) {
            int left, top, width, height;
            app->m_editor.ButtonRect(e.index, left, top, width, height);
            EXPECT_EQ(QRect(left, top, width, height), QRect(e.left, e.top, e.width, e.height))
                << "row " << e.index << " layer " << layer;
            const bool shown = e.shownIn < 0 || e.shownIn == layer;
            EXPECT_EQ(app->m_panel.buttons[e.index].visible, shown ? 1 : 0) << "row " << e.index;
            // The middle of a shown button finds it; a hidden one is never found.
            const int hit = app->m_editor.HitTestPanel(e.left + e.width / 2, e.top + e.height / 2);
            if (shown)
                EXPECT_EQ(hit, e.index) << "row " << e.index;
            else
                EXPECT_NE(hit, e.index) << "row " << e.index;
        }
    }
}

TEST_F(ToolPanelTest, BordersBelongToNoButton)
{
    MakeView();
    const int setup = IndexOf(30);
    const struct {
        int x, y, expected;
    } points[] = {
        {8, 80, kNoButton}, {9, 80, setup},     {138, 80, kNoButton}, {137, 80, setup},
        {50, 75, kNoButton}, {50, 76, setup},   {50, 99, kNoButton},  {50, 98, setup},
        {50, 102, kNoButton},  // between "Setup" and "Green Backgr."
    };
    for (const auto& p : points)
        EXPECT_EQ(app->m_editor.HitTestPanel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(ToolPanelTest, SamePointHitsNumberToggleOrJumpByLayer)
{
    MakeView();
    EXPECT_EQ(app->m_panel.buttons[app->m_editor.HitTestPanel(270, 30)].commandId, 532);
    SwitchLayer(PathDesign);
    EXPECT_EQ(app->m_panel.buttons[app->m_editor.HitTestPanel(270, 30)].commandId, 429);
}

TEST_F(ToolPanelTest, HoverNamesArePlacedOverTheirButtons)
{
    MakeView();
    const int tunnelWidth = MeasureSurfaceText(app->m_pWindowBuffer, 12, true, QStringLiteral("Tunnel"));
    Move(Centre(538).x(), Centre(538).y());
    EXPECT_EQ(view->m_nHoverButton, 538);
    int first, last;
    YellowExtent(first, last);
    ASSERT_GE(first, 0) << "no hover name drawn";
    EXPECT_GE(first, 534 - tunnelWidth / 2);
    EXPECT_LE(last, 534 - tunnelWidth / 2 + tunnelWidth);
    EXPECT_NEAR((first + last) / 2.0, 534.0, 3.0);

    Move(Centre(4).x(), Centre(4).y());
    EXPECT_EQ(view->m_nHoverButton, 4);
    YellowExtent(first, last);
    EXPECT_GE(first, 150);
    EXPECT_LE(first, 153);  // "Obstacle Design" starts at the field's left edge

    // A full paint keeps the name of the pointed button.
    view->InvalidateView();
    view->OnDraw();
    YellowExtent(first, last);
    EXPECT_GE(first, 150);
    EXPECT_LE(first, 153);

    // Off the panel the strip is cleared again.
    Move(600, 400);
    EXPECT_EQ(view->m_nHoverButton, 0);
    YellowExtent(first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(app->m_panel.pointed, kNoButton);
}

TEST_F(ToolPanelTest, SideColumnButtonsClearTheStripAndPathLayerShowsOnlyLayerNames)
{
    MakeView();
    Move(Centre(538).x(), Centre(538).y());
    Move(Centre(30).x(), Centre(30).y());
    EXPECT_EQ(view->m_nHoverButton, 30);
    int first, last;
    YellowExtent(first, last);
    EXPECT_EQ(first, -1);

    SwitchLayer(PathDesign);
    Move(Centre(423).x(), Centre(423).y());
    YellowExtent(first, last);
    EXPECT_EQ(first, -1) << "path buttons show no name";
    Move(Centre(429).x(), Centre(429).y());
    YellowExtent(first, last);
    EXPECT_GE(first, 150) << "the number toggle shows its name";
}

TEST_F(ToolPanelTest, OpenHeldAndSlidOntoSaveRunsSave)
{
    MakeView();
    ModalWatcher dialogs;
    Move(Centre(34).x(), Centre(34).y());
    Press(Centre(34).x(), Centre(34).y());
    EXPECT_EQ(Button(34).checked, 1);
    EXPECT_TRUE(dialogs.titles.isEmpty()) << "a push button acts on release";

    Move(Centre(113).x(), Centre(113).y());
    EXPECT_EQ(Button(34).checked, 0) << "\"Open\" lets go when the pointer leaves it";
    Release(Centre(113).x(), Centre(113).y());
    EXPECT_EQ(dialogs.titles, QStringList{SaveDialogTitle()}) << "\"Save\" ran, \"Open\" did not";
    EXPECT_EQ(Button(113).checked, 0);
}

TEST_F(ToolPanelTest, HeldPushButtonLetsGoWhenThePointerLeaves)
{
    MakeView();
    const int index = IndexOf(34);
    int left, top, width, height;
    app->m_editor.ButtonRect(index, left, top, width, height);
    ModalWatcher dialogs;

    Move(left + 50, top + 12);
    Press(left + 50, top + 12);
    ASSERT_EQ(Button(34).checked, 1);
    // Drawn pressed: the face sits 2 pixels lower, so its first rows show the
    // background.
    EXPECT_EQ(WindowPixel(left + 60, top), app->m_pBackgroundBuffer->image.pixel(left + 60, top));

    Move(600, 400);
    EXPECT_EQ(Button(34).checked, 0);
    EXPECT_EQ(Button(34).hovered, 0);
    EXPECT_NE(WindowPixel(left + 60, top + 1), app->m_pBackgroundBuffer->image.pixel(left + 60, top + 1))
        << "drawn released at once";
    Release(600, 400);
    EXPECT_TRUE(dialogs.titles.isEmpty()) << "releasing over the field runs no command";
}

TEST_F(ToolPanelTest, DisabledDeleteSelectedLightsUpButDoesNothing)
{
    MakeView();
    ASSERT_EQ(Button(33).enabled, 0);
    ASSERT_GE(AppendItem(*app, KindJump, 1000, 1000, app->m_textDefaults), 0);
    app->m_items[0].selected = 1;

    int left, top, width, height;
    app->m_editor.ButtonRect(IndexOf(33), left, top, width, height);
    const QRgb plain = WindowPixel(left + 100, top + 12);
    Move(left + 100, top + 12);
    EXPECT_EQ(Button(33).hovered, 1);
    EXPECT_NE(WindowPixel(left + 100, top + 12), plain) << "the hovered face is lighter";
    EXPECT_EQ(app->m_editor.PanelButtonDown(), 0);
    Press(left + 100, top + 12);
    Release(left + 100, top + 12);
    EXPECT_EQ(Button(33).checked, 0);
    EXPECT_EQ(app->m_nItems, 1) << "nothing was deleted";
}

TEST_F(ToolPanelTest, StoredPathSlotIsPressedAfterTheFirstPaint)
{
    app->m_nPathSlot = 2;
    MakeView();
    EXPECT_EQ(app->m_editor.IsButtonChecked(423), 1);
    for (int id : {422, 420, 421})
        EXPECT_EQ(app->m_editor.IsButtonChecked(id), 0) << id;
    EXPECT_EQ(app->m_editor.IsButtonChecked(4), 1);
    EXPECT_EQ(app->m_editor.IsButtonChecked(407), 0);
    EXPECT_EQ(app->m_editor.IsButtonChecked(430), 1) << "grass background on by default";
    EXPECT_EQ(Button(33).enabled, 0);
    EXPECT_EQ(Button(50).enabled, 0);

    SwitchLayer(PathDesign);
    int left, top, width, height;
    app->m_editor.ButtonRect(IndexOf(423), left, top, width, height);
    const QImage& bg = app->m_pBackgroundBuffer->image;
    EXPECT_EQ(WindowPixel(left + 60, top + 1), bg.pixel(left + 60, top + 1)) << "\"Black Dash\" drawn pressed";
    app->m_editor.ButtonRect(IndexOf(422), left, top, width, height);
    EXPECT_NE(WindowPixel(left + 60, top + 1), bg.pixel(left + 60, top + 1)) << "\"Black Solid\" drawn raised";
}

TEST_F(ToolPanelTest, TogglePressedTwiceFlipsAndDispatchesBothTimes)
{
    MakeView();
    Click(Centre(38).x(), Centre(38).y());
    EXPECT_EQ(Button(38).checked, 1);
    EXPECT_EQ(app->m_bHidePaths, 1);
    Click(Centre(38).x(), Centre(38).y());
    EXPECT_EQ(Button(38).checked, 0);
    EXPECT_EQ(app->m_bHidePaths, 0);
}

TEST_F(ToolPanelTest, RadioButtonsOfAGroupExcludeEachOther)
{
    MakeView();
    SwitchLayer(PathDesign);
    Click(Centre(421).x(), Centre(421).y());
    EXPECT_EQ(app->m_nPathSlot, 3);
    EXPECT_EQ(app->m_editor.IsButtonChecked(421), 1);
    EXPECT_EQ(app->m_editor.IsButtonChecked(422), 0);
    // The design-layer radio group is not touched by the path group.
    EXPECT_EQ(app->m_editor.IsButtonChecked(407), 1);

    // Pressing the layer already shown keeps it pressed and runs it again.
    Click(Centre(407).x(), Centre(407).y());
    EXPECT_EQ(app->m_editor.IsButtonChecked(407), 1);
    EXPECT_EQ(app->m_nDesignLayer, PathDesign);
}

TEST_F(ToolPanelTest, OperationsOnUnknownIdentifiersDoNothing)
{
    MakeView();
    std::vector<PanelButton> before(app->m_panel.buttons, app->m_panel.buttons + app->m_panel.count);
    app->m_editor.SelectButton(999);
    app->m_editor.UncheckButton(999);
    app->m_editor.EnableButton(999, false);
    EXPECT_EQ(app->m_editor.IsButtonChecked(999), 0);
    EXPECT_EQ(std::memcmp(before.data(), app->m_panel.buttons, sizeof(PanelButton) * before.size()), 0);
}

TEST_F(ToolPanelTest, HiddenSideButtonsTakeNoRoom)
{
    MakeView();
    app->m_panel.buttons[IndexOf(430)].visible = 0;
    app->m_editor.LayOutPanel();
    // "New Design" moves up by the 30 pixels of the hidden button and the
    // 5 pixels it kept before the separator.
    EXPECT_EQ(Button(31).y, 151 - 35);
    EXPECT_EQ(Button(430).y, 105) << "a hidden button keeps its old place";
}

}  // namespace
