// Test runner: one QApplication on the offscreen platform (unless a display
// platform is asked for), Qt's test locations for documents, and a fresh
// settings folder for each run.
#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

void InitVelmoraResources();
void InstallFontSubstitutions();

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    InitVelmoraResources();
    InstallFontSubstitutions();
    // Preferences written by one run of the tests never reach the next.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
