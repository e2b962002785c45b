// Benchmarks of the outputs for the trial course: the PDF page and the
// picture export as PNG and JPEG, and the two-page course sheet beside the
// PDF page of the same course, each from the design to the finished file
// (drawing at export size, encoding, writing). With VELMORA_BENCH_OUT set,
// the files are left in that folder (scripts/bench-export compares the
// picture with ImageMagick writing the same pixels).
#include "app/VelmoraApp.h"
#include "bench/BenchFigure.h"
#include "model/DesignFile.h"
#include "check/CourseSheetPreview.h"
#include "output/CourseSheet.h"
#include "output/OutputCommon.h"
#include "output/PdfExport.h"
#include "output/PictureExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A fresh application holding the design, with the field as a 1170 x 770
// window shows a 40 x 30 m course.
struct ExportSetup {
    CVelmoraApp app;
    QTemporaryDir temporary;
    QString folder;
    bool ready = false;

    explicit ExportSetup(const char* fixture)
    {
        g_messageHook = [](const QString&) {};
        app.InitInstance(false);
        QFile::remove(app.WorkingCopyPath());
        const QString path = QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/") + QLatin1String(fixture);
        ready = ReadDesign(app, QFile::encodeName(path).toStdString(), app.m_textDefaults.font) == 1;
        app.m_layout.fieldWidth = 1000;
        app.m_layout.fieldHeight = 750;
        app.m_fScale = 0.25f;
        DestroySmoothSurface(app.m_pCourseSurface);
        app.m_pCourseSurface = CreateSmoothSurface(app.m_layout.fieldWidth, app.m_layout.fieldHeight);
        folder = qEnvironmentVariable("VELMORA_BENCH_OUT");
        if (folder.isEmpty())
            folder = temporary.path();
        QDir().mkpath(folder);
    }
    ~ExportSetup()
    {
        g_messageHook = nullptr;
    }
    QString Out(const char* name) const
    {
        return folder + QLatin1Char('/') + QLatin1String(name);
    }
};

void ExportPdfFile(benchmark::State& state, const char* fixture)
{
    ExportSetup setup(fixture);
    if (!setup.ready) {
        state.SkipWithError("the design fixture could not be read");
        return;
    }
    const QString path = setup.Out("trial.pdf");
    for (auto _ : state) {
        if (!ExportPdf(setup.app.Output(), path)) {
            state.SkipWithError("the PDF was not written");
            return;
        }
    }
    LabelFigure(state, "bytes", static_cast<double>(QFile(path).size()));
}

void ExportPictureFile(benchmark::State& state, const char* fixture, const char* name)
{
    ExportSetup setup(fixture);
    if (!setup.ready) {
        state.SkipWithError("the design fixture could not be read");
        return;
    }
    const QString path = setup.Out(name);
    for (auto _ : state) {
        if (!ExportPicture(setup.app.Output(), path)) {
            state.SkipWithError("the picture was not written");
            return;
        }
    }
    LabelFigure(state, "bytes", static_cast<double>(QFile(path).size()));
}

// The course sheet: the Course Check's figures, both pages drawn as vectors,
// the document written.
void ExportSheetFile(benchmark::State& state, const char* fixture, const char* name)
{
    ExportSetup setup(fixture);
    if (!setup.ready) {
        state.SkipWithError("the design fixture could not be read");
        return;
    }
    const QString path = setup.Out(name);
    for (auto _ : state) {
        const SheetFigures figures = CourseSheetFigures(setup.app.Picture(), setup.app.m_check);
        if (!WriteCourseSheet(setup.app.Output(), figures, SheetOptions{}, path)) {
            state.SkipWithError("the sheet was not written");
            return;
        }
    }
    LabelFigure(state, "bytes", static_cast<double>(QFile(path).size()));
}

}  // namespace

BENCHMARK_CAPTURE(ExportPdfFile, trial, "trial.vmx")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(ExportPictureFile, trial_png, "trial.vmx", "trial.png")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ExportPictureFile, trial_jpeg, "trial.vmx", "trial.jpg")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ExportPictureFile, trial_bmp, "trial.vmx", "trial.bmp")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ExportPdfFile, limits, "limits.vmx")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ExportPictureFile, limits_png, "limits.vmx", "limits.png")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The sheet of the fullest course beside its PDF page, in the same run.
BENCHMARK_CAPTURE(ExportPdfFile, limits_page, "limits.vmx")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(ExportSheetFile, limits, "limits.vmx", "limits-sheet.pdf")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ExportSheetFile, trial, "trial.vmx", "trial-sheet.pdf")->Unit(benchmark::kMillisecond)->Repetitions(5);
