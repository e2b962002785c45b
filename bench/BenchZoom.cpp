// The editor's steps on a zoomed field (4x, about the first element; and
// fitted, to compare):
// a drag step and a hover step, and the whole paint that follows a zoom
// step (Ctrl+= and Ctrl+- in turn between 2.83x and 4x). The surfaces stay
// the size of the field, so these should cost about what the fitted field
// costs.
#include "bench/BenchSizes.h"
#include "bench/BenchView.h"
#include "render/CoursePicture.h"

#include <benchmark/benchmark.h>

#include <QWheelEvent>

#include <string>
#include <vector>

namespace {

// The view at the benchmark's client size, zoomed by Ctrl and `notches`
// notches of the wheel about the first element (8 notches: 4x).
bool ZoomedView(BenchView& v, const benchmark::State& state, int notches)
{
    if (!v.ok || v.app.m_nItems == 0)
        return false;
    v.view->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    v.view->OnDraw();
    const QPoint first = v.FirstObstacle();
    QWheelEvent wheel{QPointF(first), QPointF(first), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false};
    QApplication::sendEvent(v.view.get(), &wheel);
    v.view->OnDraw();
    return true;
}

QRect FieldRect(const CVelmoraApp& app)
{
    const ViewLayout& l = app.m_layout;
    return QRect(l.fieldLeft, l.fieldTop, l.fieldWidth, l.fieldHeight);
}

// Drag: the first element (as DragStep drags it), pressed and moved back and
// forth by a few pixels at each step.
void ZoomedDragStep(benchmark::State& state, const char* fixture, int notches)
{
    BenchView v(fixture);
    if (!ZoomedView(v, state, notches)) {
        state.SkipWithError("fixture not readable");
        return;
    }
    TimeDragSteps(state, v);
}

// Hover: the pointer visits the elements in view and points spread over
// the field.
void ZoomedHoverStep(benchmark::State& state, const char* fixture, int notches)
{
    BenchView v(fixture);
    if (!ZoomedView(v, state, notches)) {
        state.SkipWithError("fixture not readable");
        return;
    }
    const QRect field = FieldRect(v.app);
    std::vector<QPoint> points;
    for (int i = 0; i < v.app.m_nItems; ++i) {
        const QPoint p = v.WindowPoint(v.app.m_items[i].x, v.app.m_items[i].y);
        if (field.contains(p))
            points.push_back(p);
    }
    for (int k = 0; k < 40; ++k)
        points.emplace_back(field.left() + (k * 97) % field.width(), field.top() + (k * 61) % field.height());
    size_t next = 0;
    for (auto _ : state) {
        v.Send(QEvent::MouseMove, points[next], Qt::NoButton, Qt::NoButton);
        next = (next + 1) % points.size();
    }
}

// A zoom step (Ctrl+= and Ctrl+- in turn, from 2.83x: to 4x and back) and
// the whole paint after it.
void PaintAfterZoomStep(benchmark::State& state, const char* fixture)
{
    BenchView v(fixture);
    if (!ZoomedView(v, state, 6)) {
        state.SkipWithError("fixture not readable");
        return;
    }
    v.Send(QEvent::MouseMove, FieldRect(v.app).center(), Qt::NoButton, Qt::NoButton);
    int step = 0;
    for (auto _ : state) {
        v.CtrlKey(step++ % 2 == 0 ? Qt::Key_Equal : Qt::Key_Minus);
        v.view->OnDraw();
    }
    state.SetLabel("zoom " + std::to_string(v.app.m_viewZoom.zoom));
}

}  // namespace

// The same steps on the fitted field, for comparison.
BENCHMARK_CAPTURE(ZoomedDragStep, limits_1x, "limits.vmx", 0)->Apply(ClientSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ZoomedHoverStep, limits_1x, "limits.vmx", 0)->Apply(ClientSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ZoomedDragStep, limits_4x, "limits.vmx", 8)->Apply(ClientSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ZoomedHoverStep, limits_4x, "limits.vmx", 8)->Apply(ClientSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(PaintAfterZoomStep, limits, "limits.vmx")->Apply(ClientSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
