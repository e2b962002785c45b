// Undo and redo through the real view: every kind of change made with
// pointer, key or dialog events is one step that Ctrl+Z takes back to the
// exact bytes of before and Ctrl+Y brings back; what records no step;
// Escape; the arrow keys; the double-click on a text item; the buttons.
#include "EditorViewFixture.h"

#include "editor/Editor.h"
#include "model/DesignFile.h"
#include "settings/DlgSetup.h"
#include "settings/DlgText.h"
#include "tests/output/DialogDriver.h"

#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

}  // namespace

class UndoTest : public EditorViewTest {
public:
    // The table's steps reach the fixture's drivers through a reference.
    using EditorViewTest::AddItem;
    using EditorViewTest::AnchorMiddle;
    using EditorViewTest::app;
    using EditorViewTest::At;
    using EditorViewTest::Click;
    using EditorViewTest::DeleteKey;
    using EditorViewTest::Drag;
    using EditorViewTest::FindHit;
    using EditorViewTest::Move;
    using EditorViewTest::PointAtAngle;
    using EditorViewTest::PointerAngleAt;
    using EditorViewTest::Press;
    using EditorViewTest::PressButton;
    using EditorViewTest::Release;
    using EditorViewTest::ShapePoint;

    // 2000 x 1400 on 1000 x 700 pixels: one pixel is two course units.
    void SetUp() override { OpenView(2000, 1400); }

