// The course sheet as its readers get it: the PDF read back with poppler's
// tools and qpdf (pages, texts, fonts, images, the drawing commands of the
// grid), the figures against the Course Check, the scale, and the command
// line that writes it.
#include "check/CourseSheetPreview.h"
#include "output/CourseSheet.h"
#include "render/VectorCourse.h"

#include "tests/output/OutputFixture.h"

#include <QDir>
#include <QImage>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

class CourseSheetTest : public OutputFixture {
protected:
    // The sheet of the loaded design with `options`, written to `name`.
    QString Sheet(const QString& name, const SheetOptions& options = SheetOptions{})
    {
        const QString path = InFolder(name);
        const SheetFigures figures = CourseSheetFigures(app.Picture(), app.m_check);
        int error = 0;
        EXPECT_TRUE(WriteCourseSheet(app.Output(), figures, options, path, &error)) << error;
        return path;
    }

    // The text of the document, page by page, as laid out.
    static QStringList PageTexts(const QString& pdf)
    {
        return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    }

    // "Pages: 2" and "Page size: 595 x 842 pts" of pdfinfo.
    static void PageCountAndSize(const QString& pdf, int* pages, double* width, double* height)
    {
        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        *pages = count.captured(1).toInt();
        *width = size.captured(2).isEmpty() ? 0 : size.captured(1).toDouble();
        *height = size.captured(2).toDouble();
    }
};

// The pieces of the first page's content stream drawn as lines or thin
// shapes: each path's box in points on the page.
struct PathBox {
    double left, top, right, bottom;
};

// An affine matrix as PDF writes it: x' = a x + c y + e, y' = b x + d y + f.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // `m` applied first, then this (the "cm" operator: CTM' = m x CTM).
    Matrix After(const Matrix& m) const
    {
        return Matrix{m.a * a + m.b * c,       m.a * b + m.b * d,       m.c * a + m.d * c,
                      m.c * b + m.d * d,       m.e * a + m.f * c + e,   m.e * b + m.f * d + f};
    }
};

// Reads the uncompressed content of the first page (qpdf --qdf) and returns
// the box of every path filled or stroked there, in page points, following
// the graphics state's matrix through q, Q and cm.
std::vector<PathBox> FirstPagePaths(const QString& qdf)
{
    QFile file(qdf);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    const int start = text.indexOf(QStringLiteral("%% Contents for page 1"));
    const int end = text.indexOf(QStringLiteral("%% Contents for page 2"));
    EXPECT_GE(start, 0);
    const QStringList lines = text.mid(start, end > start ? end - start : -1).split(QLatin1Char('\n'));
    std::vector<Matrix> stack{Matrix{}};
    std::vector<PathBox> boxes;
    bool open = false;
    PathBox box{};
    for (const QString& raw : lines) {
        const QStringList parts = raw.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < parts.size(); ++i) {
            const QString& op = parts[i];
            auto number = [&](int back) { return parts.value(i - back).toDouble(); };
            if (op == QLatin1String("q")) {
                stack.push_back(stack.back());
            } else if (op == QLatin1String("Q")) {
                if (stack.size() > 1)
                    stack.pop_back();
                open = false;
            } else if (op == QLatin1String("cm") && i >= 6) {
                const Matrix m{number(6), number(5), number(4), number(3), number(2), number(1)};
                stack.back() = stack.back().After(m);
            } else if ((op == QLatin1String("m") || op == QLatin1String("l")) && i >= 2) {
                const Matrix& t = stack.back();
                const double x0 = number(2), y0 = number(1);
                const double x = t.a * x0 + t.c * y0 + t.e, y = t.b * x0 + t.d * y0 + t.f;
                if (!open)
                    box = PathBox{x, y, x, y};
                open = true;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            } else if (op == QLatin1String("f") || op == QLatin1String("f*") || op == QLatin1String("S") ||
                       op == QLatin1String("B")) {
                if (open)
                    boxes.push_back(box);
                open = false;
            } else if (op == QLatin1String("n")) {
                open = false;
            }
        }
    }
    return boxes;
}

