// A stored segment without an end element (a foreign or hand-made file may
// hold one) is drawn by what the file stored, whatever the pointer does: not
// as the rubber band of the segment being drawn.
#include "EditorViewFixture.h"

#include "render/PictureCache.h"

#include <vector>

namespace {

class StoredOpenSegmentTest : public EditorViewTest {
protected:
    QImage Field() const { return app->m_pCourseSurface->image.copy(); }
    std::vector<unsigned char> Bytes() const
    {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(DesignToBytes(*app, bytes));
        return bytes;
    }
};

TEST_F(StoredOpenSegmentTest, IsDrawnTheSameWhereverThePointerIs)
{
    const int a = AddItem(KindJump, 1000, 1000);
    const int b = AddItem(KindJump, 2500, 1000);
    // Segment 0 is complete; segment 1 starts at the second jump and has no
    // end element, its end stored at (3000, 2000).
    CoursePath& path = app->m_paths[0];
    path.segmentCount = 2;
    PathSegment& whole = path.segments[0];
    whole.fromItem = a;
    whole.toItem = b;
    whole.fromX = 1000;
    whole.fromY = 1050;
    whole.toX = 2500;
    whole.toY = 950;
    PathSegment& open = path.segments[1];
    open.fromItem = b;
    open.toItem = -1;
    open.fromX = 2500;
    open.fromY = 1050;
    open.toX = 3000;
    open.toY = 2000;

    for (const int layer : {PathDesign, ObstacleDesign}) {
        SCOPED_TRACE(layer == PathDesign ? "Path Design" : "Obstacle Design");
        app->m_nDesignLayer = layer;
        app->m_picture.backgroundStale = 1;
        Move(At(500, 2500));
        Repaint();
        const QImage first = Field();
        const std::vector<unsigned char> stored = Bytes();
        for (const QPointF& p : {QPointF(3500, 500), QPointF(200, 2800), QPointF(2600, 1500)}) {
            Move(At(static_cast<float>(p.x()), static_cast<float>(p.y())));
            Repaint();
            EXPECT_TRUE(Field() == first) << "pointer at " << p.x() << ", " << p.y();
            EXPECT_EQ(Bytes(), stored) << "drawing changed the design";
        }
        // The same as the picture drawn from nothing.
        ForgetPictureLayers(app->m_cache);
        app->m_picture.backgroundStale = 1;
        Repaint();
        EXPECT_TRUE(Field() == first);
    }
    // Its stored geometry is what shows: the picture differs from one
    // without it.
    app->m_nDesignLayer = PathDesign;
    app->m_picture.backgroundStale = 1;
    Repaint();
    const QImage with = Field();
    path.segmentCount = 1;
    app->m_picture.backgroundStale = 1;
    Repaint();
    EXPECT_FALSE(Field() == with);
}

}  // namespace
