// The Course Setup dialog driven as a user would, on the offscreen platform.
#include "app/VelmoraApp.h"
#include "model/DesignFile.h"
#include "model/TextField.h"
#include "settings/DlgSetup.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

template <typename T>
T* Child(const QWidget& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(nullptr, child) << name;
    return child;
}

// Types text as key presses that carry the characters, as an input method
// does for letters that have no key of their own.
void TypeText(QWidget* w, const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, n);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QApplication::sendEvent(w, &release);
        i += n - 1;
    }
}

// Replaces the text of a box the way a user does: select all, type.
void TypeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCourseDefaults(m_app.m_course);
        std::strcpy(m_app.m_course.name, "Agility 1");
        std::strcpy(m_app.m_course.designer, "Kari Nordmann");
        m_app.m_course.length = 4050;
        m_app.m_course.width = 3000;
        m_app.m_course.grid = 500;
        m_app.m_course.feet = 0;
    }

    CVelmoraApp m_app;
};

TEST_F(SetupDialogTest, ShowsTheTemplateControlsAndTheCourse)
{
    CDlgSetup dialog(m_app);
    dialog.show();
    EXPECT_EQ(QStringLiteral("Course Setup"), dialog.windowTitle());

    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"Course Designer:", "Course Name:", "Measurements", "Course Length:", "Course Width:",
                             "Grid Size:"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;

    EXPECT_EQ(QStringLiteral("Kari Nordmann"), Child<QLineEdit>(dialog, "designerEdit")->text());
    EXPECT_EQ(QStringLiteral("Agility 1"), Child<QLineEdit>(dialog, "nameEdit")->text());
    EXPECT_EQ(QStringLiteral("40"), Child<QLineEdit>(dialog, "lengthEdit")->text());
    EXPECT_EQ(QStringLiteral("30"), Child<QLineEdit>(dialog, "widthEdit")->text());
    EXPECT_EQ(QStringLiteral("5"), Child<QLineEdit>(dialog, "gridEdit")->text());
    EXPECT_EQ(QStringLiteral("Meters"), Child<QRadioButton>(dialog, "metersRadio")->text());
    EXPECT_EQ(QStringLiteral("Feet"), Child<QRadioButton>(dialog, "feetRadio")->text());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "metersRadio")->isChecked());
    for (const char* unit : {"lengthUnit", "widthUnit", "gridUnit"})
        EXPECT_EQ(QStringLiteral("Meters"), Child<QLabel>(dialog, unit)->text()) << unit;
    EXPECT_EQ(QStringLiteral("OK"), Child<QPushButton>(dialog, "okButton")->text());
    EXPECT_TRUE(Child<QPushButton>(dialog, "okButton")->isDefault());
    EXPECT_EQ(QStringLiteral("Cancel"), Child<QPushButton>(dialog, "cancelButton")->text());

    // Every control lies inside the dialog and no two overlap.
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(dialog.rect().contains(controls[i]->geometry())) << controls[i]->objectName().toStdString();
        for (int j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
    }

    QDir().mkpath(QStringLiteral(VELMORA_BINARY_DIR "/artifacts"));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(VELMORA_BINARY_DIR "/artifacts/dlg-setup.png")));
}

TEST_F(SetupDialogTest, FeetCourseOpensWithFeetCheckedAndLabelled)
{
    m_app.m_course.feet = 1;
    CDlgSetup dialog(m_app);
    dialog.show();
    EXPECT_TRUE(Child<QRadioButton>(dialog, "feetRadio")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "metersRadio")->isChecked());
    for (const char* unit : {"lengthUnit", "widthUnit", "gridUnit"})
        EXPECT_EQ(QStringLiteral("Feet"), Child<QLabel>(dialog, unit)->text()) << unit;
}

struct SetupCase {
    const char* what;
    const char* length;  // nullptr: left as shown
    const char* width;
    const char* grid;
    bool clickFeet;
    int32_t expectLength, expectWidth, expectGrid, expectFeet;
};