TEST(CourseSheetScale, TheLargestUsualScaleThatFitsTheBox)
{
    const struct {
        int32_t length, width;
        bool feet;
        double boxWidth, boxHeight;
        int scale;
    } cases[] = {
        // 40 x 30 m: 1:200 needs 566.9 x 425.2 points, 1:250 453.5 x 340.2.
        {4000, 3000, false, 567, 426, 200},
        {4000, 3000, false, 566, 426, 250},
        {4000, 3000, false, 567, 425, 250},
        {4000, 3000, false, 1134, 851, 100},
        {4000, 3000, false, 1, 1, 5000},   // nothing fits: the smallest scale
        // 100 x 70 ft (30.48 x 21.34 m): 1:150 needs 576 x 403.2 points.
        {10000, 7000, true, 576.1, 404, 150},
        {10000, 7000, true, 575, 404, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxWidth) + " x " + std::to_string(c.boxHeight));
        EXPECT_EQ(SheetScale(c.length, c.width, c.feet, c.boxWidth, c.boxHeight), c.scale);
    }
    // 10 m on paper at 1:200 is 5 cm; 10 ft at 1:100 is 3.048 cm.
    EXPECT_NEAR(1000 * PointsPerCourseUnit(200, false), 5 * 72 / 2.54, 1e-9);
    EXPECT_NEAR(1000 * PointsPerCourseUnit(100, true), 3.048 * 72 / 2.54, 1e-9);
}

TEST(CourseSheetPaper, NamesAndTheLocalesDefault)
{
    for (const SheetPaper paper : {SheetPaper::A4, SheetPaper::Letter, SheetPaper::A3}) {
        SheetPaper back = SheetPaper::A3;
        ASSERT_TRUE(SheetPaperFromName(QString::fromLatin1(SheetPaperName(paper)).toUpper(), &back));
        EXPECT_EQ(back, paper);
    }
    SheetPaper untouched = SheetPaper::A3;
    EXPECT_FALSE(SheetPaperFromName(QStringLiteral("a5"), &untouched));
    EXPECT_EQ(untouched, SheetPaper::A3);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DefaultSheetPaper(), SheetPaper::Letter);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DefaultSheetPaper(), SheetPaper::A4);
    QLocale::setDefault(before);
}

TEST_F(CourseSheetTest, PagesComeOnThePaperAndInTheOrientationChosen)
{
    LoadFixture("trial.vmx");
    const struct {
        SheetPaper paper;
        bool landscape;
        double width, height;
    } cases[] = {{SheetPaper::A4, false, 595, 842},    {SheetPaper::A4, true, 842, 595},
                 {SheetPaper::Letter, false, 612, 792}, {SheetPaper::Letter, true, 792, 612},
                 {SheetPaper::A3, false, 842, 1191},    {SheetPaper::A3, true, 1191, 842}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SheetPaperName(c.paper)) + (c.landscape ? " landscape" : " portrait"));
        SheetOptions options;
        options.paper = c.paper;
        options.landscape = c.landscape;
        const QString pdf = Sheet(QStringLiteral("sheet.pdf"), options);
        int pages = 0;
        double width = 0, height = 0;
        PageCountAndSize(pdf, &pages, &width, &height);
        EXPECT_EQ(pages, 2);
        EXPECT_NEAR(width, c.width, 1);
        EXPECT_NEAR(height, c.height, 1);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// Every page of the sheets of the two fixtures drawn as a picture has ink on
// it (kept in build/artifacts as sheet-<design>-<page>.png to be looked at).
TEST_F(CourseSheetTest, EveryPageOfTheFixturesHasItsDrawing)
{
    const QString artifacts = QStringLiteral(VELMORA_BINARY_DIR "/artifacts");
    ASSERT_TRUE(QDir().mkpath(artifacts));
    for (const char* design : {"trial", "limits"}) {
        SCOPED_TRACE(design);
        LoadFixture((std::string(design) + ".vmx").c_str());
        const QString pdf = Sheet(QStringLiteral("sheet.pdf"));
        int pages = 0;
        double width = 0, height = 0;
        PageCountAndSize(pdf, &pages, &width, &height);
        ASSERT_GE(pages, 2);
        const QString prefix = QStringLiteral("%1/sheet-%2").arg(artifacts, QLatin1String(design));
        Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("75"), QStringLiteral("-png"), pdf, prefix});
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            // pdftoppm numbers the pictures with as many digits as the last page needs.
            const QString picture = QStringLiteral("%1-%2.png").arg(prefix).arg(page, pages >= 10 ? 2 : 1, 10, QLatin1Char('0'));
            const QImage image(picture);
            ASSERT_FALSE(image.isNull()) << picture.toStdString();
            long dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += image.pixelColor(x, y).value() < 160;
            EXPECT_GT(dark, image.width() * image.height() / 100) << "a page with hardly any drawing";
        }
    }
}

