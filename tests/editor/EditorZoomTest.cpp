// Zoom and pan of the field, driven through the view with wheel, pointer
// and key events: editing at every zoom, the fitted picture coming back,
// zooming about the pointer, partial redraws of a zoomed field, surfaces
// that stay the size of the window, and outputs that never see the zoom.
#include "EditorViewFixture.h"

#include "output/PdfExport.h"
#include "output/PictureExport.h"
#include "output/Printing.h"
#include "render/PictureCache.h"

#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <vector>

namespace {

class EditorZoomTest : public EditorViewTest {
protected:
    void Wheel(QPoint p, int delta, Qt::KeyboardModifiers mods)
    {
        QWheelEvent event(QPointF(p), QPointF(view->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
        Repaint();
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QTest::keyClick(view.get(), Qt::Key(key), mods);
        Repaint();
    }
    // Ctrl+= pressed `steps` times: 2 steps give 2x, 4 give 4x, 6 give 8x.
    void ZoomSteps(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Key(Qt::Key_Equal);
    }
    // A pan drag with the middle button, the picture following the pointer.
    void MiddleDrag(QPoint from, QPoint to)
    {
        Move(from);
        Press(from, Qt::NoModifier, Qt::MiddleButton);
        for (int i = 1; i <= 3; ++i)
            Move(from + (to - from) * i / 3);
        Release(to, Qt::NoModifier, Qt::MiddleButton);
        Repaint();
    }
    // A pan drag with the left button while Space is held.
    void SpaceDrag(QPoint from, QPoint to)
    {
        QTest::keyPress(view.get(), Qt::Key_Space);
        Drag(from, to, 3);
        QTest::keyRelease(view.get(), Qt::Key_Space);
        Repaint();
    }
    QPoint FieldMiddle() const
    {
        const ViewLayout& l = app->m_layout;
        return QPoint(l.fieldLeft + l.fieldWidth / 2, l.fieldTop + l.fieldHeight / 2);
    }
    // The field as the window buffer shows it.
    QImage ShownField() const
    {
        const ViewLayout& l = app->m_layout;
        return app->m_pWindowBuffer->image.copy(l.fieldLeft, l.fieldTop, l.fieldWidth, l.fieldHeight);
    }
    const ZoomPan& Zoom() const { return app->m_viewZoom; }
};

// At each zoom (and with a pan), a press on an obstacle's centre selects
// it and a drag moves it by the pointer's way in course units: 40 pixels
// are 40 / scale course units, the scale being the fitted one times the
// zoom. A jump, a tunnel (found by its drawn pixels) and a table.
TEST_F(EditorZoomTest, PressSelectsAndDragMovesTheRightDistanceAtEveryZoom)
{
    const float fitted = Scale();
    const struct {
        const char* name;
        int steps;
        QPoint pan;   // a pan drag's way (pixels), (0, 0): none
        bool space;   // the pan by Space and a left drag
        float zoom;
    } cases[] = {
        {"1x", 0, {0, 0}, false, 1.0f},
        {"2x", 2, {0, 0}, false, 2.0f},
        {"4x", 4, {0, 0}, false, 4.0f},
        {"8x", 6, {0, 0}, false, 8.0f},
        {"4x panned with the middle button", 4, {-310, -170}, false, 4.0f},
        {"8x panned with Space", 6, {250, 140}, true, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenView(4000, 3000);
        ZoomSteps(c.steps);
        ASSERT_EQ(Zoom().zoom, c.zoom);
        ASSERT_FLOAT_EQ(Scale(), fitted * c.zoom);
        if (c.pan != QPoint(0, 0)) {
            const ZoomPan before = Zoom();
            if (c.space)
                SpaceDrag(FieldMiddle(), FieldMiddle() + c.pan);
            else
                MiddleDrag(FieldMiddle(), FieldMiddle() + c.pan);
            EXPECT_EQ(Zoom().panX, before.panX - c.pan.x());
            EXPECT_EQ(Zoom().panY, before.panY - c.pan.y());
            EXPECT_EQ(app->m_nItems, 0);  // a pan drag places and selects nothing
        }
        // Each obstacle goes where the view shows the middle of the field
        // now, beside a jump in a corner of the course, out of sight when
        // zoomed.
        const QPointF middle = Course(FieldMiddle());
        const int corner = AddItem(KindJump, 300, 300);
        for (int kind : {KindJump, KindTunnel, KindTable}) {
            SCOPED_TRACE(ObstacleKindName(kind));
            const int index = AddItem(kind, static_cast<float>(middle.x()), static_cast<float>(middle.y()));
            const CourseItem before = app->m_items[index];
            const QPoint centre = At(before.x, before.y);
            Click(centre);
            EXPECT_EQ(app->m_items[index].selected, 1);
            EXPECT_EQ(app->m_items[corner].selected, 0);
            Drag(centre, centre + QPoint(40, 24));
            EXPECT_NEAR(app->m_items[index].x, before.x + 40 / Scale(), 0.05);
            EXPECT_NEAR(app->m_items[index].y, before.y + 24 / Scale(), 0.05);
            EXPECT_FLOAT_EQ(app->m_items[corner].x, 300);
            DeleteKey();
            Repaint();
            ASSERT_EQ(app->m_nItems, 1);
        }
    }
}

// Ctrl+0 after zooming and panning gives back the fitted picture, pixel for
// pixel, and the fitted scale exactly.
TEST_F(EditorZoomTest, CtrlZeroGivesBackTheFittedPicture)
{
    LoadDesignFixture("trial.vmx");
    app->m_editor.ResetUndoHistory();  // the fixture is where undo stops: Undo stays greyed
    Repaint();
    const QImage fitted = app->m_pWindowBuffer->image.copy();
    const float scale = Scale();
    Wheel(FieldMiddle() + QPoint(120, -80), 360, Qt::ControlModifier);
    ASSERT_GT(Zoom().zoom, 1.5f);
    MiddleDrag(FieldMiddle(), FieldMiddle() + QPoint(-90, 60));
    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(app->m_pWindowBuffer->image == fitted);
    Key(Qt::Key_0);
    EXPECT_EQ(Zoom().zoom, 1.0f);
    EXPECT_EQ(Zoom().panX, 0);
    EXPECT_EQ(Zoom().panY, 0);
    EXPECT_EQ(Scale(), scale);
    EXPECT_TRUE(app->m_pWindowBuffer->image == fitted);
    // Ctrl+- from 2x comes back to fitted too.
    ZoomSteps(2);
    Key(Qt::Key_Minus);
    Key(Qt::Key_Minus);
    EXPECT_EQ(Zoom().zoom, 1.0f);
    EXPECT_TRUE(app->m_pWindowBuffer->image == fitted);
}

// Ctrl+wheel zooms about the pointer: the course point under it stays
// under it (within half a pixel), in the editor's own pointer position too.
TEST_F(EditorZoomTest, CtrlWheelKeepsTheCoursePointUnderThePointer)
{
    LoadDesignFixture("trial.vmx");
    const ViewLayout& l = app->m_layout;
    const QPoint points[] = {FieldMiddle(), QPoint(l.fieldLeft + 3, l.fieldTop + 5),
                             QPoint(l.fieldLeft + l.fieldWidth - 2, l.fieldTop + l.fieldHeight - 2),
                             QPoint(l.fieldLeft + 200, l.fieldTop + 500)};
    const int turns[] = {120, 480, 240, 120, 600};
    for (const QPoint p : points) {
        Key(Qt::Key_0);
        Move(p);
        for (int turn : turns) {
            SCOPED_TRACE(testing::Message() << p.x() << "," << p.y() << " turn " << turn);
            const QPointF before = Course(p);
            Wheel(p, turn, Qt::ControlModifier);
            const QPointF after = Course(p);
            const double tolerance = 0.5 / Scale() + 1e-3;
            EXPECT_NEAR(after.x(), before.x(), tolerance);
            EXPECT_NEAR(after.y(), before.y(), tolerance);
            EXPECT_NEAR(app->m_fPointerCourseX, before.x(), tolerance);
            EXPECT_NEAR(app->m_fPointerCourseY, before.y(), tolerance);
        }
        EXPECT_EQ(Zoom().zoom, 8.0f);  // 13 notches: beyond 8x it stays there
    }
    // A plain wheel scrolls the zoomed field up and down, Shift+wheel
    // sideways; at the fitted size neither moves anything.
    const ZoomPan zoomed = Zoom();
    Wheel(FieldMiddle(), -120, Qt::NoModifier);
    EXPECT_EQ(Zoom().panY, zoomed.panY + 60);
    EXPECT_EQ(Zoom().panX, zoomed.panX);
    Wheel(FieldMiddle(), 240, Qt::ShiftModifier);
    EXPECT_EQ(Zoom().panX, zoomed.panX - 120);
    Key(Qt::Key_0);
    Wheel(FieldMiddle(), -120, Qt::NoModifier);
    Wheel(FieldMiddle(), -120, Qt::ShiftModifier);
    EXPECT_EQ(Zoom().panX, 0);
    EXPECT_EQ(Zoom().panY, 0);
}

// The zoomed picture is the course at the zoomed scale from the pan: the
// grid lines lie where the scale and pan put them, and panning never shows
// beyond the field's edges.
TEST_F(EditorZoomTest, ZoomedFieldShowsTheGridWhereTheScaleAndPanPutIt)
{
    app->m_bGrassBackground = 0;
    picture().backgroundStale = 1;
    Repaint();
    ASSERT_EQ(app->m_course.grid, 500);
    ZoomSteps(4);
    MiddleDrag(FieldMiddle(), FieldMiddle() + QPoint(-137, -71));
    const float scale = Scale();
    const ViewLayout& l = app->m_layout;
    const QImage shown = ShownField();
    const int row = l.fieldHeight / 2 + 3;
    int lines = 0;
    for (int t = 500; t < app->m_course.length; t += 500) {
        const int x = static_cast<int>(t * scale) - Zoom().panX;
        if (x < 2 || x >= l.fieldWidth - 2)
            continue;
        ++lines;
        SCOPED_TRACE(t);
        EXPECT_EQ(QColor(shown.pixel(x, row)), QColor(0x60, 0x60, 0x60));
        EXPECT_EQ(QColor(shown.pixel(x + 2, row)), QColor(Qt::white));
    }
    EXPECT_GE(lines, 2);
    // Far beyond the right and bottom edges: the pan stops at them.
    MiddleDrag(FieldMiddle(), FieldMiddle() - QPoint(20000, 20000));
    MiddleDrag(FieldMiddle(), FieldMiddle() - QPoint(20000, 20000));
    EXPECT_EQ(Zoom().panX, ZoomedExtent(app->m_course.length, scale) - l.fieldWidth);
    EXPECT_EQ(Zoom().panY, ZoomedExtent(app->m_course.width, scale) - l.fieldHeight);
}

// At 8x every surface of the window's picture is still the size of the
// field, not of the zoomed picture.
TEST_F(EditorZoomTest, SurfacesStayTheSizeOfTheFieldAt8x)
{
    LoadDesignFixture("trial.vmx");
    const QSize field(app->m_layout.fieldWidth, app->m_layout.fieldHeight);
    ZoomSteps(6);
    ASSERT_EQ(Zoom().zoom, 8.0f);
    MiddleDrag(FieldMiddle(), FieldMiddle() + QPoint(-400, -300));
    for (int i = 0; i < app->m_nItems; ++i) {
        const QPoint c = At(app->m_items[i].x, app->m_items[i].y);
        if (QRect(app->m_layout.fieldLeft, app->m_layout.fieldTop, field.width(), field.height()).contains(c)) {
            Drag(c, c + QPoint(30, 30));
            break;
        }
    }
    std::vector<const SmoothSurface*> surfaces = {app->m_pCourseSurface, app->m_picture.backgroundLayer,
                                                  app->m_cache.partSurface};
    for (const KeptLayers* kept : {&app->m_cache.itemsLayers, &app->m_cache.pathsLayers})
        for (const KeptLayer& e : kept->entries)
            surfaces.push_back(e.surface);
    int seen = 0;
    for (const SmoothSurface* s : surfaces) {
        if (!s)
            continue;
        ++seen;
        EXPECT_EQ(QSize(s->width, s->height), field);
    }
    EXPECT_GE(seen, 3);
}

// A drag on a zoomed, panned field draws only what it changes: the field
// the window shows is then exactly the whole picture drawn anew.
TEST_F(EditorZoomTest, DragsOnAZoomedFieldRedrawExactlyWhatChanged)
{
    for (const char* fixture : {"trial.vmx", "limits.vmx"}) {
        SCOPED_TRACE(fixture);
        OpenView(4000, 3000);
        LoadDesignFixture(fixture);
        Wheel(FieldMiddle() + QPoint(-150, 40), 720, Qt::ControlModifier);  // 6 notches: 2.83x
        MiddleDrag(FieldMiddle(), FieldMiddle() + QPoint(57, -33));
        const ViewLayout& l = app->m_layout;
        const QRect inner(4, 4, l.fieldWidth - 8, l.fieldHeight - 8);
        int checks = 0;
        for (int i = 0; i < app->m_nItems && checks < 12; ++i) {
            const QPoint c = At(app->m_items[i].x, app->m_items[i].y);
            if (!inner.translated(l.fieldLeft, l.fieldTop).adjusted(60, 60, -60, -60).contains(c))
                continue;
            Move(c);
            if (picture().hitMode != HitBody)
                continue;
            Press(c);
            for (int k = 1; k <= 3; ++k) {
                Move(c + QPoint(37, -23) * k / 3);
                const QImage shown = app->m_pWindowBuffer->image.copy(inner.translated(l.fieldLeft, l.fieldTop));
                ForgetPictureLayers(app->m_cache);
                DrawCoursePicture(app->Picture(), false);
                EXPECT_TRUE(shown == app->m_pCourseSurface->image.copy(inner)) << "item " << i << " step " << k;
                ++checks;
            }
            Release(c + QPoint(37, -23));
        }
        EXPECT_GE(checks, 6);
    }
}

// Exports and printouts draw the whole course at their own scale: the same
// files at the fitted size and zoomed and panned, and the window keeps its
// zoom.
TEST_F(EditorZoomTest, ExportsAndPrintoutsAreTheSameAtAnyZoom)
{
    LoadDesignFixture("trial.vmx");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto picturePath = [&](int k) { return folder.filePath(QStringLiteral("course%1.png").arg(k)); };
    auto pdfPath = [&](int k) { return folder.filePath(QStringLiteral("course%1.pdf").arg(k)); };
    auto printPath = [&](int k) { return folder.filePath(QStringLiteral("print%1.pdf").arg(k)); };
    auto embedded = [&](const QString& pdf) {
        const QString prefix = pdf + QStringLiteral("-image");
        EXPECT_EQ(QProcess::execute(QStringLiteral("pdfimages"), {pdf, prefix}), 0);
        return QImage(prefix + QStringLiteral("-000.ppm")).convertToFormat(QImage::Format_RGB32);
    };
    auto text = [&](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished();
        return p.readAllStandardOutput();
    };
    auto writeAll = [&](int k) {
        int error = 0;
        ASSERT_TRUE(ExportPicture(app->Output(), picturePath(k), &error));
        ASSERT_TRUE(ExportPdf(app->Output(), pdfPath(k), &error));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A6));
        printer.setOutputFileName(printPath(k));
        SetUpPrinter(printer);
        PrintCourse(app->Output(), printer);
    };
    writeAll(0);
    Wheel(FieldMiddle() + QPoint(100, 100), 600, Qt::ControlModifier);
    MiddleDrag(FieldMiddle(), FieldMiddle() + QPoint(-120, -75));
    const ZoomPan zoomed = Zoom();
    ASSERT_GT(zoomed.zoom, 2.0f);
    writeAll(1);
    ZoomSteps(6);
    writeAll(2);

    const QImage picture0(picturePath(0));
    ASSERT_EQ(picture0.size(), QSize(2000, 1500));
    const QImage pdf0 = embedded(pdfPath(0));
    const QImage print0 = embedded(printPath(0));
    ASSERT_FALSE(pdf0.isNull());
    ASSERT_FALSE(print0.isNull());
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(QImage(picturePath(k)) == picture0);
        EXPECT_TRUE(embedded(pdfPath(k)) == pdf0);
        EXPECT_EQ(text(pdfPath(k)), text(pdfPath(0)));
        EXPECT_TRUE(embedded(printPath(k)) == print0);
    }
    // The window is still zoomed.
    EXPECT_EQ(Zoom().zoom, 8.0f);
}

// A new window size keeps the zoom and the pan within the field; a new or
// opened design is shown fitted.
TEST_F(EditorZoomTest, ResizeKeepsTheZoomNewAndOpenShowFitted)
{
    LoadDesignFixture("trial.vmx");
    ZoomSteps(4);
    MiddleDrag(FieldMiddle(), FieldMiddle() - QPoint(5000, 5000));  // to the far corner
    view->resize(900, 600);
    Repaint();
    const ViewLayout& l = app->m_layout;
    EXPECT_EQ(Zoom().zoom, 4.0f);
    EXPECT_FLOAT_EQ(Scale(), app->m_fFittedScale * 4.0f);
    EXPECT_EQ(Zoom().panX, ZoomedExtent(app->m_course.length, Scale()) - l.fieldWidth);
    EXPECT_EQ(Zoom().panY, ZoomedExtent(app->m_course.width, Scale()) - l.fieldHeight);

    app->m_editor.Dispatch(CmdNewDesign, CommandEvent);
    Repaint();
    EXPECT_EQ(Zoom().zoom, 1.0f);
    EXPECT_EQ(Zoom().panX, 0);
    EXPECT_EQ(Scale(), app->m_fFittedScale);

    ZoomSteps(3);
    const QString path = QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/trial.vmx");
    ASSERT_TRUE(app->m_editor.OpenDesignAsCourse(path));
    Repaint();
    EXPECT_EQ(Zoom().zoom, 1.0f);
    EXPECT_EQ(Zoom().panX, 0);
    EXPECT_EQ(Zoom().panY, 0);
}

}  // namespace
