#include "app/VelmoraApp.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(AppStateTest, StartUpDefaults)
{
    CVelmoraApp app;
    ASSERT_EQ(theApp, &app);
    ASSERT_TRUE(app.InitInstance(false));

    EXPECT_EQ(app.m_szProductName, "Velmora");
    EXPECT_EQ(app.m_szVersion, "V.2.1.");

    // Course: 40 x 30 meters, grid 5 meters, empty, in Obstacle Design.
    EXPECT_EQ(app.m_course.length, 4000);
    EXPECT_EQ(app.m_course.width, 3000);
    EXPECT_EQ(app.m_course.grid, 500);
    EXPECT_EQ(app.m_course.feet, 0);
    EXPECT_EQ(app.m_course.name[0], '\0');
    EXPECT_EQ(app.m_course.designer[0], '\0');
    EXPECT_EQ(app.m_nItems, 0);
    for (const CoursePath& path : app.m_paths)
        EXPECT_EQ(path.segmentCount, 0);
    EXPECT_EQ(app.m_nDesignLayer, ObstacleDesign);
    EXPECT_EQ(app.m_nPathSlot, 0);
    EXPECT_EQ(app.m_bGrassBackground, 1);
    EXPECT_EQ(app.m_bPlaceNumbers, 0);
    EXPECT_EQ(app.m_bRebuildBackground, 1);

    // Window placement and colours.
    EXPECT_EQ(app.m_windowPlacement.left, 0);
    EXPECT_EQ(app.m_windowPlacement.top, 0);
    EXPECT_EQ(app.m_windowPlacement.width, 1024);
    EXPECT_EQ(app.m_windowPlacement.height, 768);
    EXPECT_EQ(app.m_windowPlacement.maximized, 0);
    EXPECT_EQ(app.m_crWindowEdge, 70u | 90u << 8 | 125u << 16);
    EXPECT_EQ(app.m_crFieldEdge, 160u | 170u << 8 | 200u << 16);

    // Text defaults: Verdana, 22 pixels, regular; black on white, opaque.
    for (const LOGFONT* f : {&app.m_textDefaults.font, &app.m_printFont}) {
        EXPECT_EQ(f->lfHeight, -22);
        EXPECT_EQ(f->lfWidth, 0);
        EXPECT_EQ(f->lfEscapement, 0);
        EXPECT_EQ(f->lfOrientation, 0);
        EXPECT_EQ(f->lfWeight, 400);
        EXPECT_EQ(f->lfItalic, 0);
        EXPECT_EQ(f->lfUnderline, 0);
        EXPECT_EQ(f->lfStrikeOut, 0);
        EXPECT_EQ(f->lfCharSet, 0);
        EXPECT_EQ(f->lfOutPrecision, 4);
        EXPECT_EQ(f->lfClipPrecision, 2);
        EXPECT_EQ(f->lfQuality, 2);
        EXPECT_EQ(f->lfPitchAndFamily, 34);
        EXPECT_STREQ(f->lfFaceName, "Verdana");
    }
    EXPECT_EQ(app.m_textDefaults.textColour, 0x000000u);
    EXPECT_EQ(app.m_textDefaults.backColour, 0xFFFFFFu);
    EXPECT_EQ(app.m_textDefaults.opaque, 1);
    EXPECT_EQ(app.m_textDefaults.text[0], '\0');

    // Folders: the documents subfolder exists, the working copy lives in it.
    EXPECT_FALSE(app.m_szProgramFolder.isEmpty());
    EXPECT_FALSE(app.m_szProgramFolder.endsWith('/'));
    EXPECT_TRUE(app.m_szDocumentsFolder.endsWith("/Korvath")) << app.m_szDocumentsFolder.toStdString();
    EXPECT_TRUE(QFileInfo(app.m_szDocumentsFolder).isDir());
    EXPECT_EQ(app.WorkingCopyPath(), app.m_szDocumentsFolder + "/Current.vmq");
    EXPECT_FALSE(app.m_bank.m_szOpenPath.isEmpty());
    EXPECT_EQ(app.m_bank.m_szOpenPath, app.m_bank.m_szOutputPath);
}

TEST(AppStateTest, StartUpResetsAnEditedCourse)
{
    CVelmoraApp app;
    std::strcpy(app.m_course.name, "Left over");
    app.m_course.length = 9000;
    app.m_nDesignLayer = PathDesign;
    app.m_nPathSlot = 3;
    TextDefaults d{};
    AppendItem(app, KindJump, 1.0f, 2.0f, d);
    ASSERT_TRUE(app.InitInstance(false));
    EXPECT_EQ(app.m_course.name[0], '\0');
    EXPECT_EQ(app.m_course.length, 4000);
    EXPECT_EQ(app.m_nItems, 0);
    EXPECT_EQ(app.m_nDesignLayer, ObstacleDesign);
    EXPECT_EQ(app.m_nPathSlot, 0);
}

}  // namespace
