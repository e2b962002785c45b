// Printing on the default printer. Without a CUPS server there is no printer
// and the command says so; with the test CUPS server of
// tests/e2e/test_print_cups.sh (which sets VELMORA_PRINT_OUTPUT to the folder
// its cups-pdf queue writes to) a real page is printed and checked.
#include "check/CourseSheetPreview.h"
#include "output/Printing.h"
#include "render/CoursePicture.h"
#include "tests/model/JudgeNames.h"
#include "tests/output/OutputFixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QThread>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class PrintingTest : public OutputFixture {};

TEST_F(PrintingTest, NoDefaultPrinterShowsNoPrinterDeviceAndPrintsNothing)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_PRINT_OUTPUT"))  // make sure no real server answers
        qputenv("CUPS_SERVER", (folder.path() + QStringLiteral("/no-cups.sock")).toLocal8Bit());
    else if (!qEnvironmentVariableIsSet("VELMORA_NO_PRINTER"))
        GTEST_SKIP() << "the test CUPS server has a default printer in this run";

    app.m_bPlaceNumbers = 1;
    app.m_fScale = 0.2f;
    EXPECT_EQ(OpenDefaultPrinter(app.m_bank), nullptr);
    app.m_editor.PrintCommand();
    EXPECT_EQ(messages, QStringList{QStringLiteral("No Printer Device")});
    EXPECT_EQ(app.m_bPlaceNumbers, 0);
    EXPECT_EQ(app.m_fScale, 0.2f);
    EXPECT_EQ(app.m_pCourseSurface->width, 800);
    EXPECT_EQ(app.m_bPrinting, 0);
}

// Printing on a printer that writes a PDF file, set up as the default
// printer is: the texts, their places and the picture as they reach the
// page, read back with poppler's tools.
class PdfPrinterTest : public OutputFixture {
protected:
    QString Print()
    {
        const QString path = InFolder(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        SetUpPrinter(printer);
        printable = printer.pageLayout().paintRectPixels(600);
        PrintCourse(app.Output(), printer);
        return path;
    }

    // The words of the line whose text has its top left corner at printer
    // pixel (x, y) of the printable area, up to 800 pixels to the right of x.
    QString TextAt(const std::vector<PdfWord>& words, int x, int y) const
    {
        const double toPoints = 72.0 / 600.0;
        const double left = (printable.left() + x) * toPoints;
        const double top = (printable.top() + y) * toPoints;
        QStringList line;
        for (const PdfWord& w : words)
            if (std::abs(w.yMin - top) < 2.0 && w.xMin > left - 1.0 && w.xMin < left + 800 * toPoints)
                line << w.text;
        return line.join(QLatin1Char(' '));
    }

    // The scale PrintCourse draws the course at on this printer.
    float PrintScale(int pathLines) const
    {
        const float length = static_cast<float>(app.m_course.length);
        const float width = static_cast<float>(app.m_course.width);
        float scale = SmallerScale(static_cast<float>(printable.width() - 200) / length,
                                   static_cast<float>(printable.height() - 1000) / width);
        const int top = 1000 + 100 * pathLines;
        if (static_cast<int>(width * scale) > printable.height() - top)
            scale = static_cast<float>(printable.height() - top) / width;
        return scale;
    }

    QRect printable;
};

TEST_F(PdfPrinterTest, TextsAndPathLinesAtTheirPlacesInFeet)
{
    LoadFixture("trial.vmx");
    SetCourseTexts("Club Trial", "Test Designer");
    app.m_course.feet = 1;
    PathsInSlots({0, 2});
    const std::vector<PdfWord> words = PdfWords(Print());
    int units[kPathCount];
    MeasurePathUnits(app.Picture(), units);
    ASSERT_GT(units[0], 0);
    ASSERT_GT(units[2], 0);

    struct Line {
        int x, y;
        QString text;
    };
    const Line lines[] = {
        {100, 100, QStringLiteral("Velmora. www.velmora.example")},
        {100, 500, QStringLiteral("Course Name:")},
        {1000, 500, QStringLiteral("Club Trial")},
        {100, 600, QStringLiteral("Course Designer:")},
        {1000, 600, QStringLiteral("Test Designer")},
        {100, 700, QStringLiteral("Course Size:")},
        {1000, 700, QStringLiteral("40 x 30 f")},
        // Path lines step down by 100 from 900, one for each drawn path.
        {100, 900, QStringLiteral("Black Path:")},
        {1000, 900, QStringLiteral("%1 f").arg(units[0])},
        {100, 1000, QStringLiteral("Black Dash Path:")},
        {1000, 1000, QStringLiteral("%1 f").arg(units[2])},
        {100, 1100, QString()},
        {1000, 1100, QString()},
    };
    int wordCount = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text.toStdString() + " at " + std::to_string(line.y));
        EXPECT_EQ(TextAt(words, line.x, line.y), line.text);
        wordCount += line.text.isEmpty() ? 0 : int(line.text.split(QLatin1Char(' ')).size());
    }
    EXPECT_EQ(int(words.size()), wordCount);  // nothing else on the page
}