TEST_F(SetupDialogTest, OkStoresTheEntries)
{
    const SetupCase cases[] = {
        {"unchanged 40.5 x 30 keeps whole meters", nullptr, nullptr, nullptr, false, 4000, 3000, 500, 0},
        {"length 5 becomes the minimum", "5", nullptr, nullptr, false, 1000, 3000, 500, 0},
        {"grid 0 becomes the minimum", nullptr, nullptr, "0", false, 4000, 3000, 100, 0},
        {"empty boxes become the minimums", "", "", "", false, 1000, 1000, 100, 0},
        {"six digits", "999999", "10", "1", false, 99999900, 1000, 100, 0},
        {"meters to feet keeps the numbers", nullptr, nullptr, nullptr, true, 4000, 3000, 500, 1},
        {"typed numbers survive a click on feet", "60", "45", "10", true, 6000, 4500, 1000, 1},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        CDlgSetup dialog(m_app);
        dialog.show();
        if (c.length)
            TypeInto(Child<QLineEdit>(dialog, "lengthEdit"), QString::fromLatin1(c.length));
        if (c.width)
            TypeInto(Child<QLineEdit>(dialog, "widthEdit"), QString::fromLatin1(c.width));
        if (c.grid)
            TypeInto(Child<QLineEdit>(dialog, "gridEdit"), QString::fromLatin1(c.grid));
        if (c.clickFeet) {
            QTest::mouseClick(Child<QRadioButton>(dialog, "feetRadio"), Qt::LeftButton);
            EXPECT_EQ(QStringLiteral("Feet"), Child<QLabel>(dialog, "gridUnit")->text());
        }
        QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(c.expectLength, m_app.m_course.length);
        EXPECT_EQ(c.expectWidth, m_app.m_course.width);
        EXPECT_EQ(c.expectGrid, m_app.m_course.grid);
        EXPECT_EQ(c.expectFeet, m_app.m_course.feet);
        EXPECT_STREQ("Agility 1", m_app.m_course.name);
        EXPECT_STREQ("Kari Nordmann", m_app.m_course.designer);
    }
}

TEST_F(SetupDialogTest, SizeBoxesTakeAtMostSixDigits)
{
    CDlgSetup dialog(m_app);
    dialog.show();
    QLineEdit* length = Child<QLineEdit>(dialog, "lengthEdit");
    TypeInto(length, QStringLiteral("-12a3.4 5678901"));
    EXPECT_EQ(QStringLiteral("123456"), length->text());
}

TEST_F(SetupDialogTest, NamesKeepEveryCharacter)
{
    CDlgSetup dialog(m_app);
    dialog.show();
    QLineEdit* designer = Child<QLineEdit>(dialog, "designerEdit");
    TypeInto(designer, QString());
    TypeText(designer, QStringLiteral("Åse Ødegård 🐕"));
    QLineEdit* name = Child<QLineEdit>(dialog, "nameEdit");
    TypeInto(name, QString(250, QLatin1Char('n')));
    EXPECT_EQ(199, name->text().size());
    QTest::keyClick(name, Qt::Key_Return);  // Enter in a box presses OK
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_STREQ("\u00c5se \u00d8deg\u00e5rd \U0001F415", m_app.m_course.designer);
    EXPECT_EQ(std::string(199, 'n'), std::string(m_app.m_course.name));
}

std::string Repeat(const char* s, int n)
{
    std::string out;
    for (int k = 0; k < n; ++k)
        out += s;
    return out;
}

