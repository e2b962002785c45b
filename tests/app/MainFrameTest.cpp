// The main window with its view and the docked Course Check, driven by key
// and pointer events: saving in place with the title's mark, and the
// editor's keys from the Check.
#include "app/MainFrame.h"
#include "app/VelmoraApp.h"
#include "app/VelmoraView.h"
#include "model/DesignFile.h"
#include "tests/output/DialogDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messageHook = [this](const QString& text) { messages << text; };
        app = std::make_unique<CVelmoraApp>();
        ASSERT_TRUE(app->InitInstance(false));
        QFile::remove(app->WorkingCopyPath());
        app->m_pFrame = new CMainFrame();  // the application deletes it
        frame = app->m_pFrame;
        frame->resize(1500, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        view = frame->View();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        app.reset();
        g_messageHook = nullptr;
    }

    // A design file with three jumps.
    QString WriteJumps(const char* name)
    {
        auto design = std::make_unique<CourseModel>();
        SetCourseDefaults(design->m_course);
        for (int i = 0; i < 3; ++i)
            AppendItem(*design, KindJump, 1000.0f + 1000.0f * i, 1500, app->m_textDefaults);
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(WriteDesign(*design, QFile::encodeName(path).toStdString()));
        return path;
    }
    // The first jump's x as the file on disk holds it.
    float FirstXOnDisk(const QString& path)
    {
        auto design = std::make_unique<CourseModel>();
        EXPECT_TRUE(ReadDesign(*design, QFile::encodeName(path).toStdString(), app->m_textDefaults.font));
        return design->m_items[0].x;
    }
    // Keys to whatever widget has the focus, as the window system sends them.
    void Key(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(to, Qt::Key(key), mods);
        QApplication::processEvents();
    }
    // The first jump selected and moved right with an arrow key.
    void NudgeFirstJump()
    {
        app->m_items[0].selected = 1;
        Key(view, Qt::Key_Right);
    }

    std::unique_ptr<CVelmoraApp> app;
    CMainFrame* frame = nullptr;
    CVelmoraView* view = nullptr;
    QTemporaryDir folder;
    QStringList messages;
    SeenDialog seen;
};

TEST_F(MainFrameTest, CtrlSAfterOpenRewritesTheFileWithoutADialog)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled[*] \u2014 Velmora"));
    EXPECT_FALSE(frame->isWindowModified());

    const QString path = WriteJumps("ring.vmx");
    ASSERT_TRUE(app->m_editor.OpenDesignAsCourse(path));  // what Open does after its dialog
    app->m_editor.RecordUndoStep();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ring.vmx[*] \u2014 Velmora"));
    EXPECT_FALSE(frame->isWindowModified());

    NudgeFirstJump();
    EXPECT_FLOAT_EQ(app->m_items[0].x, 1010);
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_FLOAT_EQ(FirstXOnDisk(path), 1000);

    Key(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(seen.shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FLOAT_EQ(FirstXOnDisk(path), 1010);
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();

    // Undo brings back a state the file does not hold; redo the one it does.
    Key(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(frame->isWindowModified());
    Key(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(frame->isWindowModified());
}

TEST_F(MainFrameTest, CtrlShiftSAndUntitledCtrlSAsk)
{
    const QString path = WriteJumps("first.vmx");
    ASSERT_TRUE(app->m_editor.OpenDesignAsCourse(path));
    app->m_editor.RecordUndoStep();

    // Ctrl+Shift+S asks; the file chosen becomes the design's file.
    AnswerNextFileDialog(seen, -1, folder.filePath(QStringLiteral("second.vmx")));
    Key(view, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("second.vmx[*] \u2014 Velmora"));
    NudgeFirstJump();
    seen = SeenDialog();
    Key(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(seen.shown);
    EXPECT_FLOAT_EQ(FirstXOnDisk(folder.filePath(QStringLiteral("second.vmx"))), 1010);
    EXPECT_FLOAT_EQ(FirstXOnDisk(path), 1000);

    // New Design has no file: Ctrl+S asks (Escape: nothing written).
    app->m_editor.Dispatch(CmdNewDesign, CommandEvent);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled[*] \u2014 Velmora"));
    EXPECT_FALSE(frame->isWindowModified());
    AnswerNextFileDialog(seen, -1, QString());
    Key(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled[*] \u2014 Velmora"));
}

TEST_F(MainFrameTest, CourseCheckDocksAtTheRightAndPassesTheEditorKeys)
{
    const QString path = WriteJumps("dock.vmx");
    ASSERT_TRUE(app->m_editor.OpenDesignAsCourse(path));
    app->m_editor.RecordUndoStep();
    const int fullWidth = view->width();

    Key(view, Qt::Key_F5);
    QDockWidget* dock = frame->CheckDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(frame->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    ASSERT_EQ(dock->widget(), app->m_checkWindow.data());
    EXPECT_FALSE(app->m_checkWindow->isWindow());
    EXPECT_TRUE(app->m_checkWindow->isVisible());
    QApplication::processEvents();
    EXPECT_GT(dock->x(), view->x() + view->width() - 1) << "beside the field, not over it";
    EXPECT_LT(view->width(), fullWidth);

    // The focus in the Check's list: the editor's keys still work.
    NudgeFirstJump();
    EXPECT_FLOAT_EQ(app->m_items[0].x, 1010);
    QTreeWidget* list = app->m_checkWindow->Results();
    list->setFocus();
    Key(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(app->m_items[0].x, 1000);
    Key(list, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(app->m_items[0].x, 1010);
    Key(list, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(FirstXOnDisk(path), 1010);

    // Floating, the same.
    dock->setFloating(true);
    QApplication::processEvents();
    Key(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(app->m_items[0].x, 1000);

    // Closed, F5 from the main window opens it again.
    dock->close();
    EXPECT_FALSE(dock->isVisible());
    Key(view, Qt::Key_F5);
    EXPECT_TRUE(dock->isVisible());
}

TEST_F(MainFrameTest, FixedRuleSetLimitsLookReadOnly)
{
    Key(view, Qt::Key_F5);
    CCourseCheckWindow* check = app->m_checkWindow.data();
    ASSERT_NE(check, nullptr);
    auto look = [&](int i) { return check->LimitField(i)->palette().color(QPalette::Base); };
    check->RuleSetBox()->setCurrentIndex(0);  // FCI
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(check->LimitField(i)->isReadOnly());
        EXPECT_EQ(look(i), check->palette().color(QPalette::Window)) << i;
    }
    check->RuleSetBox()->setCurrentIndex(1);  // Custom
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(check->LimitField(i)->isReadOnly());
        EXPECT_EQ(look(i), check->palette().color(QPalette::Base)) << i;
        EXPECT_NE(look(i), check->palette().color(QPalette::Window)) << i;
    }
}

}  // namespace
