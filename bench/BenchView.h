// A view at a 1170 x 770 client area holding a design fixture, with the undo
// history starting from it; pointer and key events reach it as the window
// system delivers them. Shared by the benchmarks that drive the view.
#pragma once

#include "app/VelmoraApp.h"
#include "app/VelmoraView.h"
#include "editor/Editor.h"
#include "model/DesignFile.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <memory>

struct BenchView {
    CVelmoraApp app;
    std::unique_ptr<CVelmoraView> view;
    bool ok = false;

    explicit BenchView(const char* fixture)
    {
        app.InitInstance(false);
        QFile::remove(app.WorkingCopyPath());
        view = std::make_unique<CVelmoraView>();
        const QString path = QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/") + QLatin1String(fixture);
        ok = ReadDesign(app, QFile::encodeName(path).toStdString(), app.m_textDefaults.font) == 1;
        view->resize(1170, 770);
        view->OnDraw();
        app.m_editor.ResetUndoHistory();
    }
    ~BenchView()
    {
        view.reset();
        app.FreeSurfaces();
    }
    BenchView(const BenchView&) = delete;
    BenchView& operator=(const BenchView&) = delete;

    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(p), QPointF(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    // A key with Ctrl pressed and let go.
    void CtrlKey(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(view.get(), &release);
    }
    // The window point of a course position at the view's scale and pan.
    QPoint WindowPoint(float x, float y) const
    {
        const ViewLayout& l = app.m_layout;
        return QPoint(l.fieldLeft + static_cast<int>(x * app.m_fScale) - app.m_viewZoom.panX,
                      l.fieldTop + static_cast<int>(y * app.m_fScale) - app.m_viewZoom.panY);
    }
    // The window point of the first element's position.
    QPoint FirstObstacle() const { return WindowPoint(app.m_items[0].x, app.m_items[0].y); }
};

// Times one drag step of the first obstacle per iteration: the pointer
// pressed on it, then moves of a few pixels back and forth; released at the
// end, untimed.
inline void TimeDragSteps(benchmark::State& state, BenchView& v)
{
    if (!v.ok || v.app.m_nItems == 0) {
        state.SkipWithError("fixture not readable");
        return;
    }
    const QPoint start = v.FirstObstacle();
    v.Send(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    v.Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    if (!v.app.m_picture.dragging) {
        state.SkipWithError("the press did not start a drag");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ % 8) - 4;
        v.Send(QEvent::MouseMove, start + QPoint(d, d / 2), Qt::NoButton, Qt::LeftButton);
    }
    v.Send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
}
