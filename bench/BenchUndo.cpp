// Undo and redo on limits.vmx at a 1170 x 770 client area, each with the full
// paint the view does afterwards; the cost of looking for a step at the end
// of an event; and the drag step sent to the view as a pointer event (the
// event ends with that look, which a drag leaves at once).
#include "app/VelmoraApp.h"
#include "app/VelmoraView.h"
#include "editor/UndoCommands.h"
#include "model/DesignFile.h"

#include <QApplication>
#include <QFile>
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
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(p), QPointF(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
};

// Each iteration times one undo (or redo) and the paint after it; the step
// the other way is made untimed.
void UndoRedoStep(benchmark::State& state, bool undo)
{
    ViewWithDesign v("limits.vmx");
    if (!v.ok || v.app.m_nItems == 0) {
        state.SkipWithError("fixture not readable");
        return;
    }
    v.MakeStep();
    if (!undo)
        UndoDesign();
    v.view->OnDraw();
    for (auto _ : state) {
        const bool done = undo ? UndoDesign() : RedoDesign();
        v.view->OnDraw();
        state.PauseTiming();
        if (!done)
            state.SkipWithError("nothing to undo or redo");
        if (undo)
            RedoDesign();
        else
            UndoDesign();
        v.view->OnDraw();
        state.ResumeTiming();
    }
}

// The look for a step at the end of an event that changed nothing: the
// design written to bytes and compared.
void RecordWithoutChange(benchmark::State& state)
{
    ViewWithDesign v("limits.vmx");
    if (!v.ok) {
        state.SkipWithError("fixture not readable");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordUndoStep());
}

// A drag of the first obstacle by pointer events to the view, each ending
// with RecordUndoStep, as the window system delivers them.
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
BENCHMARK(RecordWithoutChange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(DragStepEvent, trial, "trial.vmx")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(DragStepEvent, limits, "limits.vmx")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