// Names of judges from across Europe reach the printed page letter for
// letter, however far their lines run.
TEST_F(PdfPrinterTest, EveryLetterOfTheNamesIsPrinted)
{
    for (const JudgeName& judge : kJudgeNames) {
        SCOPED_TRACE(judge.language);
        const std::string name = std::string("Cup ") + judge.utf8;
        SetCourseTexts(name.c_str(), judge.utf8);
        const std::vector<PdfWord> words = PdfWords(Print());
        const double toPoints = 72.0 / 600.0;
        const auto line = [&](int x, int y) {
            QStringList found;
            for (const PdfWord& w : words)
                if (std::abs(w.yMin - (printable.top() + y) * toPoints) < 2.0 &&
                    w.xMin > (printable.left() + x) * toPoints - 1.0)
                    found << w.text;
            return found.join(QLatin1Char(' '));
        };
        EXPECT_EQ(line(1000, 500), QString::fromStdString(name));
        EXPECT_EQ(line(1000, 600), QString::fromUtf8(judge.utf8));
    }
}

// The course surface reaches the page pixel for pixel: one image at the
// printer's resolution, not JPEG-compressed, holding exactly its pixels.
TEST_F(PdfPrinterTest, CoursePictureIsPrintedPixelForPixel)
{
    LoadFixture("trial.vmx");
    const QString pdf = Print();
    int pathLines = 0;
    int units[kPathCount];
    MeasurePathUnits(app.Picture(), units);
    for (int n : units)
        pathLines += n != 0;

    const std::vector<ListedImage> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NE(images[0].encoding.toStdString(), "jpeg");
    EXPECT_EQ(images[0].xPpi, 600);
    EXPECT_EQ(images[0].yPpi, 600);

    const QImage course = OutputCourse(PrintScale(pathLines), true).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(images[0].width, course.width());
    EXPECT_EQ(images[0].height, course.height());

    const QString prefix = InFolder(QStringLiteral("image"));
    Run(QStringLiteral("pdfimages"), {pdf, prefix});
    const QImage printed = QImage(prefix + QStringLiteral("-000.ppm")).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(printed.size(), course.size());
    int differing = 0;
    for (int y = 0; y < course.height(); ++y)
        differing += std::memcmp(printed.constScanLine(y), course.constScanLine(y), size_t(course.width()) * 3) != 0;
    EXPECT_EQ(differing, 0) << "rows that differ";
}

class CupsPrintTest : public OutputFixture {
protected:
    void SetUp() override
    {
        output = qEnvironmentVariable("VELMORA_PRINT_OUTPUT");
        if (output.isEmpty() || qEnvironmentVariableIsSet("VELMORA_NO_PRINTER"))
            GTEST_SKIP() << "needs the test CUPS server (ctest -L print)";
        OutputFixture::SetUp();
    }

    QStringList PdfFiles() const
    {
        return QDir(output).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    // Waits for the queue to deliver a new PDF (the job passes through
    // ghostscript, which takes a few seconds).
    QString WaitForNewPdf(const QStringList& before)
    {
        for (int i = 0; i < 1200; ++i) {
            for (const QString& name : PdfFiles()) {
                const QString path = output + QLatin1Char('/') + name;
                if (!before.contains(name) && QProcess::execute(QStringLiteral("pdfinfo"), {path}) == 0)
                    return path;  // complete: poppler reads it
            }
            QThread::msleep(100);
            QCoreApplication::processEvents();
        }
        return QString();
    }

    QString output;
};

// Average colour of a block of an image.
QRgb BlockAverage(const QImage& image, const QRect& block)
{
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return n ? qRgb(int(r / n), int(g / n), int(b / n)) : 0;
}

bool HasDarkPixel(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

bool AllWhite(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 235)
                return false;
    return true;
}

TEST_F(CupsPrintTest, PrintsHeadingTextsAndCoursePictureOnOnePage)
{
    LoadFixture("trial.vmx");
    SetCourseTexts("Club Trial", "Test Designer");
    std::unique_ptr<QPrinter> printer(OpenDefaultPrinter(app.m_bank));
    ASSERT_NE(printer, nullptr);
    const QRect paper = printer->pageLayout().fullRectPixels(600);
    const QRect printable = printer->pageLayout().paintRectPixels(600);
    const int pageWidth = app.m_bank.m_nPageWidth;
    const int pageHeight = app.m_bank.m_nPageHeight;
    EXPECT_EQ(pageWidth, printable.width());
    EXPECT_EQ(pageHeight, printable.height());
    printer.reset();

    const QStringList before = PdfFiles();
    app.m_fScale = 0.2f;
    app.m_editor.PrintCommand();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(app.m_fScale, 0.2f);
    EXPECT_EQ(app.m_pCourseSurface->width, 800);
    EXPECT_EQ(app.m_bPrinting, 0);
    EXPECT_EQ(app.m_printFont.lfHeight, -96);

    const QString pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.isEmpty()) << "no page arrived in " << output.toStdString();
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+\\(?Velmora\\)?\\n")))) << info.toStdString();

