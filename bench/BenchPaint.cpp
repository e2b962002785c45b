// Benchmarks of the window paint: the whole composition of the window
// picture (layout, surfaces, background copy, panel, course picture, frame)
// at a 1170 x 770 client area, for the committed design fixtures.
#include "app/VelmoraApp.h"
#include "app/VelmoraView.h"
#include "model/DesignFile.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

void InitVelmoraResources();

namespace {

void FullPaint(benchmark::State& state, const char* fixture)
{
    CVelmoraApp app;
    app.InitInstance(false);
    QFile::remove(app.WorkingCopyPath());
    CVelmoraView view;
    const QString path = QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/") + QLatin1String(fixture);
    if (!ReadDesign(app, QFile::encodeName(path).toStdString(), app.m_textDefaults.font)) {
        state.SkipWithError("the design fixture could not be read");
        return;
    }
    view.resize(1170, 770);
    view.OnDraw();  // first paint: surfaces, background, panel set-up
    for (auto _ : state) {
        view.OnDraw();
        benchmark::DoNotOptimize(app.m_pWindowBuffer->bits);
    }
    state.counters["elements"] = app.m_nItems;
}

}  // namespace

BENCHMARK_CAPTURE(FullPaint, trial, "trial.vmx")->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK_CAPTURE(FullPaint, limits, "limits.vmx")->Unit(benchmark::kMillisecond)->Repetitions(9);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    InitVelmoraResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
