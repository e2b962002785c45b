// A path's figures read the same wherever they are shown: the Course Check
// window at two window sizes, the "Path Length:" readout, the path lines
// of the PDF, the course sheet and `--info --json` of the built program.
// Over the committed
// designs and over one written here byte by byte after the file format
// description, as another program would write it, with every segment end
// stored away from its anchor line.
#include "tests/editor/EditorViewFixture.h"

#include "check/CourseCheckWindow.h"
#include "output/OutputContext.h"
#include "output/PdfExport.h"
#include "render/CourseMeasure.h"
#include "settings/AppPreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Little-endian fields, as docs/file-format.md describes them.
class Bytes {
public:
    void I32(int32_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    void F32(float v)
    {
        uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        I32(static_cast<int32_t>(u));
    }
    void Text(const char* text, int size)
    {
        const int n = static_cast<int>(std::strlen(text));
        for (int i = 0; i < size; ++i)
            data.push_back(i < n ? text[i] : '\0');
    }
    void Zeros(int n) { data.append(n, '\0'); }
    QByteArray data;
};

struct Leg {
    int from, fromAnchor, to, toAnchor;
    float staleX, staleY;             // where the file says both ends are
    std::vector<float> bends;         // x, y pairs
};

// Four jumps turned across the x axis, 7 m apart centre to centre, on a
// 40 x 30 m field; the black path runs 1 2 3 4 from the right side of each
// jump to the left side of the next (each segment 6 m between the anchor
// lines, one of them bent), the black dashed path back 4 3 2. Every end is
// stored far from its anchor line.
QByteArray IndependentDesign()
{
    Bytes b;
    b.Text("Velmora Project File Format", 50);
    b.I32(11);
    b.I32(0);
    b.Text("Stale ends", 200);
    b.Text("Another program", 200);
    b.I32(3000);  // width
    b.I32(4000);  // length
    b.I32(500);
    b.I32(0);     // meters
    b.I32(4);
    for (int i = 0; i < 4; ++i) {
        b.I32(KindJump);
        b.F32(1000.0f + 700.0f * static_cast<float>(i));
        b.F32(1500.0f);
        b.I32(0);     // size
        b.I32(90);    // angle
        b.I32(0);
        b.I32(0);
        b.I32(0);     // selected
        b.I32(0);     // text colour
        b.I32(0);     // opaque
        b.I32(0xFFFFFF);
        b.I32(-16);   // font: height, width, escapement, orientation, weight
        b.I32(0);
        b.I32(0);
        b.I32(0);
        b.I32(400);
        b.Zeros(8);
        b.Text("Arial", 32);
        b.Zeros(500);  // text
    }
    const std::vector<std::vector<Leg>> paths = {
        {{0, 0, 1, 1, 10, 10, {}}, {1, 0, 2, 1, 3900, 2900, {2000, 1300}}, {2, 0, 3, 1, 0, 0, {}}},
        {},
        {{3, 1, 2, 0, 50, 2950, {}}, {2, 1, 1, 0, 3950, 50, {}}},
        {},
    };
    for (size_t k = 0; k < paths.size(); ++k) {
        b.I32(static_cast<int32_t>(paths[k].size()));
        for (const Leg& leg : paths[k]) {
            b.Zeros(4);  // selected, padding
            b.I32(static_cast<int32_t>(k));
            b.I32(leg.from);
            b.I32(leg.fromAnchor);
            b.I32(60);  // the middle of the 1.2 m anchor line
            b.F32(leg.staleX);
            b.F32(leg.staleY);
            b.I32(leg.to);
            b.I32(leg.toAnchor);
            b.I32(60);
            b.F32(leg.staleX);
            b.F32(leg.staleY);
            const int bends = static_cast<int>(leg.bends.size() / 2);
            b.I32(bends);
            for (float v : leg.bends)
                b.F32(v);
            b.Zeros((20 - bends) * 8);
            b.Zeros(8);  // reserved
        }
    }
    b.Zeros(200 * 16);  // no numbers
    return b.data;
}

// One path's figures as a place shows them.
struct Figures {
    QString length;                 // "76.7 m"
    QString sct, mct;               // "57 s"
    std::vector<double> distances;  // display unit, to a tenth
    std::vector<int> order;
};

class FiguresAgreeTest : public EditorViewTest {
protected:
    void TearDown() override
    {
        delete app->m_checkWindow.data();
        EditorViewTest::TearDown();
    }

    void Load(const QString& path)
    {
        ASSERT_EQ(ReadDesign(*app, QFile::encodeName(path).toStdString(), app->m_textDefaults.font), 1) << path.toStdString();
        app->m_picture.backgroundStale = 1;
        Repaint();
    }