    // Render at 100 dpi: one pixel is 6 x 6 printer pixels.
    const QString prefix = InFolder(QStringLiteral("printed"));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    if (QDir().mkpath(QStringLiteral(VELMORA_BINARY_DIR "/artifacts")))
        page.save(QStringLiteral(VELMORA_BINARY_DIR "/artifacts/printed-page.png"));
    EXPECT_NEAR(page.width(), paper.width() / 6, 2);
    const QPoint origin = printable.topLeft() - paper.topLeft();
    auto onPage = [&](int x, int y, int w, int h) {
        return QRect((origin.x() + x) / 6, (origin.y() + y) / 6, w / 6, h / 6);
    };

    // Text where the lines belong, white between them.
    EXPECT_TRUE(HasDarkPixel(page, onPage(100, 100, 1500, 100)));   // heading
    EXPECT_TRUE(AllWhite(page, onPage(100, 260, 3000, 200)));       // gap below the heading
    EXPECT_TRUE(HasDarkPixel(page, onPage(100, 500, 800, 100)));    // "Course Name:"
    EXPECT_TRUE(HasDarkPixel(page, onPage(1000, 500, 800, 100)));   // the name
    EXPECT_TRUE(HasDarkPixel(page, onPage(1000, 700, 800, 100)));   // "40 x 30 m"

    int units[kPathCount];
    MeasurePathUnits(app.Picture(), units);
    int y = 900;
    for (int n : units)
        if (n) {
            EXPECT_TRUE(HasDarkPixel(page, onPage(100, y, 800, 100)));
            y += 100;
        }
    const int top = y + 100;

    // The course picture at the print scale, compared block by block.
    const float a = static_cast<float>(pageWidth - 200) / 4000.0f;
    const float b = static_cast<float>(pageHeight - 1000) / 3000.0f;
    float scale = SmallerScale(a, b);
    if (static_cast<int>(3000 * scale) > pageHeight - top)
        scale = static_cast<float>(pageHeight - top) / 3000.0f;
    const QImage course = OutputCourse(scale, true);
    EXPECT_LE(top + course.height(), pageHeight);

    EXPECT_TRUE(AllWhite(page, onPage(100, top - 60, course.width(), 36)));  // above the picture
    int compared = 0;
    for (int cy = 120; cy + 120 < course.height(); cy += 397)
        for (int cx = 120; cx + 120 < course.width(); cx += 431) {
            const QRect block = onPage(100 + cx, top + cy, 120, 120);
            const QImage scaledDown = course.copy(cx, cy, 120, 120).scaled(block.size(), Qt::IgnoreAspectRatio,
                                                                          Qt::SmoothTransformation);
            EXPECT_LE(ColourDistance(BlockAverage(page, block), BlockAverage(scaledDown, scaledDown.rect())), 40)
                << "at " << cx << ", " << cy;
            ++compared;
        }
    EXPECT_GT(compared, 20);

    QFile::remove(prefix + QStringLiteral(".png"));
    QFile::remove(pdf);
}

}  // namespace

namespace {

// A course much longer across than along would run past the bottom of the
// printable area at the width-limited scale: it is printed smaller, ending
// at that bottom, and so also narrower.
TEST_F(CupsPrintTest, TallCourseIsShrunkToEndAtTheBottomOfThePrintableArea)
{
    LoadFixture("trial.vmx");
    app.m_course.length = 2000;
    app.m_course.width = 3000;
    std::unique_ptr<QPrinter> printer(OpenDefaultPrinter(app.m_bank));
    ASSERT_NE(printer, nullptr);
    const QRect paper = printer->pageLayout().fullRectPixels(600);
    const QRect printable = printer->pageLayout().paintRectPixels(600);
    printer.reset();
    const int pageWidth = printable.width(), pageHeight = printable.height();

    const QStringList before = PdfFiles();
    app.m_editor.PrintCommand();
    const QString pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.isEmpty());
    int units[kPathCount];
    MeasurePathUnits(app.Picture(), units);
    int top = 1000;
    for (int n : units)
        top += n ? 100 : 0;
    const float fitted = SmallerScale(static_cast<float>(pageWidth - 200) / 2000.0f,
                                      static_cast<float>(pageHeight - 1000) / 3000.0f);
    ASSERT_GT(static_cast<int>(3000 * fitted), pageHeight - top) << "the course must be too tall for this page";
    const float shrunk = static_cast<float>(pageHeight - top) / 3000.0f;
    const int right = 100 + static_cast<int>(2000 * shrunk);
    const int bottom = top + static_cast<int>(3000 * shrunk);
    EXPECT_LE(bottom, pageHeight);

