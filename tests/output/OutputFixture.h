// Common ground of the output tests: a fresh application with a field on
// the "screen", the program's bitmaps, recorded messages, a temporary folder
// and small helpers around the command-line tools that read what we write.
#pragma once

#include "app/VelmoraApp.h"
#include "model/DesignFile.h"
#include "output/OutputCommon.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

class OutputFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        g_messageHook = [this](const QString& text) { messages << text; };
        app.InitInstance(false);
        if (!app.m_bank.m_pGrass)
            app.m_bank.LoadBitmaps();
        // The field as the screen shows a 4000 x 3000 course.
        app.m_layout.fieldWidth = 800;
        app.m_layout.fieldHeight = 600;
        app.m_fScale = 0.2f;
        FitCourseSurface(app.m_layout.fieldWidth, app.m_layout.fieldHeight);
        app.m_bank.m_szOutputPath = folder.path();
        app.m_bank.m_szOpenPath = folder.path();
    }
    void TearDown() override
    {
        g_messageHook = nullptr;
    }

    QString InFolder(const QString& name) const
    {
        return folder.path() + QLatin1Char('/') + name;
    }

    // Reads a design of tests/data into the application.
    void LoadFixture(const char* name)
    {
        const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/data/" + name;
        ASSERT_EQ(ReadDesign(app, path, app.m_textDefaults.font), 1) << path;
    }

    void SetCourseTexts(const char* cp1252Name, const char* cp1252Designer)
    {
        std::strncpy(app.m_course.name, cp1252Name, sizeof app.m_course.name - 1);
        std::strncpy(app.m_course.designer, cp1252Designer, sizeof app.m_course.designer - 1);
    }

    // Standard output of a tool; fails the test when it does not run cleanly.
    static QString Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        const bool finished = process.waitForFinished(60000);
        EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            << program.toStdString() << ": " << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static QByteArray FileStart(const QString& path, int bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.read(bytes);
    }

    // Files in the folder, hidden ones included.
    QStringList FolderEntries() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A path nobody can write: its folder is a regular file.
    QString UnwritablePath(const QString& name)
    {
        QFile blocker(InFolder(QStringLiteral("blocker")));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        return InFolder(QStringLiteral("blocker/") + name);
    }

    CVelmoraApp app;
    QTemporaryDir folder;
    QStringList messages;
};

// Colour distance of two pixels, the largest component difference.
inline int ColourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}