    // What WriteDesign would write now.
    Bytes Written() const
    {
        Bytes bytes;
        EXPECT_TRUE(DesignToBytes(*app, bytes));
        return bytes;
    }
    // The same with the selection cleared: what an undo gives back.
    Bytes Unselected() const
    {
        Bytes bytes;
        EXPECT_TRUE(DesignToBytes(*app, bytes, true));
        return bytes;
    }
    size_t UndoSteps() const { return app->m_undo.UndoCount(); }
    size_t RedoSteps() const { return app->m_undo.RedoCount(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(view.get(), key, mods);
        QApplication::processEvents();
    }
    void CtrlZ() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void CtrlY() { Key(Qt::Key_Y, Qt::ControlModifier); }
    void CtrlShiftZ() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void SendKey(QEvent::Type type, Qt::Key key, bool autoRepeat, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent event(type, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(view.get(), &event);
    }
    void DoubleClick(QPoint p)
    {
        Move(p);
        Press(p);
        Release(p);
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
        Release(p);
    }

    // An element button, a move into the field and a click at the place.
    int PlaceByPanel(int kind, float x, float y)
    {
        PressButton(kind);
        Move(At(x - 100, y));
        Click(At(x, y));
        return app->m_nItems - 1;
    }

    // Answers the next modal dialog of type T.
    template <typename T>
    void Answer(std::function<void(T*)> act)
    {
        WhenModalShows<T>(act);
    }
    void AnswerText(const QString& text, bool ok = true)
    {
        Answer<CDlgText>([text, ok](CDlgText* dialog) {
            if (auto* box = dialog->findChild<QPlainTextEdit*>())
                box->setPlainText(text);
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
    }
    void AnswerSetupName(const char* name, bool ok = true)
    {
        Answer<CDlgSetup>([name, ok](CDlgSetup* dialog) {
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit"));
            if (box)
                box->setText(QString::fromUtf8(name));
            auto* button = dialog->findChild<QPushButton*>(QLatin1String(ok ? "okButton" : "cancelButton"));
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                dialog->reject();
        });
    }

    void EnterPathDesign() { PressButton(407); }
    void EnterObstacleDesign() { PressButton(4); }

    // Where the hit test finds an anchor line of the element.
    QPoint AnchorPoint(int item, int type, int nth = 0)
    {
        const QPointF middle = AnchorMiddle(item, type, nth);
        return FindHit(middle.x(), middle.y(), type - ShapeAnchor + HitAnchor, 10);
    }
    // Two jumps joined by a segment of the black solid path, in Path Design;
    // with `bends` bend points spread on the straight line.
    void TwoJumpsAndASegment(int bends = 0)
    {
        const int a = AddItem(KindJump, 500, 700);
        const int b = AddItem(KindJump, 1500, 700);
        EnterPathDesign();
        Click(AnchorPoint(a, ShapeAnchor));
        Click(AnchorPoint(b, ShapeAnchor));
        ASSERT_EQ(app->m_paths[0].segmentCount, 1);
        PathSegment& g = app->m_paths[0].segments[0];
        g.bendCount = bends;
        for (int i = 0; i < bends; ++i)
            g.bends[i] = OnSegment((i + 1.0f) / (bends + 1.0f));
        Click(At(1000, 1200));  // nothing selected
        Repaint();
    }
    BendPoint OnSegment(float t) const
    {
        const PathSegment& g = app->m_paths[0].segments[0];
        return BendPoint{g.fromX + t * (g.toX - g.fromX), g.fromY + t * (g.toY - g.fromY)};
    }
    QPoint ClientOnSegment(float t) const
    {
        const BendPoint p = OnSegment(t);
        return At(p.x, p.y);
    }
    // A placed marker of the black solid path, put straight into the model.
    void PlacedNumber(int index, float x, float y)
    {
        NumberMarker& n = app->m_numbers[0][index];
        n.placed = 1;
        n.x = x;
        n.y = y;
        Repaint();
    }
    QPoint InsideNumber(float x, float y) const { return At(x, y) + QPoint(6, 6); }
    // A text item with a text, put straight into the model.
    int TextItem(float x, float y, const char* text)
    {
        const int i = AddItem(KindText, x, y);
        std::strncpy(app->m_items[i].text, text, kTextBytes - 1);
        Repaint();
        return i;
    }
    QPoint InsideText(float x, float y) const { return At(x, y) + QPoint(6, 6); }
    // A selected element: clicked.
    int Selected(int kind, float x, float y)
    {
        const int i = AddItem(kind, x, y);
        Click(At(x, y));
        EXPECT_EQ(app->m_items[i].selected, 1);
        return i;
    }

    // Press on a handle found by the hit test near a course point, moves with
    // the button held, no release.
    QPoint PressHandle(QPointF near, int mode)
    {
        const QPoint handle = FindHit(near.x(), near.y(), mode);
        EXPECT_NE(handle, QPoint(-1, -1)) << "mode " << mode;
        Move(handle);
        Press(handle);
        return handle;
    }
    // Each returns where the pointer ends.
    QPoint TurnBy(int item, int mode, QPointF near, int degrees, bool release = true)
    {
        const QPoint handle = PressHandle(near, mode);
        const int from = PointerAngleAt(item, handle);
        const QPoint to = PointAtAngle(item, ((from + degrees) % 360 + 360) % 360, 150);
        EXPECT_NE(to, QPoint(-1, -1));
        Move(handle + (to - handle) / 2);
        Move(to);
        if (release)
            Release(to);
        return to;
    }
    QPoint SizeBy(int item, int pixels, bool release = true)
    {
        const QPoint handle = PressHandle(ShapePoint(item, ShapeSizeHandle), HitSize);
        const QPoint to = handle + QPoint(pixels, 0);
        Move(handle + QPoint(pixels / 2, 0));
        Move(to);
        if (release)
            Release(to);
        return to;
    }
    QPoint DragHeld(QPoint from, QPoint to)
    {
        Move(from);
        Press(from);
        Move(from + (to - from) / 2);
        Move(to);
        return to;
    }

    // The field as the window buffer holds it after an undo or redo (which
    // draws again only what changed, or asks for a full paint), against the
    // whole picture drawn anew.
    void ExpectFieldIsWholePicture(const char* step)
    {
        if (view->m_bFullPaint)
            Repaint();
        const ViewLayout& l = app->m_layout;
        const QRect inner(4, 4, l.fieldWidth - 8, l.fieldHeight - 8);
        const QImage shown = app->m_pWindowBuffer->image.copy(inner.translated(l.fieldLeft, l.fieldTop));
        ForgetPictureLayers(app->m_cache);  // nothing kept from earlier draws
        DrawCoursePicture(app->Picture(), false);
        const QImage whole = app->m_pCourseSurface->image.copy(inner);
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0) << step << ": pixels differ from the whole picture";
    }

    // A further change after the one under test: a jump placed far down.
    void FurtherChange()
    {
        EnterObstacleDesign();
        PlaceByPanel(KindJump, 1800, 1300);
    }

    QTemporaryDir folder;
};

namespace {

struct ChangeCase {
    const char* name;
    std::function<void(UndoTest&)> setUp;   // the fixture (not recorded)
    std::function<void(UndoTest&)> change;  // the change, through events
};

const std::vector<ChangeCase>& ChangeCases()
{
    static const std::vector<ChangeCase> cases = {
        {"placing an element", [](UndoTest&) {},
         [](UndoTest& t) { t.PlaceByPanel(KindTunnel, 1000, 700); }},
        {"moving an element", [](UndoTest& t) { t.AddItem(KindJump, 1000, 700); },
         [](UndoTest& t) { t.Drag(t.At(1000, 700), t.At(1200, 900)); }},
        {"moving a selection of two with the bend point between them",
         [](UndoTest& t) {
             t.TwoJumpsAndASegment(1);
             t.EnterObstacleDesign();
             t.Click(t.At(500, 700));
             t.Click(t.At(1500, 700), Qt::ControlModifier);
         },
         [](UndoTest& t) { t.Drag(t.At(1500, 700), t.At(1500, 1000)); }},
        {"turning an element", [](UndoTest& t) { t.Selected(KindJump, 1000, 700); },
         [](UndoTest& t) { t.TurnBy(0, HitTurn, t.ShapePoint(0, ShapeTurnHandle), 90); }},
        {"bending a tunnel end", [](UndoTest& t) { t.Selected(KindTunnel, 1000, 700); },
         [](UndoTest& t) { t.TurnBy(0, HitBendStart, t.ShapePoint(0, ShapeTunnel, 0), 30); }},
        {"sizing an element", [](UndoTest& t) { t.Selected(KindTunnel, 1000, 700); },
         [](UndoTest& t) { t.SizeBy(0, 20); }},
        {"deleting an element with the Delete key", [](UndoTest& t) { t.Selected(KindJump, 1000, 700); },
         [](UndoTest& t) { t.DeleteKey(); }},
        {"Delete Selected", [](UndoTest& t) { t.Selected(KindWallJump, 1000, 700); },
         [](UndoTest& t) { t.PressButton(33); }},
        {"placing a text item with its dialog", [](UndoTest&) {},
         [](UndoTest& t) {
             t.PressButton(KindText);
             t.Move(t.At(700, 600));
             t.AnswerText(QStringLiteral("Start"));
             t.Click(t.At(800, 600));
         }},
        {"Edit Text", [](UndoTest& t) {
             t.TextItem(800, 600, "Old");
             t.Click(t.InsideText(800, 600));
         },
         [](UndoTest& t) {
             t.AnswerText(QStringLiteral("New words"));
             t.PressButton(50);
         }},
        {"double-click on a text item", [](UndoTest& t) { t.TextItem(800, 600, "Old"); },
         [](UndoTest& t) {
             t.AnswerText(QStringLiteral("Twice"));
             t.DoubleClick(t.InsideText(800, 600));
         }},
        {"completing a segment",
         [](UndoTest& t) {
             t.AddItem(KindJump, 500, 700);
             t.AddItem(KindJump, 1500, 700);
             t.EnterPathDesign();
         },
         [](UndoTest& t) {
             t.Click(t.AnchorPoint(0, ShapeAnchor));
             t.Click(t.AnchorPoint(1, ShapeAnchor));
         }},
        {"inserting and dragging a bend point",
         [](UndoTest& t) {
             t.TwoJumpsAndASegment();
             t.Click(t.ClientOnSegment(0.5f));
         },
         [](UndoTest& t) { t.Drag(t.ClientOnSegment(0.5f), t.ClientOnSegment(0.5f) + QPoint(0, 40)); }},
        {"dragging a bend point",
         [](UndoTest& t) {
             t.TwoJumpsAndASegment(1);
             t.Click(t.ClientOnSegment(0.25f));
         },
         [](UndoTest& t) { t.Drag(t.ClientOnSegment(0.5f), t.ClientOnSegment(0.5f) + QPoint(20, 30)); }},
        {"placing a number",
         [](UndoTest& t) {
             t.EnterPathDesign();
             t.PressButton(429);
             t.Move(t.At(1000, 500));  // the preview: where the free number lies is part of before
         },
         [](UndoTest& t) { t.Click(t.At(1000, 500)); }},
        {"dragging a number",
         [](UndoTest& t) {
             t.EnterPathDesign();
             t.PlacedNumber(0, 1000, 500);
         },
         [](UndoTest& t) { t.Drag(t.InsideNumber(1000, 500), t.InsideNumber(1200, 600)); }},
        {"deleting a number",
         [](UndoTest& t) {
             t.EnterPathDesign();
             t.PlacedNumber(0, 1000, 500);
             t.PlacedNumber(1, 1300, 500);
             t.Click(t.InsideNumber(1000, 500));
         },
         [](UndoTest& t) { t.DeleteKey(); }},
        {"Course Setup's OK", [](UndoTest& t) { t.AddItem(KindJump, 1000, 700); },
         [](UndoTest& t) {
             t.AnswerSetupName("Finals");
             t.PressButton(30);
         }},
        {"a course name beyond cp1252 (version 11 to 12)", [](UndoTest& t) { t.AddItem(KindJump, 1000, 700); },
         [](UndoTest& t) {
             t.AnswerSetupName("\u0158eh\u00e1k Cup");
             t.PressButton(30);
         }},
        {"a Greek text in place of a Western one", [](UndoTest& t) {
             t.TextItem(800, 600, "Caf\u00e9");
             t.Click(t.InsideText(800, 600));
         },
         [](UndoTest& t) {
             t.AnswerText(QStringLiteral("\u0395\u03bb\u03ad\u03bd\u03b7"));
             t.PressButton(50);
         }},
        {"New Design", [](UndoTest& t) { t.AddItem(KindJump, 1000, 700); },
         [](UndoTest& t) { t.PressButton(31); }},
        {"Delete Path", [](UndoTest& t) { t.TwoJumpsAndASegment(2); },
         [](UndoTest& t) { t.PressButton(32); }},
        {"Open",
         [](UndoTest& t) {
             t.AddItem(KindJump, 1000, 700);
             CourseModel other;
             SetCourseDefaults(other.m_course);
             other.m_course.length = 2000;
             other.m_course.width = 1400;
             ResetCourse(other);
             for (int k = 0; k < 3; ++k)
                 AppendItem(other, KindTable, 300.0f + 400 * k, 300, t.app->m_textDefaults);
             const QString path = t.folder.path() + QStringLiteral("/other.vmx");
             ASSERT_EQ(WriteDesign(other, path.toStdString()), 1);
             t.app->m_bank.m_szOpenPath = path;
         },
         [](UndoTest& t) {
             static SeenDialog seen;
             AnswerNextFileDialog(seen, -1, t.folder.path() + QStringLiteral("/other.vmx"));
             t.PressButton(34);
         }},
        {"an arrow key", [](UndoTest& t) { t.Selected(KindJump, 1000, 700); },
         [](UndoTest& t) { t.Key(Qt::Key_Right); }},
        {"Shift and an arrow key on a number", [](UndoTest& t) {
             t.EnterPathDesign();
             t.PlacedNumber(0, 1000, 500);
             t.Click(t.InsideNumber(1000, 500));
         },
         [](UndoTest& t) { t.Key(Qt::Key_Up, Qt::ShiftModifier); }},
    };
    return cases;
}

}  // namespace

// Each change is one step: Ctrl+Z gives the bytes of before (with the
// selection cleared), Ctrl+Y those of after; after a further change two
// Ctrl+Z walk back in order.
TEST_F(UndoTest, EveryKindOfChangeIsOneStepBackAndForth)
{
    for (const ChangeCase& c : ChangeCases()) {
        SCOPED_TRACE(c.name);
        OpenView(2000, 1400);
        c.setUp(*this);
        app->m_editor.ResetUndoHistory();  // the fixture is where undo stops
        const Bytes before = Unselected();

        c.change(*this);
        const Bytes after = Unselected();
        ASSERT_NE(after, before) << "the change changed nothing";
        EXPECT_EQ(UndoSteps(), 1u);
        EXPECT_FALSE(app->m_editor.GestureUnderWay());
        EXPECT_TRUE(ButtonEnabled(CmdUndo));
        EXPECT_FALSE(ButtonEnabled(CmdRedo));

        CtrlZ();
        EXPECT_EQ(Written(), before);
        EXPECT_EQ(picture().segInProgress, 0);
        EXPECT_EQ(app->m_bPlaceNumbers, 0);
        EXPECT_FALSE(ButtonEnabled(CmdUndo));
        EXPECT_TRUE(ButtonEnabled(CmdRedo));
        ExpectFieldIsWholePicture("undo");
        EXPECT_EQ(Written(), before) << "drawing the restored design changes nothing";

        CtrlY();
        EXPECT_EQ(Written(), after);
        ExpectFieldIsWholePicture("redo");
        EXPECT_EQ(Written(), after);

        FurtherChange();
        EXPECT_EQ(UndoSteps(), 2u);
        EXPECT_EQ(RedoSteps(), 0u);
        CtrlZ();
        EXPECT_EQ(Written(), after);
        CtrlZ();
        EXPECT_EQ(Written(), before);
        CtrlShiftZ();
        EXPECT_EQ(Written(), after);
    }
}

// Gestures and dialogs that end where they began make no step, and neither
// does the number preview nor an abandoned segment.
TEST_F(UndoTest, WhatChangesNothingRecordsNothing)
{
    AddItem(KindJump, 1000, 700);
    TextItem(400, 300, "Note");
    app->m_editor.ResetUndoHistory();
    const Bytes before = Unselected();

    Click(At(1000, 700));                             // selecting
    Drag(At(1000, 700), At(1000, 700));               // a press and release in place
    Click(At(1600, 1200));                            // empty ground
    Drag(At(1600, 1200), At(1800, 1300));             // a drag over nothing
    AnswerSetupName("Other", false);
    PressButton(30);                                  // Setup cancelled
    Click(InsideText(400, 300));
    AnswerText(QStringLiteral("Changed"), false);
    PressButton(50);                                  // text dialog cancelled
    PressButton(KindJump);
    Move(At(300, 1000));
    RightClick(At(400, 1000));                        // a new element removed again
    EnterPathDesign();
    Click(AnchorPoint(0, ShapeAnchor));
    ASSERT_EQ(picture().segInProgress, 1);
    Move(At(1500, 300));
    RightClick(At(1500, 300));                        // an abandoned segment
    PressButton(429);
    for (int k = 0; k < 5; ++k)
        Move(At(300 + 200 * k, 1100));                // the number preview
    PressButton(429);
    PressButton(40);                                  // view switches
    PressButton(420);

    EXPECT_TRUE(SameDesignApartFromFreeMarkers(Unselected(), before));
    EXPECT_EQ(UndoSteps(), 0u);
    EXPECT_FALSE(ButtonEnabled(CmdUndo));
    EXPECT_FALSE(ButtonEnabled(CmdRedo));
}

TEST_F(UndoTest, TwoHundredStepsAreKeptAndTheNextDropsTheOldest)
{
    const int jump = Selected(KindJump, 100, 700);
    app->m_editor.ResetUndoHistory();
    for (int k = 0; k < 201; ++k)
        Key(Qt::Key_Right);
    EXPECT_FLOAT_EQ(app->m_items[jump].x, 100 + 2010);
    EXPECT_EQ(UndoSteps(), 200u);
    for (int k = 0; k < 205; ++k)
        CtrlZ();
    EXPECT_FLOAT_EQ(app->m_items[jump].x, 110) << "the first step's before went with the 201st step";
    EXPECT_EQ(RedoSteps(), 200u);
}

TEST_F(UndoTest, AChangeAfterUndoClearsRedoAndTheButtonsFollow)
{
    const int undoIndex = ButtonIndex(CmdUndo);
    int left, top, width, height;
    app->m_editor.ButtonRect(undoIndex, left, top, width, height);
    const QRect face(left, top, width, height);
    const QImage greyed = app->m_pWindowBuffer->image.copy(face);

    PlaceByPanel(KindJump, 600, 700);
    PlaceByPanel(KindJump, 1000, 700);
    EXPECT_TRUE(ButtonEnabled(CmdUndo));
    EXPECT_FALSE(ButtonEnabled(CmdRedo));
    EXPECT_NE(app->m_pWindowBuffer->image.copy(face), greyed) << "the Undo button lights up";

    // The buttons do what the keys do.
    PressButton(CmdUndo);
    EXPECT_EQ(app->m_nItems, 1);
    EXPECT_TRUE(ButtonEnabled(CmdRedo));
    PressButton(CmdUndo);
    EXPECT_EQ(app->m_nItems, 0);
    EXPECT_FALSE(ButtonEnabled(CmdUndo));
    Move(At(1000, 1000));  // off the button: its face without the hover light
    Repaint();
    EXPECT_EQ(app->m_pWindowBuffer->image.copy(face), greyed) << "greyed again with nothing to undo";
    PressButton(CmdRedo);
    EXPECT_EQ(app->m_nItems, 1);
    EXPECT_EQ(RedoSteps(), 1u);

    PlaceByPanel(KindTable, 1400, 700);
    EXPECT_EQ(RedoSteps(), 0u);
    EXPECT_FALSE(ButtonEnabled(CmdRedo));
    CtrlY();
    EXPECT_EQ(app->m_nItems, 2);
    EXPECT_EQ(app->m_items[1].kind, KindTable);
}

TEST_F(UndoTest, UndoLeavesViewSwitchesAndFilesAlone)
{
    PlaceByPanel(KindJump, 600, 700);
    QFile::remove(app->WorkingCopyPath());
    EnterPathDesign();
    PressButton(423);   // Black Dash
    PressButton(38);    // Hide Paths
    PressButton(430);   // grass off
    PressButton(429);   // number placement
    const int grass = app->m_bGrassBackground;
    CtrlZ();
    EXPECT_EQ(app->m_nItems, 0);
    EXPECT_EQ(app->m_nDesignLayer, PathDesign);
    EXPECT_EQ(app->m_nPathSlot, 2);
    EXPECT_EQ(app->m_bHidePaths, 1);
    EXPECT_EQ(app->m_bGrassBackground, grass);
    EXPECT_EQ(app->m_bPlaceNumbers, 0) << "number placement ends";
    EXPECT_FALSE(ButtonChecked(429));
    EXPECT_FALSE(QFile::exists(app->WorkingCopyPath()));
}

TEST_F(UndoTest, EveryStepUndoAndRedoTellsTheListeners)
{
    int told = 0;
    const int id = app->m_editor.listeners.Add([&told] { ++told; });
    PlaceByPanel(KindJump, 600, 700);
    EXPECT_EQ(told, 1);
    Drag(At(600, 700), At(800, 700));
    EXPECT_EQ(told, 2) << "a drag tells once, at its end";
    Click(At(1500, 1200));
    EXPECT_EQ(told, 2);
    CtrlZ();
    CtrlY();
    CtrlY();  // nothing to redo
    EXPECT_EQ(told, 4);
    app->m_editor.listeners.Remove(id);
}

// An explicit step from code outside the editor's events (the Course Check
// window numbering a path): one change, one step.
TEST_F(UndoTest, ChangeMadeByOtherCodeIsOneStep)
{
    const int jump = AddItem(KindJump, 600, 700);
    app->m_editor.ResetUndoHistory();
    const Bytes before = Unselected();
    app->m_numbers[0][0].placed = 1;
    app->m_numbers[0][0].x = 600;
    app->m_numbers[0][1].placed = 1;
    app->m_items[jump].angle = 45;
    EXPECT_TRUE(app->m_editor.RecordUndoStep());
    EXPECT_FALSE(app->m_editor.RecordUndoStep());
    EXPECT_EQ(UndoSteps(), 1u);
    CtrlZ();
    EXPECT_EQ(Written(), before);
}

namespace {

struct EscapeCase {
    const char* name;
    std::function<void(UndoTest&)> setUp;
    std::function<QPoint(UndoTest&)> begin;  // the drag, button still held; where the pointer is
};

}  // namespace

// Escape (or a right click) while a drag is under way puts everything back as
// it was at the press and records no step; the release after it changes
// nothing.
TEST_F(UndoTest, EscapeOrRightClickDuringADragPutsItAllBack)
{
    const std::vector<EscapeCase> cases = {
        {"move", [](UndoTest& t) { t.AddItem(KindJump, 1000, 700); },
         [](UndoTest& t) { return t.DragHeld(t.At(1000, 700), t.At(1300, 900)); }},
        {"turn", [](UndoTest& t) { t.Selected(KindJump, 1000, 700); },
         [](UndoTest& t) { return t.TurnBy(0, HitTurn, t.ShapePoint(0, ShapeTurnHandle), 60, false); }},
        {"bend", [](UndoTest& t) { t.Selected(KindTunnel, 1000, 700); },
         [](UndoTest& t) { return t.TurnBy(0, HitBendEnd, t.ShapePoint(0, ShapeTunnel, 4), -40, false); }},
        {"size", [](UndoTest& t) { t.Selected(KindTunnel, 1000, 700); },
         [](UndoTest& t) { return t.SizeBy(0, 24, false); }},
        {"new bend point",
         [](UndoTest& t) {
             t.TwoJumpsAndASegment();
             t.Click(t.ClientOnSegment(0.5f));
         },
         [](UndoTest& t) { return t.DragHeld(t.ClientOnSegment(0.5f), t.ClientOnSegment(0.5f) + QPoint(0, 50)); }},
        {"bend point",
         [](UndoTest& t) {
             t.TwoJumpsAndASegment(1);
             t.Click(t.ClientOnSegment(0.25f));
         },
         [](UndoTest& t) { return t.DragHeld(t.ClientOnSegment(0.5f), t.ClientOnSegment(0.5f) + QPoint(30, 30)); }},
        {"number",
         [](UndoTest& t) {
             t.EnterPathDesign();
             t.PlacedNumber(0, 1000, 500);
         },
         [](UndoTest& t) { return t.DragHeld(t.InsideNumber(1000, 500), t.InsideNumber(1300, 800)); }},
    };
    for (bool rightClick : {false, true}) {
        for (const EscapeCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rightClick ? " / right click" : " / Escape"));
            OpenView(2000, 1400);
            c.setUp(*this);
            app->m_editor.ResetUndoHistory();
            const Bytes before = Unselected();
            const QPoint here = c.begin(*this);
            ASSERT_EQ(picture().dragging, 1);
            ASSERT_NE(Unselected(), before) << "the drag moved nothing";
            if (rightClick) {
                Press(here, Qt::NoModifier, Qt::RightButton);
                Release(here, Qt::NoModifier, Qt::RightButton);
            } else {
                Key(Qt::Key_Escape);
            }
            EXPECT_EQ(picture().dragging, 0);
            EXPECT_EQ(Written(), before);
            Move(here + QPoint(15, 10));  // the left button is still held
            Release(here + QPoint(15, 10));
            Repaint();
            EXPECT_EQ(Written(), before);
            EXPECT_EQ(UndoSteps(), 0u);
            EXPECT_FALSE(ButtonEnabled(CmdUndo));
        }
    }
}

// Escape in the other situations does what a right click does.
TEST_F(UndoTest, EscapeDropsWhatIsArmedOpenOrOn)
{
    // An armed element, before the pointer reaches the field.
    PressButton(KindJump);
    ASSERT_EQ(view->m_nPendingKind, KindJump);
    Key(Qt::Key_Escape);
    EXPECT_EQ(view->m_nPendingKind, -1);
    Move(At(1000, 700));
    EXPECT_EQ(app->m_nItems, 0);

    // An element following the pointer.
    PressButton(KindJump);
    Move(At(1000, 700));
    ASSERT_EQ(app->m_nItems, 1);
    Key(Qt::Key_Escape);
    EXPECT_EQ(app->m_nItems, 0);
    EXPECT_EQ(picture().newElement, 0);
    Move(At(1100, 700));
    EXPECT_EQ(app->m_nItems, 0);

    // An open segment.
    AddItem(KindJump, 500, 700);
    AddItem(KindJump, 1500, 700);
    EnterPathDesign();
    app->m_editor.ResetUndoHistory();
    Click(AnchorPoint(0, ShapeAnchor));
    ASSERT_EQ(picture().segInProgress, 1);
    Key(Qt::Key_Escape);
    EXPECT_EQ(picture().segInProgress, 0);
    Click(AnchorPoint(1, ShapeAnchor));  // starts a new one; ends none
    EXPECT_EQ(app->m_paths[0].segmentCount, 0);
    Key(Qt::Key_Escape);

    // Number placement.
    PressButton(429);
    ASSERT_EQ(app->m_bPlaceNumbers, 1);
    Key(Qt::Key_Escape);
    EXPECT_EQ(app->m_bPlaceNumbers, 0);
    EXPECT_FALSE(ButtonChecked(429));
    EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(UndoTest, ArrowKeysMoveTheSelectionByTenOrAHundred)
{
    TwoJumpsAndASegment(2);
    const int third = AddItem(KindTable, 1000, 1100);
    EnterObstacleDesign();
    Click(At(500, 700));
    Click(At(1500, 700), Qt::ControlModifier);
    app->m_editor.ResetUndoHistory();
    const BendPoint bend = app->m_paths[0].segments[0].bends[1];

    Key(Qt::Key_Right);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Up);
    EXPECT_FLOAT_EQ(app->m_items[0].x, 500 + 10 - 100);
    EXPECT_FLOAT_EQ(app->m_items[0].y, 700 + 100 - 10);
    EXPECT_FLOAT_EQ(app->m_items[1].x, 1500 - 90);
    EXPECT_FLOAT_EQ(app->m_items[1].y, 700 + 90);
    EXPECT_FLOAT_EQ(app->m_items[third].x, 1000) << "not selected";
    EXPECT_FLOAT_EQ(app->m_paths[0].segments[0].bends[1].x, bend.x - 90) << "bend points go along";
    EXPECT_FLOAT_EQ(app->m_paths[0].segments[0].bends[1].y, bend.y + 90);
    EXPECT_EQ(UndoSteps(), 4u);

    // Nothing selected: the keys move nothing.
    Click(At(1800, 300));
    const Bytes still = Unselected();
    Key(Qt::Key_Left);
    EXPECT_EQ(Unselected(), still);
    EXPECT_EQ(UndoSteps(), 4u);
}

TEST_F(UndoTest, AHeldArrowKeyIsOneStep)
{
    const int jump = Selected(KindJump, 1000, 700);
    app->m_editor.ResetUndoHistory();
    const Bytes before = Unselected();
    SendKey(QEvent::KeyPress, Qt::Key_Down, false);
    for (int k = 0; k < 5; ++k) {
        SendKey(QEvent::KeyRelease, Qt::Key_Down, true);
        SendKey(QEvent::KeyPress, Qt::Key_Down, true);
        EXPECT_EQ(UndoSteps(), 0u) << "still held";
    }
    SendKey(QEvent::KeyRelease, Qt::Key_Down, false);
    EXPECT_FLOAT_EQ(app->m_items[jump].y, 760);
    EXPECT_EQ(UndoSteps(), 1u);
    CtrlZ();
    EXPECT_EQ(Written(), before);
}

namespace {

struct GestureCase {
    const char* name;
    // Starts the gesture and leaves it under way (a button or key held, an
    // element following the pointer); the jump is element 0.
    std::function<void(UndoTest&)> begin;
    // What lets the gesture go afterwards (a release, a key up); may do
    // nothing.
    std::function<void(UndoTest&)> end;
};

std::vector<GestureCase> GestureCases()
{
    return {
        {"drag held", [](UndoTest& t) { t.DragHeld(t.At(1000, 700), t.At(1300, 900)); },
         [](UndoTest& t) { t.Release(t.At(1300, 900)); }},
        {"arrow key held",
         [](UndoTest& t) {
             t.Click(t.At(1000, 700));
             t.SendKey(QEvent::KeyPress, Qt::Key_Down, false);
             t.SendKey(QEvent::KeyRelease, Qt::Key_Down, true);
             t.SendKey(QEvent::KeyPress, Qt::Key_Down, true);
         },
         [](UndoTest& t) { t.SendKey(QEvent::KeyRelease, Qt::Key_Down, false); }},
        {"new element following the pointer",
         [](UndoTest& t) {
             t.PressButton(KindTable);
             t.Move(t.At(400, 300));
             t.Move(t.At(500, 400));
         },
         [](UndoTest&) {}},
    };
}

}  // namespace

// Ctrl+Z during a gesture ends the gesture first: the gesture is the step
// undone, Ctrl+Y brings it back, and the step before it is still there.
// Ctrl+Y during a gesture keeps the gesture (a change, after which there is
// nothing to redo).
TEST_F(UndoTest, UndoOrRedoDuringAGestureEndsItFirst)
{
    for (const GestureCase& c : GestureCases()) {
        for (const bool redo : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (redo ? " / Ctrl+Y" : " / Ctrl+Z"));
            OpenView(2000, 1400);
            AddItem(KindJump, 1000, 700);
            AddItem(KindWallJump, 300, 1100);
            app->m_editor.ResetUndoHistory();
            const Bytes start = Unselected();
            Drag(At(300, 1100), At(300, 1000));  // the step before the gesture
            ASSERT_EQ(UndoSteps(), 1u);
            const Bytes before = Unselected();
            if (redo) {
                Drag(At(300, 1000), At(400, 1000));
                CtrlZ();  // something to redo
                ASSERT_EQ(RedoSteps(), 1u);
            }
            const Bytes atGesture = Unselected();
            ASSERT_EQ(atGesture, before);
            c.begin(*this);
            ASSERT_TRUE(app->m_editor.GestureUnderWay());
            const Bytes during = Unselected();
            ASSERT_NE(during, atGesture) << "the gesture changed nothing";
            redo ? CtrlY() : CtrlZ();
            EXPECT_FALSE(app->m_editor.GestureUnderWay());
            c.end(*this);
            Move(At(1500, 1200));  // no drag goes on
            if (redo) {
                EXPECT_EQ(Unselected(), during) << "the gesture is kept";
                EXPECT_EQ(RedoSteps(), 0u);
                CtrlZ();
                EXPECT_EQ(Unselected(), atGesture);
            } else {
                EXPECT_EQ(Unselected(), atGesture) << "the gesture is the step undone";
                CtrlY();
                EXPECT_EQ(Unselected(), during) << "and comes back";
                CtrlZ();
                CtrlZ();
                EXPECT_EQ(Unselected(), start) << "the step before it is undone next";
                CtrlY();
                EXPECT_EQ(Unselected(), before);
            }
        }
    }
}