    // The Course Check window's list, opened anew on the design shown in a
    // view of the given size.
    std::map<int, Figures> WindowFigures(int width, int height)
    {
        delete app->m_checkWindow.data();
        view->resize(width, height);
        QApplication::processEvents();
        app->m_picture.backgroundStale = 1;
        Repaint();
        QTest::keyClick(view.get(), Qt::Key_F5);  // the button may lie beyond a small window
        QApplication::processEvents();
        std::map<int, Figures> shown;
        CCourseCheckWindow* window = app->m_checkWindow.data();
        EXPECT_NE(window, nullptr);
        if (!window)
            return shown;
        QTreeWidget* list = window->Results();
        const CourseCheck& check = window->Check();
        EXPECT_EQ(list->topLevelItemCount(), static_cast<int>(check.paths.size()));
        for (int i = 0; i < list->topLevelItemCount() && i < static_cast<int>(check.paths.size()); ++i) {
            const QTreeWidgetItem* top = list->topLevelItem(i);
            const PathCheck& p = check.paths[i];
            shown[p.slot] = Figures{top->text(1), top->text(3), top->text(4), p.distances, p.order};
        }
        return shown;
    }

    // What the readout shows for each path: the path made current, drawn.
    std::map<int, int> Readouts()
    {
        std::map<int, int> whole;
        const int current = app->m_nPathSlot;
        for (int slot = 0; slot < kPathCount; ++slot) {
            app->m_nPathSlot = slot;
            Repaint();
            whole[slot] = WholeUnits(app->m_paths[slot].length);
        }
        app->m_nPathSlot = current;
        return whole;
    }

    // The path lines of the PDF that Eksport writes: "Black Path: 76 m".
    std::map<int, int> PdfFigures(const QString& pdf)
    {
        int error = 0;
        EXPECT_TRUE(ExportPdf(app->Output(), pdf, &error)) << error;
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0);
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        const char* const labels[kPathCount] = {"Black Path:", "White Path:", "Black Dash:", "White Dash Path:"};
        std::map<int, int> whole;
        for (int slot = 0; slot < kPathCount; ++slot) {
            const QRegularExpression line(QStringLiteral("^\\s*%1\\s+(\\d+) m\\s*$")
                                              .arg(QRegularExpression::escape(QLatin1String(labels[slot]))),
                                          QRegularExpression::MultilineOption);
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch())
                whole[slot] = m.captured(1).toInt();
        }
        return whole;
    }

    // The built program run with `arguments` and the preferences this
    // application read, without a display; its standard output.
    QByteArray RunProgram(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QFileInfo(PreferencesFileName()).absoluteDir().absoluteFilePath(QStringLiteral("..")));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELMORA_BINARY_DIR "/velmora"), arguments);
        EXPECT_TRUE(process.waitForFinished(120000) && process.exitCode() == 0)
            << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    // The head line of each path in the figures block of the course sheet
    // that `velmora --sheet` writes: "Black Path: length 76.7 m · 6
    // obstacles · SCT 22 s · MCT 33 s".
    std::map<int, Figures> SheetHeads(const QString& file)
    {
        const QString pdf = folder.path() + QStringLiteral("/sheet.pdf");
        QFile::remove(pdf);
        RunProgram({QStringLiteral("--sheet"), pdf, file});
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0);
        // The reader spaces words of one line apart as it sees fit.
        const QString text =
            QString::fromUtf8(process.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
        std::map<int, Figures> heads;
        for (int slot = 0; slot < kPathCount; ++slot) {
            const QRegularExpression head(
                QStringLiteral("^\\s*%1: length ([0-9.]+ \\w+) · \\d+ obstacles · SCT (\\d+ s) · MCT (\\d+ s)")
                    .arg(QRegularExpression::escape(QLatin1String(PathName(slot)))),
                QRegularExpression::MultilineOption);
            const QRegularExpressionMatch m = head.match(text);
            if (m.hasMatch())
                heads[slot] = Figures{m.captured(1), m.captured(2), m.captured(3), {}, {}};
        }
        return heads;
    }

    // `velmora --info --json` of the file.
    QJsonArray InfoPaths(const QString& file)
    {
        const QJsonObject info =
            QJsonDocument::fromJson(RunProgram({QStringLiteral("--info"), QStringLiteral("--json"), file}))
                .array()
                .at(0)
                .toObject();
        EXPECT_EQ(info.value(QStringLiteral("rules")).toString().toStdString(), app->m_check.rules.name);
        EXPECT_DOUBLE_EQ(info.value(QStringLiteral("speed")).toDouble(), app->m_check.speed);
        EXPECT_DOUBLE_EQ(info.value(QStringLiteral("factor")).toDouble(), app->m_check.factor);
        return info.value(QStringLiteral("paths")).toArray();
    }

    // Everything for one design file; `shown` receives the window's figures.
    void ExpectAgreement(const QString& file, std::map<int, Figures>& shown)
    {
        Load(file);
        const std::map<int, Figures> large = WindowFigures(1170, 770);
        shown = large;
        const std::map<int, Figures> small = WindowFigures(700, 460);
        const std::map<int, int> readouts = Readouts();
        const std::map<int, int> pdf = PdfFigures(folder.path() + QStringLiteral("/figures.pdf"));
        const QJsonArray info = InfoPaths(file);
        const std::map<int, Figures> sheet = SheetHeads(file);
        EXPECT_EQ(sheet.size(), large.size()) << "every path checked has its figures on the sheet";

        EXPECT_FALSE(large.empty());
        EXPECT_EQ(static_cast<size_t>(info.size()), large.size());
        for (const QJsonValue& value : info) {
            const QJsonObject p = value.toObject();
            const int slot = p.value(QStringLiteral("slot")).toInt();
            SCOPED_TRACE("path " + std::to_string(slot));
            ASSERT_TRUE(large.count(slot));
            ASSERT_TRUE(small.count(slot));
            const Figures& w = large.at(slot);
            const Figures& s = small.at(slot);
            EXPECT_EQ(w.length, s.length);
            EXPECT_EQ(w.sct, s.sct);
            EXPECT_EQ(w.mct, s.mct);
            EXPECT_EQ(w.distances, s.distances);
            EXPECT_EQ(w.order, s.order);
            if (sheet.count(slot)) {
                EXPECT_EQ(w.length, sheet.at(slot).length);
                EXPECT_EQ(w.sct, sheet.at(slot).sct);
                EXPECT_EQ(w.mct, sheet.at(slot).mct);
            }

            const double length = p.value(QStringLiteral("length")).toDouble();  // to a hundredth
            const QString unit = app->m_course.feet ? QStringLiteral("yd") : QStringLiteral("m");
            if (!app->m_course.feet)
                EXPECT_EQ(w.length, QStringLiteral("%1 %2").arg(length, 0, 'f', 1).arg(unit));
            EXPECT_EQ(w.sct, QStringLiteral("%1 s").arg(p.value(QStringLiteral("sct")).toInt()));
            EXPECT_EQ(w.mct, QStringLiteral("%1 s").arg(p.value(QStringLiteral("mct")).toInt()));
            std::vector<int> order;
            for (const QJsonValue& o : p.value(QStringLiteral("order")).toArray())
                order.push_back(o.toInt());
            EXPECT_EQ(order, w.order);
            std::vector<double> distances;
            for (const QJsonValue& d : p.value(QStringLiteral("distances")).toArray())
                distances.push_back(d.toDouble());
            EXPECT_EQ(distances, w.distances);
            const QJsonArray kinds = p.value(QStringLiteral("kinds")).toArray();
            ASSERT_EQ(kinds.size(), static_cast<int>(order.size()));
            for (size_t k = 0; k < order.size(); ++k)
                EXPECT_EQ(kinds[static_cast<int>(k)].toString(),
                          QString::fromUtf8(JudgeKindName(app->m_items[order[k]].kind)));

            // Whole meters (feet) of the same length, truncated.
            EXPECT_EQ(readouts.at(slot), static_cast<int>(std::floor(length + 1e-9)));
            if (readouts.at(slot) > 0) {
                ASSERT_TRUE(pdf.count(slot)) << "no PDF line";
                EXPECT_EQ(pdf.at(slot), readouts.at(slot));
            }
        }
    }

    QTemporaryDir folder;
};

