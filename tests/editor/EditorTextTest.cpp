// Text items: placing one opens the Course Text dialog; what OK and Cancel
// leave in the item.
#include "EditorViewFixture.h"

#include "settings/DlgText.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>

class EditorTextTest : public EditorViewTest {
protected:
    // Answers the next Course Text dialog with `answer` as soon as it runs.
    void AnswerDialog(std::function<void(CDlgText&)> answer)
    {
        dialogsSeen = 0;
        auto* poll = new QTimer(view.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, answer] {
            auto* dialog = qobject_cast<CDlgText*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            ++dialogsSeen;
            dialogTitle = dialog->windowTitle();
            answer(*dialog);
        });
        poll->start();
    }
    static void SetText(CDlgText& dialog, const QString& text)
    {
        auto* box = dialog.findChild<QPlainTextEdit*>();
        ASSERT_NE(box, nullptr);
        box->setPlainText(text);
    }

    int dialogsSeen = 0;
    QString dialogTitle;
};

TEST_F(EditorTextTest, TextPlacedWithAClickOpensTheDialogAndOkWithNoTextRemovesIt)
{
    AddItem(KindJump, 3000, 2000);
    PressButton(KindText);
    Move(At(800, 800));
    const QPoint p = At(1000, 900);
    Move(p);
    ASSERT_EQ(app->m_nItems, 2);
    AnswerDialog([](CDlgText& dialog) {
        SetText(dialog, QString());
        dialog.accept();
    });
    Press(p);
    Release(p);

    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_EQ(dialogTitle, QStringLiteral("Course Text"));
    ASSERT_EQ(app->m_nItems, 1);
    EXPECT_EQ(app->m_items[0].kind, KindJump);
    EXPECT_FALSE(ButtonEnabled(33));
}

TEST_F(EditorTextTest, OkPutsTheTextAndStyleIntoTheNewItemWhereItWasClicked)
{
    PressButton(KindText);
    Move(At(800, 800));
    const QPoint p = At(1200, 600);
    Move(p);
    AnswerDialog([](CDlgText& dialog) {
        SetText(dialog, QStringLiteral("Start here"));
        dialog.m_crText = 0x0000FF;
        dialog.accept();
    });
    Press(p);
    Release(p);

    ASSERT_EQ(dialogsSeen, 1);
    ASSERT_EQ(app->m_nItems, 1);
    const CourseItem& item = app->m_items[0];
    EXPECT_STREQ(item.text, "Start here");
    EXPECT_EQ(item.textColour, 0x0000FFu);
    EXPECT_NEAR(item.x, Course(p).x(), 0.01);
    EXPECT_NEAR(item.y, Course(p).y(), 0.01);
    EXPECT_EQ(picture().selectedElement, &app->m_items[0]);
    // The next text item gets the same style.
    EXPECT_EQ(app->m_textDefaults.textColour, 0x0000FFu);
}

TEST_F(EditorTextTest, TextDraggedInOpensTheDialogOnRelease)
{
    const QPoint button = ButtonCentre(KindText);
    Move(button);
    Press(button);
    const QPoint drop = At(2000, 1500);
    Move(At(1500, 1000));
    Move(drop);
    AnswerDialog([](CDlgText& dialog) {
        SetText(dialog, QStringLiteral("Finish"));
        dialog.accept();
    });
    Release(drop);

    ASSERT_EQ(dialogsSeen, 1);
    ASSERT_EQ(app->m_nItems, 1);
    EXPECT_STREQ(app->m_items[0].text, "Finish");
    EXPECT_NEAR(app->m_items[0].x, Course(drop).x(), 0.01);
    EXPECT_TRUE(ButtonEnabled(50));
    EXPECT_TRUE(ButtonEnabled(33));
}

TEST_F(EditorTextTest, CancelKeepsTheItemAndItsStyleAndTheStyleBecomesTheDefault)
{
    const int index = AddItem(KindText, 1000, 1000);
    CourseItem& item = app->m_items[index];
    std::strcpy(item.text, "Keep me");
    item.textColour = 0x00FF00;
    item.backColour = 0x123456;
    item.opaque = 0;
    item.font.lfWeight = 700;
    app->m_textDefaults.textColour = 0x000000;
    Repaint();
    const QPoint inText(app->m_layout.fieldLeft + static_cast<int>(1000 * Scale()) + 6,
                        app->m_layout.fieldTop + static_cast<int>(1000 * Scale()) + 6);
    Click(inText);
    ASSERT_EQ(item.selected, 1);
    ASSERT_TRUE(ButtonEnabled(50));

    AnswerDialog([](CDlgText& dialog) {
        SetText(dialog, QStringLiteral("Changed"));
        dialog.m_crText = 0x0000FF;
        dialog.reject();
    });
    PressButton(50);

    ASSERT_EQ(dialogsSeen, 1);
    ASSERT_EQ(app->m_nItems, 1);
    EXPECT_STREQ(item.text, "Keep me");
    EXPECT_EQ(item.textColour, 0x00FF00u);
    EXPECT_EQ(item.backColour, 0x123456u);
    EXPECT_EQ(item.opaque, 0);
    EXPECT_EQ(item.font.lfWeight, 700);
    EXPECT_EQ(app->m_textDefaults.textColour, 0x00FF00u);
    EXPECT_EQ(app->m_textDefaults.backColour, 0x123456u);
    EXPECT_EQ(app->m_textDefaults.font.lfWeight, 700);
}