// A command from the panel or a key (here Open, cancelled, and an element
// button) during a gesture ends it: no gesture flag stays set, and the
// changes after it are steps of their own.
TEST_F(UndoTest, ACommandDuringAGestureLeavesNoGestureBehind)
{
    for (const GestureCase& c : GestureCases()) {
        for (const bool open : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (open ? " / cancelled Open" : " / element button"));
            OpenView(2000, 1400);
            AddItem(KindJump, 1000, 700);
            app->m_editor.ResetUndoHistory();
            c.begin(*this);
            ASSERT_TRUE(app->m_editor.GestureUnderWay());
            if (open) {
                SeenDialog seen;
                AnswerNextFileDialog(seen, -1, QString());
                Key(Qt::Key_O, Qt::ControlModifier);
            } else {
                PressButton(KindWallJump);
                Key(Qt::Key_Escape);  // the armed kind is not wanted
            }
            EXPECT_FALSE(app->m_editor.GestureUnderWay());
            c.end(*this);
            const size_t steps = UndoSteps();
            EXPECT_EQ(steps, 1u) << "the gesture is one step";
            // Two changes afterwards: two steps.
            const float x = app->m_items[0].x, y = app->m_items[0].y;
            Drag(At(x, y), At(x, y - 200));
            Drag(At(x, y - 200), At(x - 200, y - 200));
            EXPECT_FLOAT_EQ(app->m_items[0].x, x - 200);
            EXPECT_EQ(UndoSteps(), steps + 2);
        }
    }
}