TEST_F(CourseSheetTest, TextsAreTheTitleBlockTheCourseChecksFiguresAndTheBuildTable)
{
    LoadFixture("trial.vmx");
    qputenv("SOURCE_DATE_EPOCH", "1765843200");   // 2025-12-16
    const QString pdf = Sheet(QStringLiteral("sheet.pdf"));
    qunsetenv("SOURCE_DATE_EPOCH");
    const QStringList pages = PageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    const QString& map = pages[0];
    const QString& crew = pages[1];

    for (const QString& expected :
         {QStringLiteral("Agility Trial \u2013 Class 3"), QStringLiteral("Designer: Hanna S\u00f8rensen"),
          QStringLiteral("Date: 2025-12-16"), QStringLiteral("Field 40 \u00d7 30 m"), QStringLiteral("Grid 5 m"),
          QStringLiteral("Units: meters"), QStringLiteral("Rules: FCI"), QStringLiteral("Speed 3.5 m/s"),
          QStringLiteral("Scale 1:250")})
        EXPECT_TRUE(map.contains(expected)) << expected.toStdString() << " not in\n" << map.toStdString();

    // The figures of every path as the Course Check has them.
    PathMeasure measures[kPathCount];
    MeasurePaths(app.Picture(), measures);
    const CourseCheck check = CheckCourse(app, measures, app.m_check);
    ASSERT_GE(check.paths.size(), 2u);
    for (const PathCheck& p : check.paths) {
        SCOPED_TRACE(PathName(p.slot));
        const QString figures = QStringLiteral("%1: length %2 m · %3 obstacles · SCT %4 s · MCT %5 s")
                                    .arg(QString::fromLatin1(PathName(p.slot)), QString::number(p.length, 'f', 1))
                                    .arg(p.order.size())
                                    .arg(p.sct)
                                    .arg(p.mct);
        EXPECT_TRUE(map.contains(figures)) << figures.toStdString();
        // The running order: each obstacle's number, judges' name and the
        // distance to the next.
        for (size_t k = 0; k + 1 < p.order.size(); ++k) {
            const QString entry = QStringLiteral("%1 %2").arg(k + 1).arg(
                QString::fromLatin1(JudgeKindName(app.m_items[p.order[k]].kind)));
            const QString distance = QStringLiteral("%1 m").arg(p.distances[k], 0, 'f', 1);
            const QRegularExpression row(QRegularExpression::escape(entry).replace(QStringLiteral("\\ "),
                                                                                   QStringLiteral("\\s+")) +
                                         QStringLiteral("\\S*\\s+") + QRegularExpression::escape(distance));
            EXPECT_TRUE(row.match(map).hasMatch()) << entry.toStdString() << " " << distance.toStdString();
        }
    }
    // The panel's names are not the sheet's.
    EXPECT_FALSE(map.contains(QStringLiteral("Oxer Jump")));
    EXPECT_TRUE(map.contains(QStringLiteral("Spread jump")));

    // Page 2: the equipment with its counts and the build table with every
    // obstacle's position to a tenth.
    EXPECT_TRUE(crew.contains(QStringLiteral("Equipment")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("5\\s+Jump\\n")).match(crew).hasMatch()) << crew.toStdString();
    EXPECT_TRUE(crew.contains(QStringLiteral("Weave poles, 12 poles")));
    EXPECT_TRUE(crew.contains(QStringLiteral("22 obstacles in all")));
    EXPECT_TRUE(crew.contains(QStringLiteral("Build table")));
    int obstacles = 0;
    for (int i = 0; i < app.m_nItems; ++i) {
        const CourseItem& e = app.m_items[i];
        if (e.kind == KindText)
            continue;
        ++obstacles;
        const QString position = QStringLiteral("%1\\s+%2\\s+%3\\s+%4°")
                                     .arg(QRegularExpression::escape(QString::fromLatin1(JudgeKindName(e.kind))))
                                     .arg(std::lround(e.x / 10.0) / 10.0, 0, 'f', 1)
                                     .arg(std::lround(e.y / 10.0) / 10.0, 0, 'f', 1)
                                     .arg(e.angle);
        EXPECT_TRUE(QRegularExpression(position).match(crew).hasMatch()) << position.toStdString();
    }
    EXPECT_EQ(obstacles, 22);
}

