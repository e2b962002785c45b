// A fresh application with a shown view on the offscreen platform, driven by
// pointer and key events as a user would drive it.
#pragma once

#include "app/VelmoraApp.h"
#include "app/VelmoraView.h"
#include "editor/Editor.h"
#include "editor/ToolPanel.h"
#include "model/CourseModel.h"
#include "model/DesignFile.h"
#include "render/CoursePicture.h"
#include "render/Shapes.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

class EditorViewTest : public ::testing::Test {
protected:
    void SetUp() override { OpenView(4000, 3000); }

    void TearDown() override
    {
        view.reset();
        app.reset();
        g_messageHook = nullptr;
    }

    // A new application and view on an empty course of the given size, in a
    // 1170 x 770 client area.
    void OpenView(int length, int width)
    {
        view.reset();
        app.reset();
        g_messageHook = [this](const QString& text) { messages << text; };
        app = std::make_unique<CVelmoraApp>();
        app->InitInstance(false);
        view = std::make_unique<CVelmoraView>();
        ResetCourse(*app);  // whatever a working copy held
        app->m_course.length = length;
        app->m_course.width = width;
        app->m_course.feet = 0;
        app->m_nDesignLayer = ObstacleDesign;
        app->m_nPathSlot = 0;
        app->m_editor.ResetUndoHistory();  // this course is where undo stops
        view->resize(1170, 770);
        view->show();
        (void)QTest::qWaitForWindowExposed(view.get());
        Repaint();
        held = Qt::NoButton;
    }

    // Reads a committed design fixture (tests/data) and paints it.
    void LoadDesignFixture(const char* name)
    {
        const QString path = QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/") + QLatin1String(name);
        ASSERT_TRUE(ReadDesign(*app, QFile::encodeName(path).toStdString(), app->m_textDefaults.font));
        app->m_picture.backgroundStale = 1;
        Repaint();
    }

    // The full paint the view does after a command.
    void Repaint()
    {
        view->OnDraw();
        QApplication::processEvents();
    }

    CoursePicture& picture() { return app->m_picture; }
    float Scale() const { return app->m_fScale; }

    // Client point of a course position (nearest pixel), at the view's
    // zoom and pan.
    QPoint At(float x, float y) const
    {
        const ViewLayout& l = app->m_layout;
        return QPoint(l.fieldLeft + static_cast<int>(std::lround(x * app->m_fScale)) - app->m_viewZoom.panX,
                      l.fieldTop + static_cast<int>(std::lround(y * app->m_fScale)) - app->m_viewZoom.panY);
    }
    // Course position of a client point, as the view computes it.
    QPointF Course(QPoint p) const
    {
        const ViewLayout& l = app->m_layout;
        return QPointF((p.x() - l.fieldLeft + app->m_viewZoom.panX) / app->m_fScale,
                       (p.y() - l.fieldTop + app->m_viewZoom.panY) / app->m_fScale);
    }