TEST_F(UndoTest, DoubleClickOnATextItemOpensItsDialog)
{
    AddItem(KindJump, 1400, 700);
    const int text = TextItem(600, 400, "Old");
    int dialogs = 0;
    Answer<CDlgText>([&dialogs](CDlgText* dialog) {
        ++dialogs;
        dialog->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("New"));
        dialog->accept();
    });
    DoubleClick(InsideText(600, 400));
    EXPECT_EQ(dialogs, 1);
    EXPECT_STREQ(app->m_items[text].text, "New");
    EXPECT_FLOAT_EQ(app->m_items[text].x, 600) << "the double-click moved nothing";

    // On an obstacle a double-click is two clicks.
    DoubleClick(At(1400, 700));
    QApplication::processEvents();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(app->m_items[0].selected, 1);
}

TEST_F(UndoTest, UndoAndRedoSitAtTheRightEndOfTheTopRowInBothLayers)
{
    const ViewLayout& l = app->m_layout;
    int undoLeft, redoLeft, top, width, height;
    app->m_editor.ButtonRect(ButtonIndex(CmdUndo), undoLeft, top, width, height);
    EXPECT_EQ(QRect(undoLeft, top, width, height), QRect(l.clientWidth - 86, 20, 36, 24));
    app->m_editor.ButtonRect(ButtonIndex(CmdRedo), redoLeft, top, width, height);
    EXPECT_EQ(QRect(redoLeft, top, width, height), QRect(l.clientWidth - 44, 20, 36, 24));

    for (int layer : {ObstacleDesign, PathDesign}) {
        PressButton(layer == ObstacleDesign ? 4 : 407);
        for (int id : {CmdUndo, CmdRedo}) {
            const int index = ButtonIndex(id);
            EXPECT_EQ(app->m_panel.buttons[index].visible, 1);
            const QPoint c = ButtonCentre(id);
            EXPECT_EQ(app->m_editor.HitTestPanel(c.x(), c.y()), index);
            // Its name over it in the strip above the field.
            Move(c);
            int yellow = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = c.x() - 25; x < c.x() + 25 && x < l.clientWidth; ++x)
                    yellow += app->m_pWindowBuffer->image.pixel(x, y) == qRgb(255, 255, 0);
            EXPECT_GT(yellow, 20) << "layer " << layer << " button " << id;
            Move(At(1000, 1300));
        }
    }
}