// A box takes what the design file's 200-byte field holds, counted in the
// bytes of the encoding the design is written in: 199 characters while
// every text is Western European (cp1252), else 199 bytes of UTF-8, two for
// an accented, Greek or Cyrillic letter. Typing stops there.
TEST_F(SetupDialogTest, NamesTakeWhatTheirFieldHolds)
{
    const std::string longText = Repeat("\u00e9", 499);  // 998 bytes in UTF-8
    const struct {
        const char* what;
        std::string elementText;   // the text of a text item of the design
        std::string nameTyped;
        std::string designerTyped;
        std::string nameKept;
        std::string designerKept;
    } cases[] = {
        {"Czech letters, two bytes each", "", "Trial", Repeat("\u0159", 120), "Trial", Repeat("\u0159", 99)},
        {"Western accented letters, one byte each", "", "Trial", Repeat("\u00e9", 250), "Trial",
         Repeat("\u00e9", 199)},
        {"four-byte characters are never split", "", "Trial", Repeat("\U0001F415", 60), "Trial",
         Repeat("\U0001F415", 49)},
        {"a Czech letter beside a long Western name", "", Repeat("\u00e9", 150), "Zden\u011bk",
         Repeat("\u00e9", 150), "Zdenk"},
        {"a Czech letter beside a Western text too long for UTF-8", longText, "Trial",
         "Zden\u011bk \u00e9", "Trial", "Zdenk \u00e9"},
        {"Greek beside a Czech name", "", "\u0158eh\u00e1k", Repeat("\u03a9", 120), "\u0158eh\u00e1k",
         Repeat("\u03a9", 99)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCourse(m_app);
        TextDefaults defaults{};
        defaults.font = DefaultTextFont();
        AppendItem(m_app, KindText, 100.0f, 100.0f, defaults);
        SetHeldText(c.elementText, m_app.m_items[0].text, sizeof m_app.m_items[0].text);
        CDlgSetup dialog(m_app);
        dialog.show();
        QLineEdit* name = Child<QLineEdit>(dialog, "nameEdit");
        QLineEdit* designer = Child<QLineEdit>(dialog, "designerEdit");
        TypeInto(designer, QString());
        TypeInto(name, QString());
        TypeText(name, QString::fromStdString(c.nameTyped));
        EXPECT_EQ(name->text().toStdString(), c.nameKept);
        TypeText(designer, QString::fromStdString(c.designerTyped));
        EXPECT_EQ(designer->text().toStdString(), c.designerKept);
        QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        ASSERT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_EQ(std::string(m_app.m_course.name), c.nameKept);
        EXPECT_EQ(std::string(m_app.m_course.designer), c.designerKept);
        // Written, the design loses nothing.
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(DesignToBytes(m_app, bytes));
        auto back = std::make_unique<CourseModel>();
        ASSERT_EQ(ReadDesignFromBytes(*back, bytes.data(), bytes.size(), DefaultTextFont()), 1);
        EXPECT_EQ(std::string(back->m_course.designer), c.designerKept);
        EXPECT_EQ(std::string(back->m_items[0].text), c.elementText);
    }
}

// A paste is cut at the limit, after its last whole character.
TEST_F(SetupDialogTest, APasteIsCutAtTheLimit)
{
    CDlgSetup dialog(m_app);
    dialog.show();
    QLineEdit* designer = Child<QLineEdit>(dialog, "designerEdit");
    TypeInto(designer, QStringLiteral("ab"));
    designer->insert(QString::fromStdString(Repeat("\u041d", 150)));  // Cyrillic, two bytes each
    EXPECT_EQ(designer->text().toStdString(), "ab" + Repeat("\u041d", 98));
    TypeText(designer, QStringLiteral("c"));
    EXPECT_EQ(designer->text().toStdString(), "ab" + Repeat("\u041d", 98) + "c");
    TypeText(designer, QStringLiteral("d"));  // 200 bytes: no room
    EXPECT_EQ(designer->text().toStdString(), "ab" + Repeat("\u041d", 98) + "c");
}

TEST_F(SetupDialogTest, CancelChangesNothing)
{
    const CourseSettings before = m_app.m_course;
    for (bool useEscape : {false, true}) {
        SCOPED_TRACE(useEscape ? "Esc" : "Cancel");
        CDlgSetup dialog(m_app);
        dialog.show();
        TypeInto(Child<QLineEdit>(dialog, "nameEdit"), QStringLiteral("Other"));
        TypeInto(Child<QLineEdit>(dialog, "lengthEdit"), QStringLiteral("70"));
        QTest::mouseClick(Child<QRadioButton>(dialog, "feetRadio"), Qt::LeftButton);
        if (useEscape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(Child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        EXPECT_EQ(QDialog::Rejected, dialog.result());
        EXPECT_EQ(0, std::memcmp(&before, &m_app.m_course, sizeof before));
    }
}

TEST_F(SetupDialogTest, ExecReturnsWhenOkIsPressed)
{
    CDlgSetup dialog(m_app);
    QTimer::singleShot(0, &dialog, [&dialog] {
        TypeInto(dialog.findChild<QLineEdit*>(QStringLiteral("widthEdit")), QStringLiteral("25"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_EQ(2500, m_app.m_course.width);
}

struct ParseCase {
    const char* text;
    int32_t minimum;
    int32_t expected;
};

TEST(CourseUnitsFromText, ReadsDigitsAndLimits)
{
    const int32_t largest = std::numeric_limits<int32_t>::max() / 100 * 100;
    const ParseCase cases[] = {
        {"40", 1000, 4000},
        {"5", 1000, 1000},
        {"10", 1000, 1000},
        {"0", 100, 100},
        {"", 100, 100},
        {"abc", 1000, 1000},
        {"12abc", 1000, 1200},
        {"-50", 1000, 1000},
        {"-", 100, 100},
        {"999999", 1000, 99999900},
        {"21474836", 1000, largest},
        {"21474837", 1000, largest},
        {"99999999999999999999999", 1000, largest},
        {"-99999999999999999999999", 1000, 1000},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(c.expected, CourseUnitsFromText(QString::fromLatin1(c.text), c.minimum)) << '"' << c.text << '"';
}

}  // namespace

// A smaller field that would hide elements: the dialog says how many and
// the user goes back (nothing changes, the dialog stays) or on.
TEST_F(SetupDialogTest, SmallerFieldThatHidesElementsAsksFirst)
{
    const TextDefaults defaults{};
    AppendItem(m_app, KindJump, 3500, 1000, defaults);   // beyond 30 m
    AppendItem(m_app, KindTunnel, 1000, 2800, defaults); // beyond 25 m
    AppendItem(m_app, KindJump, 1000, 1000, defaults);
    struct Case {
        const char* what;
        const char* length;
        const char* width;
        const char* answer;      // the button pressed in the question, or null: no question
        int outside;
        bool accepted;
    } cases[] = {
        {"go back", "30", "25", "goBackButton", 2, false},
        {"go on", "30", "25", "goOnButton", 2, true},
        {"one element", "36", "25", "goOnButton", 1, true},
        {"all fit", "36", "29", nullptr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.m_course.length = 4050;
        m_app.m_course.width = 3000;
        CDlgSetup dialog(m_app);
        dialog.show();
        TypeInto(Child<QLineEdit>(dialog, "lengthEdit"), QString::fromLatin1(c.length));
        TypeInto(Child<QLineEdit>(dialog, "widthEdit"), QString::fromLatin1(c.width));
        QString asked;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !c.answer)
                return;
            EXPECT_EQ(box->objectName(), QStringLiteral("outsideQuestion"));
            asked = box->text();
            QTest::mouseClick(box->findChild<QPushButton*>(QLatin1String(c.answer)), Qt::LeftButton);
        });
        poll.start(5);
        QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        poll.stop();
        if (c.outside > 0)
            EXPECT_TRUE(asked.startsWith(QString::number(c.outside) + QLatin1Char(' '))) << asked.toStdString();
        else
            EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(m_app.m_course.length, c.accepted ? std::atoi(c.length) * 100 : 4050);
        EXPECT_EQ(m_app.m_course.width, c.accepted ? std::atoi(c.width) * 100 : 3000);
    }
}