    const QString prefix = InFolder(QStringLiteral("tall"));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const QPoint origin = printable.topLeft() - paper.topLeft();
    auto onPage = [&](int x, int y, int w, int h) {
        return QRect((origin.x() + x) / 6, (origin.y() + y) / 6, std::max(1, w / 6), std::max(1, h / 6));
    };
    EXPECT_TRUE(HasDarkPixel(page, onPage(right - 24, top + 600, 12, bottom - top - 1200)));  // frame, right side
    EXPECT_TRUE(AllWhite(page, onPage(right + 30, top, 600, bottom - top)));  // nothing right of it
    EXPECT_TRUE(HasDarkPixel(page, onPage(600, bottom - 24, 1200, 12)));      // frame, bottom side
    QFile::remove(prefix + QStringLiteral(".png"));
    QFile::remove(pdf);
}

// The fullest course prints as one page too (tests/e2e/test_print_cups.sh
// reports the peak memory of this run).
// The course sheet's Print through the queue: the same pages as the PDF
// its Save PDF writes, on the paper chosen.
TEST_F(CupsPrintTest, PrintsTheCourseSheetAsItsPdf)
{
    LoadFixture("trial.vmx");
    SheetOptions options;
    options.paper = SheetPaper::A4;
    CCourseSheetPreview preview(app.m_editor, app.m_check, options);
    const QString saved = InFolder(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(preview.SavePdfTo(saved));

    std::unique_ptr<QPrinter> printer(OpenDefaultPrinter(app.m_bank));
    ASSERT_NE(printer, nullptr);
    const QStringList before = PdfFiles();
    preview.PrintOn(*printer);
    printer.reset();   // ends the job
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    const QString pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.isEmpty()) << "no page arrived in " << output.toStdString();
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842")))) << info.toStdString();
    // Each page looks as the saved sheet's (the queue's ghostscript keeps the
    // drawing but not the text's letters): both drawn at 40 dpi in grey.
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        auto render = [&](const QString& file, const QString& prefix) {
            Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"),
                                             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-singlefile"), file, prefix});
            return QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
        };
        const QImage printedPage = render(pdf, InFolder(QStringLiteral("printed")));
        const QImage savedPage = render(saved, InFolder(QStringLiteral("saved")));
        // Compared in blocks of 4 x 4 pixels: the letters ghostscript draws
        // in its own way even out, what stands elsewhere does not (a shift
        // of 7 points or another page gives eight to fifteen times the
        // difference of the same page).
        auto blocks = [](const QImage& image) {
            return image.scaled(image.width() / 4, image.height() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        ASSERT_EQ(printedPage.size(), savedPage.size());
        const QImage printedBlocks = blocks(printedPage), savedBlocks = blocks(savedPage);
        long difference = 0, ink = 0;
        for (int y = 0; y < savedBlocks.height(); ++y)
            for (int x = 0; x < savedBlocks.width(); ++x) {
                const int a = printedBlocks.pixelColor(x, y).value(), b = savedBlocks.pixelColor(x, y).value();
                difference += std::abs(a - b);
                ink += 255 - b;
            }
        EXPECT_GT(ink, 0);
        // Both kept for a look: build/artifacts/sheet-printed-N.png and sheet-saved-N.png.
        const QString artifacts = QStringLiteral(VELMORA_BINARY_DIR "/artifacts");
        QDir().mkpath(artifacts);
        printedPage.save(QStringLiteral("%1/sheet-printed-%2.png").arg(artifacts).arg(page));
        savedPage.save(QStringLiteral("%1/sheet-saved-%2.png").arg(artifacts).arg(page));
        EXPECT_LT(static_cast<double>(difference), 0.2 * static_cast<double>(ink))
            << "the printed page differs from the saved one";
    }
    QFile::remove(pdf);
}

TEST_F(CupsPrintTest, PrintsTheFullestCourse)
{
    LoadFixture("limits.vmx");
    const QStringList before = PdfFiles();
    app.m_editor.PrintCommand();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    const QString pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.isEmpty()) << "no page arrived in " << output.toStdString();
    EXPECT_TRUE(Run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    QFile::remove(pdf);
}

}  // namespace
