// Copy, cut, paste and duplicate through the view's keys and the real
// clipboard.
#include "EditorViewFixture.h"

#include <QClipboard>
#include <QMimeData>

#include <cstring>

class EditorClipboardTest : public EditorViewTest {
protected:
    void SetUp() override
    {
        EditorViewTest::SetUp();
        app->m_course.grid = 500;
        jump = AddItem(KindJump, 1000, 1000);
        tunnel = AddItem(KindTunnel, 2000, 1400);
        CourseItem& t = app->m_items[tunnel];
        t.angle = 30;
        t.size = 20;
        t.bendStart = 40;
        t.bendEnd = 320;
        text = AddItem(KindText, 3000, 500);
        std::strcpy(app->m_items[text].text, "Start \xC3\xA6");
        app->m_editor.ResetUndoHistory();
        Repaint();
        QGuiApplication::clipboard()->clear();
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QTest::keyClick(view.get(), Qt::Key(key), mods);
    }
    // The jump and the tunnel selected by clicks.
    void SelectJumpAndTunnel()
    {
        Click(At(1000, 1000));
        Click(At(2000, 1400), Qt::ControlModifier);
        ASSERT_EQ(app->m_items[jump].selected, 1);
        ASSERT_EQ(app->m_items[tunnel].selected, 1);
    }
    // Element i is element j moved by (dx, dy), with all else the same.
    void ExpectCopyOf(int i, int j, float dx, float dy)
    {
        const CourseItem& a = app->m_items[i];
        const CourseItem& b = app->m_items[j];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_NEAR(a.x, b.x + dx, 0.01);
        EXPECT_NEAR(a.y, b.y + dy, 0.01);
        EXPECT_EQ(a.angle, b.angle);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.bendStart, b.bendStart);
        EXPECT_EQ(a.bendEnd, b.bendEnd);
        EXPECT_STREQ(a.text, b.text);
    }
    int jump = -1, tunnel = -1, text = -1;
};

TEST_F(EditorClipboardTest, CopyPastesUnderThePointerAsOneUndoStep)
{
    SelectJumpAndTunnel();
    Key(Qt::Key_C);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-velmora-elements")));
    EXPECT_EQ(data->text(), QStringLiteral("Jump at 10.0, 10.0 m\nTunnel at 20.0, 14.0 m, angle 30, size 20, bends 40 "
                                           "and 320\n"));
    EXPECT_EQ(app->m_nItems, 3);

    // The middle of the two goes under the pointer: (1500, 1200) to (2500, 2200).
    const QPoint there = At(2500, 2200);
    Move(there);
    Key(Qt::Key_V);
    ASSERT_EQ(app->m_nItems, 5);
    const QPointF c = Course(there);
    ExpectCopyOf(3, jump, c.x() - 1500, c.y() - 1200);
    ExpectCopyOf(4, tunnel, c.x() - 1500, c.y() - 1200);
    EXPECT_EQ(app->m_items[3].selected, 1);
    EXPECT_EQ(app->m_items[4].selected, 1);
    EXPECT_EQ(app->m_items[jump].selected, 0);

    Key(Qt::Key_Z);
    EXPECT_EQ(app->m_nItems, 3);
    Key(Qt::Key_Y);
    EXPECT_EQ(app->m_nItems, 5);
}

TEST_F(EditorClipboardTest, DuplicateIsOneGridStepAwayAndKeepsTheText)
{
    Click(At(3010, 510));
    ASSERT_EQ(app->m_items[text].selected, 1);
    Key(Qt::Key_D);
    ASSERT_EQ(app->m_nItems, 4);
    ExpectCopyOf(3, text, 500, 500);
    EXPECT_EQ(app->m_items[3].selected, 1);
    EXPECT_EQ(app->m_items[text].selected, 0);
    // Again: a duplicate of the duplicate.
    Key(Qt::Key_D);
    ASSERT_EQ(app->m_nItems, 5);
    ExpectCopyOf(4, text, 1000, 1000);
    Key(Qt::Key_Z);
    Key(Qt::Key_Z);
    EXPECT_EQ(app->m_nItems, 3);
}

TEST_F(EditorClipboardTest, CutRemovesAndPasteOffTheFieldGoesOneGridStepAway)
{
    SelectJumpAndTunnel();
    Key(Qt::Key_X);
    ASSERT_EQ(app->m_nItems, 1);
    EXPECT_EQ(app->m_items[0].kind, KindText);
    Move(QPoint(60, 600));  // over the panel
    Key(Qt::Key_V);
    ASSERT_EQ(app->m_nItems, 3);
    EXPECT_EQ(app->m_items[1].kind, KindJump);
    EXPECT_NEAR(app->m_items[1].x, 1500, 0.01);
    EXPECT_NEAR(app->m_items[2].y, 1900, 0.01);
    // Cut and paste: two steps.
    Key(Qt::Key_Z);
    EXPECT_EQ(app->m_nItems, 1);
    Key(Qt::Key_Z);
    EXPECT_EQ(app->m_nItems, 3);
    EXPECT_NEAR(app->m_items[jump].x, 1000, 0.01);
}

TEST_F(EditorClipboardTest, PasteBeyondTheElementLimitAddsNothingAndSaysSo)
{
    SelectJumpAndTunnel();
    Key(Qt::Key_C);
    while (app->m_nItems < kMaxItems - 1)
        AppendItem(*app, KindJump, 500, 2500, app->m_textDefaults);
    app->m_editor.RecordUndoStep();
    Move(At(2000, 2000));
    Key(Qt::Key_V);
    EXPECT_EQ(app->m_nItems, kMaxItems - 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("at most 100 elements"))) << messages[0].toStdString();
    EXPECT_FALSE(app->m_editor.RecordUndoStep());
}

TEST_F(EditorClipboardTest, ForeignTextOnTheClipboardPastesNothing)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("Jump at 10.0, 10.0 m\n"));
    Move(At(2000, 2000));
    Key(Qt::Key_V);
    EXPECT_EQ(app->m_nItems, 3);
    EXPECT_TRUE(messages.isEmpty());
}