TEST_F(FiguresAgreeTest, OnTheCommittedDesigns)
{
    ASSERT_TRUE(folder.isValid());
    const QStringList files =
        QDir(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data")).entryList({QStringLiteral("*.vmx")}, QDir::Files);
    ASSERT_GE(files.size(), 5);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        std::map<int, Figures> shown;
        ExpectAgreement(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/") + name, shown);
    }
}

TEST_F(FiguresAgreeTest, OnADesignWithEveryEndStoredAwayFromItsAnchor)
{
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.path() + QStringLiteral("/stale.vmx");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray bytes = IndependentDesign();
    ASSERT_EQ(bytes.size(), 478 + 604 * 4 + 16 + 220 * 5 + 3200) << "the layout of the format description";
    out.write(bytes);
    out.close();

    std::map<int, Figures> shown;
    ExpectAgreement(file, shown);
    // The figures of the geometry, not of the stored ends: bar to bar is
    // the 7 m between the jumps' centres.
    ASSERT_TRUE(shown.count(0));
    ASSERT_TRUE(shown.count(2));
    EXPECT_EQ(shown.at(0).order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(shown.at(0).distances[0], 7.0);
    EXPECT_GT(shown.at(0).distances[1], 7.0) << "the bent segment is longer";
    EXPECT_EQ(shown.at(0).distances[2], 7.0);
    EXPECT_EQ(shown.at(2).order, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(shown.at(2).distances, (std::vector<double>{7.0, 7.0}));
    EXPECT_EQ(shown.at(2).length, QStringLiteral("14.0 m"));  // 2 x 6 m between the anchors, 2 x 1 m over the bars
}

}  // namespace