TEST_F(EditorTextTest, EditTextWithOkChangesTheSelectedItem)
{
    const int index = AddItem(KindText, 2000, 1000);
    std::strcpy(app->m_items[index].text, "Old");
    Repaint();
    const QPoint inText(app->m_layout.fieldLeft + static_cast<int>(2000 * Scale()) + 6,
                        app->m_layout.fieldTop + static_cast<int>(1000 * Scale()) + 6);
    Click(inText);
    AnswerDialog([](CDlgText& dialog) {
        SetText(dialog, QStringLiteral("New\nline"));
        dialog.accept();
    });
    PressButton(50);
    ASSERT_EQ(dialogsSeen, 1);
    EXPECT_STREQ(app->m_items[index].text, "New\r\nline");
}

// After a text item is placed and its dialog closes, "Delete Selected" and
// "Edit Text" match the selection: with OK the new item is the selection and
// both act on it; with Cancel the empty item is gone and both are off.
TEST_F(EditorTextTest, ButtonsMatchTheSelectionAfterThePlacedTextsDialogCloses)
{
    for (const bool dragged : {false, true}) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(dragged ? "dragged in" : "clicked") + (ok ? ", OK" : ", Cancel"));
            OpenView(4000, 3000);
            AddItem(KindJump, 3000, 2000);
            const QPoint drop = At(1000, 900);
            AnswerDialog([ok](CDlgText& dialog) {
                SetText(dialog, QStringLiteral("Start"));
                ok ? dialog.accept() : dialog.reject();
            });
            if (dragged) {
                Move(ButtonCentre(KindText));
                Press(ButtonCentre(KindText));
                Move(At(800, 800));
                Move(drop);
                Release(drop);
            } else {
                PressButton(KindText);
                Move(At(800, 800));
                Move(drop);
                Press(drop);
                Release(drop);
            }
            Repaint();
            ASSERT_EQ(dialogsSeen, 1);

            if (!ok) {
                EXPECT_EQ(app->m_nItems, 1);
                EXPECT_FALSE(HasSelection(*app));
                EXPECT_FALSE(ButtonEnabled(33));
                EXPECT_FALSE(ButtonEnabled(50));
                continue;
            }
            ASSERT_EQ(app->m_nItems, 2);
            CourseItem& text = app->m_items[1];
            EXPECT_EQ(text.selected, 1);
            EXPECT_EQ(app->m_items[0].selected, 0);
            EXPECT_TRUE(ButtonEnabled(33));
            EXPECT_TRUE(ButtonEnabled(50));

            // "Edit Text" opens the dialog on the new item.
            QString shown;
            AnswerDialog([&shown](CDlgText& dialog) {
                shown = dialog.findChild<QPlainTextEdit*>()->toPlainText();
                dialog.reject();
            });
            PressButton(50);
            EXPECT_EQ(dialogsSeen, 1);
            EXPECT_EQ(shown, QStringLiteral("Start"));
            EXPECT_EQ(app->m_nItems, 2);
            EXPECT_FALSE(HasSelection(*app));  // the dialog clears the selection
            EXPECT_FALSE(ButtonEnabled(33));
            EXPECT_FALSE(ButtonEnabled(50));
        }
    }
}

// Placed and confirmed again, the item is selected: "Delete Selected" removes
// it and nothing else.
TEST_F(EditorTextTest, DeleteSelectedRemovesThePlacedText)
{
    AddItem(KindJump, 3000, 2000);
    PressButton(KindText);
    Move(At(800, 800));
    const QPoint drop = At(1000, 900);
    Move(drop);
    AnswerDialog([](CDlgText& dialog) {
        SetText(dialog, QStringLiteral("Gone soon"));
        dialog.accept();
    });
    Press(drop);
    Release(drop);
    ASSERT_EQ(app->m_nItems, 2);
    PressButton(33);
    ASSERT_EQ(app->m_nItems, 1);
    EXPECT_EQ(app->m_items[0].kind, KindJump);
    EXPECT_FALSE(ButtonEnabled(33));
}
