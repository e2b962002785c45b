// Undo and redo on limits.vmx at a 1170 x 770 client area, each with the
// drawing it does (the part of the picture that changed, or a full paint when
// it asked for one); the look for a step at the end of a press or key event;
// and the drag step sent to the view as a pointer event.
#include "app/VelmoraApp.h"
#include "app/VelmoraView.h"
#include "editor/UndoCommands.h"
#include "model/DesignFile.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct ViewWithDesign {
    CVelmoraApp app;
    std::unique_ptr<CVelmoraView> view;
    bool ok = false;

    explicit ViewWithDesign(const char* fixture)
    {
        app.InitInstance(false);
        QFile::remove(app.WorkingCopyPath());
        view = std::make_unique<CVelmoraView>();
        const QString path = QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/") + QLatin1String(fixture);
        ok = ReadDesign(app, QFile::encodeName(path).toStdString(), app.m_textDefaults.font) == 1;
        view->resize(1170, 770);
        view->OnDraw();
        ResetUndoHistory();
    }
    ~ViewWithDesign()
    {
        view.reset();
        app.FreeSurfaces();
    }
    // One recorded step: the first element moved.
    void MakeStep()
    {
        app.m_items[0].x += 50;
        RecordUndoStep();
    }
    // Ctrl+Z or Ctrl+Y pressed and let go, as the window system sends them.
    void Keys(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(view.get(), &release);
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(p), QPointF(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
};

// Each iteration times one Ctrl+Z (or Ctrl+Y) key event to the view, with
// the look for a step at its start and end and the drawing it does (the part
// of the picture that changed, or a full paint when it asked for one); the
// step the other way is made untimed. The step moves the first element.
void UndoRedoStep(benchmark::State& state, bool undo)
{
    ViewWithDesign v("limits.vmx");
    if (!v.ok || v.app.m_nItems == 0) {
        state.SkipWithError("fixture not readable");
        return;
    }
    v.MakeStep();
    v.view->OnDraw();
    if (!undo)
        v.Keys(Qt::Key_Z);
    size_t expected = v.app.m_undo.UndoCount() + (undo ? -1 : 1);
    bool failed = false;
    for (auto _ : state) {
        v.Keys(undo ? Qt::Key_Z : Qt::Key_Y);
        if (v.view->m_bFullPaint)
            v.view->OnDraw();
        state.PauseTiming();
        failed = failed || v.app.m_undo.UndoCount() != expected;
        v.Keys(undo ? Qt::Key_Y : Qt::Key_Z);
        if (v.view->m_bFullPaint)
            v.view->OnDraw();
        state.ResumeTiming();
    }
    if (failed)
        state.SkipWithError("the key did not undo or redo one step");
}

// The look for a step at the end of an event: with nothing changed (one
// comparison of the records), and after a change of the selection (segment
// ends put on their anchors, the design written to bytes and compared).
void RecordLook(benchmark::State& state, bool selectionChanged)
{
    ViewWithDesign v("limits.vmx");
    if (!v.ok) {
        state.SkipWithError("fixture not readable");
        return;
    }
    for (auto _ : state) {
        if (selectionChanged)
            v.app.m_items[0].selected = !v.app.m_items[0].selected;
        benchmark::DoNotOptimize(RecordUndoStep());
    }
}

// A drag of the first obstacle by pointer events to the view, as the window
// system delivers them.
void DragStepEvent(benchmark::State& state, const char* fixture)
{
    ViewWithDesign v(fixture);
    if (!v.ok || v.app.m_nItems == 0) {
        state.SkipWithError("fixture not readable");
        return;
    }
    const CourseItem& e = v.app.m_items[0];
    const ViewLayout& l = v.app.m_layout;
    const QPoint start(l.fieldLeft + static_cast<int>(e.x * v.app.m_fScale),
                       l.fieldTop + static_cast<int>(e.y * v.app.m_fScale));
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

}  // namespace

BENCHMARK_CAPTURE(UndoRedoStep, undo_limits, true)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(UndoRedoStep, redo_limits, false)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(RecordLook, unchanged_limits, false)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(RecordLook, selection_changed_limits, true)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(DragStepEvent, trial, "trial.vmx")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(DragStepEvent, limits, "limits.vmx")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