// On the committed courses: undoing and redoing a move and a deletion draws
// the picture exactly as a whole new drawing would.
TEST_F(UndoTest, UndoOnWholeCoursesRedrawsExactlyWhatChanged)
{
    for (const char* fixture : {"trial.vmx", "limits.vmx"}) {
        SCOPED_TRACE(fixture);
        OpenView(4000, 3000);
        const QString path = QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/") + QLatin1String(fixture);
        ASSERT_TRUE(ReadDesign(*app, QFile::encodeName(path).toStdString(), app->m_textDefaults.font));
        picture().backgroundStale = 1;
        Repaint();
        app->m_editor.ResetUndoHistory();
        int moved = 0;
        for (int i = 0; i < app->m_nItems && moved < 3; i += 7) {
            const QPoint c = At(app->m_items[i].x, app->m_items[i].y);
            Move(c);
            if (picture().hitMode != HitBody)
                continue;
            Drag(c, c + QPoint(41, -29));
            DeleteKey();
            ++moved;
        }
        ASSERT_GT(moved, 0);
        for (int k = 0; k < 2 * moved; ++k) {
            CtrlZ();
            ExpectFieldIsWholePicture("undo");
        }
        for (int k = 0; k < 2 * moved; ++k) {
            CtrlY();
            ExpectFieldIsWholePicture("redo");
        }
    }
}