    void Move(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::NoButton, held, mods);
        QApplication::sendEvent(view.get(), &event);
        QApplication::processEvents();
    }
    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        held |= button;
        QTest::mousePress(view.get(), button, mods, p);
    }
    void Release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        held &= ~Qt::MouseButtons(button);
        QTest::mouseRelease(view.get(), button, mods, p);
    }
    // Moves there, presses and releases.
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Move(p, mods);
        Press(p, mods);
        Release(p, mods);
    }
    void RightClick(QPoint p)
    {
        Move(p);
        Press(p, Qt::NoModifier, Qt::RightButton);
        Release(p, Qt::NoModifier, Qt::RightButton);
    }
    // Press, move in steps with the button held, release.
    void Drag(QPoint from, QPoint to, int steps = 4)
    {
        Move(from);
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * i / steps);
        Release(to);
    }
    void DeleteKey() { QTest::keyClick(view.get(), Qt::Key_Delete); }

    int ButtonIndex(int commandId) const
    {
        for (int i = 0; i < app->m_panel.count; ++i)
            if (app->m_panel.buttons[i].commandId == commandId)
                return i;
        return -1;
    }
    QPoint ButtonCentre(int commandId) const
    {
        const int index = ButtonIndex(commandId);
        int left = 0, top = 0, width = 0, height = 0;
        if (index >= 0)
            app->m_editor.ButtonRect(index, left, top, width, height);
        return QPoint(left + width / 2, top + height / 2);
    }
    // A press and release on a tool panel button, the pointer coming from
    // above the panel.
    void PressButton(int commandId)
    {
        const QPoint c = ButtonCentre(commandId);
        Click(c);
        Repaint();
    }
    bool ButtonEnabled(int commandId) const
    {
        const int index = ButtonIndex(commandId);
        return index >= 0 && app->m_panel.buttons[index].enabled;
    }
    bool ButtonChecked(int commandId) const
    {
        const int index = ButtonIndex(commandId);
        return index >= 0 && app->m_panel.buttons[index].checked;
    }

    // An element put straight into the model (not a gesture under test).
    int AddItem(int kind, float x, float y)
    {
        const int index = AppendItem(*app, kind, x, y, app->m_textDefaults);
        Repaint();
        return index;
    }

    // What the hit test finds at a client point, without any event.
    int HitAt(QPoint p)
    {
        const ViewLayout& l = app->m_layout;
        app->m_fPointerX = static_cast<float>(p.x() - l.fieldLeft + app->m_viewZoom.panX);
        app->m_fPointerY = static_cast<float>(p.y() - l.fieldTop + app->m_viewZoom.panY);
        app->m_fPointerCourseX = app->m_fPointerX / app->m_fScale;
        app->m_fPointerCourseY = app->m_fPointerY / app->m_fScale;
        picture().hitMode = HitNone;
        app->m_editor.RunHitTest();
        return picture().hitMode;
    }
    // The client point nearest to a course position where the hit test gives
    // the wanted result (searched within `radius` pixels); (-1, -1) if none.
    QPoint FindHit(float x, float y, int wanted, int radius = 8)
    {
        const QPoint centre = At(x, y);
        QPoint best(-1, -1);
        int bestDistance = 1 << 30;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int distance = dx * dx + dy * dy;
                if (distance >= bestDistance)
                    continue;
                const QPoint p = centre + QPoint(dx, dy);
                if (HitAt(p) == wanted) {
                    best = p;
                    bestDistance = distance;
                }
            }
        }
        picture().hitMode = HitNone;
        return best;
    }
    // Course position of point k of a row of the element's shape table of
    // the given type (the n-th such row).
    QPointF ShapePoint(int itemIndex, int type, int k = 0, int nth = 0) const
    {
        const CourseItem& e = app->m_items[itemIndex];
        int count = 0;
        const ShapeElement* rows = ShapeTable(e.kind, e.size, count);
        for (int r = 0; r < count; ++r) {
            if (rows[r].type != type)
                continue;
            if (nth-- > 0)
                continue;
            float xy[10] = {};
            PlaceShapeRow(e, rows[r], app->m_course.feet != 0, xy);
            return QPointF(xy[2 * k], xy[2 * k + 1]);
        }
        return QPointF(-1, -1);
    }
    // Middle of an anchor line of that type.
    QPointF AnchorMiddle(int itemIndex, int type, int nth = 0) const
    {
        const QPointF a = ShapePoint(itemIndex, type, 0, nth);
        const QPointF b = ShapePoint(itemIndex, type, 1, nth);
        return (a + b) / 2;
    }
    // A client point at `radius` pixels from the element's centre whose
    // pointer direction is `angle` (0..359), as the turning drag measures it.
    QPoint PointAtAngle(int itemIndex, int angle, int radius = 60) const
    {
        const CourseItem& e = app->m_items[itemIndex];
        const float cx = e.x * app->m_fScale;
        const float cy = e.y * app->m_fScale;
        const ViewLayout& l = app->m_layout;
        for (int r = radius; r < radius + 40; ++r) {
            for (int step = 0; step < 3600; ++step) {
                const double t = step * 3.14159265358979323846 / 1800.0;
                const int px = static_cast<int>(std::lround(cx + r * std::sin(t)));
                const int py = static_cast<int>(std::lround(cy - r * std::cos(t)));
                if (PointerAngle(cx, cy, static_cast<float>(px), static_cast<float>(py)) == angle)
                    return QPoint(l.fieldLeft + px - app->m_viewZoom.panX, l.fieldTop + py - app->m_viewZoom.panY);
            }
        }
        return QPoint(-1, -1);
    }
    int PointerAngleAt(int itemIndex, QPoint p) const
    {
        const CourseItem& e = app->m_items[itemIndex];
        const ViewLayout& l = app->m_layout;
        return PointerAngle(e.x * app->m_fScale, e.y * app->m_fScale,
                            static_cast<float>(p.x() - l.fieldLeft + app->m_viewZoom.panX),
                            static_cast<float>(p.y() - l.fieldTop + app->m_viewZoom.panY));
    }

    std::unique_ptr<CVelmoraApp> app;
    std::unique_ptr<CVelmoraView> view;
    Qt::MouseButtons held = Qt::NoButton;
    QStringList messages;
};