TEST_F(CourseSheetTest, AVectorDocumentWithEmbeddedFontsAndAnImageOnlyForGrass)
{
    LoadFixture("trial.vmx");
    for (const bool grass : {false, true}) {
        SCOPED_TRACE(grass ? "grass" : "no grass");
        SheetOptions options;
        options.grass = grass;
        const QString pdf = Sheet(grass ? QStringLiteral("grass.pdf") : QStringLiteral("plain.pdf"), options);
        // pdfimages -list: a heading of two lines, then one line per image.
        const QStringList images =
            Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (grass)
            EXPECT_GT(images.size(), 2) << images.join('\n').toStdString();
        else
            EXPECT_EQ(images.size(), 2) << images.join('\n').toStdString();
        // pdffonts: every font embedded ("emb" column yes).
        const QStringList fonts =
            Run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GT(fonts.size(), 2);
        for (int i = 2; i < fonts.size(); ++i) {
            const QStringList columns = fonts[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            ASSERT_GE(columns.size(), 5) << fonts[i].toStdString();
            // name, type (one or two words), encoding, emb, sub, uni, object, id
            EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << fonts[i].toStdString();
        }
    }
}

TEST_F(CourseSheetTest, GridLinesStandTheGridApartAtTheStatedScale)
{
    // trial.vmx: 40 x 30 m with a grid of 5 m; and in feet, 100 x 70 ft with
    // a grid of 10 ft.
    for (const bool feet : {false, true}) {
        SCOPED_TRACE(feet ? "feet" : "meters");
        LoadFixture("trial.vmx");
        if (feet) {
            app.m_course.feet = 1;
            app.m_course.length = 10000;
            app.m_course.width = 7000;
            app.m_course.grid = 1000;
        }
        const QString pdf = Sheet(QStringLiteral("sheet.pdf"));
        const QRegularExpressionMatch stated =
            QRegularExpression(QStringLiteral("Scale 1:(\\d+)")).match(PageTexts(pdf).value(0));
        ASSERT_TRUE(stated.hasMatch());
        const int scale = stated.captured(1).toInt();
        const double perUnit = (feet ? 0.3048 : 1.0) / 100 * 100 / 2.54 * 72 / scale;   // points per course unit
        const double cell = app.m_course.grid * perUnit;
        const double fieldHeight = app.m_course.width * perUnit;

        const QString qdf = InFolder(QStringLiteral("sheet-qdf.pdf"));
        Run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf, qdf});
        std::vector<double> columns;
        for (const PathBox& b : FirstPagePaths(qdf))
            if (b.right - b.left < 1.5 && std::abs((b.bottom - b.top) - fieldHeight) < 1.5)
                columns.push_back((b.left + b.right) / 2);
        std::sort(columns.begin(), columns.end());
        // The field's edges have a line of their own: the grid's lines lie
        // between, every cell apart.
        const int expected = app.m_course.length / app.m_course.grid - 1;
        ASSERT_GE(static_cast<int>(columns.size()), expected);
        std::vector<double> steps;
        for (size_t i = 1; i < columns.size(); ++i)
            if (columns[i] - columns[i - 1] > 1)
                steps.push_back(columns[i] - columns[i - 1]);
        ASSERT_GE(static_cast<int>(steps.size()), expected - 1);
        for (const double step : steps)
            EXPECT_NEAR(step, cell, 0.02) << "10 m (10 ft) on paper at 1:" << scale;
    }
}

TEST_F(CourseSheetTest, TheDesignIsLeftAsItWas)
{
    LoadFixture("limits.vmx");
    auto before = std::make_unique<CourseModel>(static_cast<const CourseModel&>(app));
    // Path ends off their anchors: the sheet places them in its own copy.
    for (CoursePath& path : app.m_paths)
        for (int s = 0; s < path.segmentCount; ++s)
            path.segments[s].fromX += 7;
    before = std::make_unique<CourseModel>(static_cast<const CourseModel&>(app));
    Sheet(QStringLiteral("limits.pdf"));
    EXPECT_EQ(std::memcmp(before->m_paths, app.m_paths, sizeof app.m_paths), 0);
    EXPECT_EQ(std::memcmp(before->m_items, app.m_items, sizeof app.m_items), 0);
    int pages = 0;
    double width = 0, height = 0;
    PageCountAndSize(InFolder(QStringLiteral("limits.pdf")), &pages, &width, &height);
    // A hundred elements: the build table goes on to a page of its own.
    EXPECT_GE(pages, 2);
}

TEST_F(CourseSheetTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    LoadFixture("trial.vmx");
    const SheetFigures figures = CourseSheetFigures(app.Picture(), app.m_check);
    int error = 0;
    EXPECT_FALSE(WriteCourseSheet(app.Output(), figures, SheetOptions{}, InFolder(QStringLiteral("no/such/sheet.pdf")),
                                  &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