// A design whose segment ends lie off their anchors (as a file may hold
// them): opening it is one step, and the drawing that puts the ends on their
// anchors afterwards makes no second one.
TEST_F(UndoTest, OpeningADesignWithEndsOffTheirAnchorsIsOneStep)
{
    CourseModel other;
    SetCourseDefaults(other.m_course);
    other.m_course.length = 2000;
    other.m_course.width = 1400;
    ResetCourse(other);
    AppendItem(other, KindJump, 500, 700, app->m_textDefaults);
    AppendItem(other, KindJump, 1500, 700, app->m_textDefaults);
    PathSegment& g = other.m_paths[0].segments[0];
    other.m_paths[0].segmentCount = 1;
    g.fromItem = 0;
    g.fromAnchor = 0;
    g.fromAnchorPoint = 10;
    g.toItem = 1;
    g.toAnchor = 0;
    g.toAnchorPoint = 10;
    g.fromX = g.fromY = g.toX = g.toY = 3;
    const QString file = folder.path() + QStringLiteral("/ends.vmx");
    ASSERT_EQ(WriteDesign(other, file.toStdString()), 1);

    const Bytes before = Unselected();
    SeenDialog seen;
    AnswerNextFileDialog(seen, -1, file);
    PressButton(34);
    ASSERT_EQ(app->m_nItems, 2);
    EXPECT_EQ(UndoSteps(), 1u);
    Repaint();
    Click(At(1000, 1200));
    Key(Qt::Key_Right);
    EXPECT_EQ(UndoSteps(), 1u);
    CtrlZ();
    EXPECT_EQ(Written(), before);
    CtrlY();
    Repaint();
    Click(At(1000, 1200));
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_EQ(RedoSteps(), 0u);
}
