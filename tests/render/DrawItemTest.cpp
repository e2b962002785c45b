// Obstacles as DrawItem draws them: the sizes of the course units.
#include "render/Shapes.h"

#include "PictureFixture.h"

#include <gtest/gtest.h>

namespace {

using DrawItemTest = PictureTest;

TEST_F(DrawItemTest, AnyNonZeroFeetValueDrawsAndMeasuresInFeet)
{
    // A design file may hold a units value other than 0 or 1; the labels
    // then say feet, and so must every size drawn and measured.
    Add(KindTunnel, 1200, 600);
    Add(KindWheelJump, 2600, 700);
    Add(KindWeavingPoles, 2000, 2000);
    const int table = Add(KindTable, 800, 2200);
    const int jump = Add(KindJump, 3400, 2300);
    PathSegment& g = Connect(0, jump, 0, 40, table, 1, 20);
    g.bendCount = 1;
    g.bends[0] = BendPoint{2200, 2700};

    struct Drawn {
        QImage picture;
        int passage;
        QRect bounds;
        float pathLength;
    };
    auto draw = [&](int feet) {
        app.m_course.feet = feet;
        app.m_picture.backgroundStale = 1;
        DrawCoursePicture(app.m_picture, false);
        return Drawn{app.m_pCourseSurface->image.copy(), PassageLength(table), ItemDrawBounds(0, app.m_picture),
                     app.m_paths[0].length};
    };
    const Drawn meters = draw(0);
    const Drawn feet = draw(1);
    ASSERT_NE(meters.picture, feet.picture);
    EXPECT_EQ(meters.passage, 140);
    EXPECT_EQ(feet.passage, 459);
    for (int value : {2, -1, 11}) {
        SCOPED_TRACE(value);
        const Drawn other = draw(value);
        EXPECT_TRUE(other.picture == feet.picture);
        EXPECT_EQ(other.passage, feet.passage);
        EXPECT_EQ(other.bounds, feet.bounds);
        EXPECT_FLOAT_EQ(other.pathLength, feet.pathLength);
    }
}

}  // namespace
