// Measuring every path for the course check, and the check of the committed
// trial course.
#include "PictureFixture.h"

#include "model/CourseCheck.h"
#include "model/DesignFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class PathMeasureTest : public PictureTest {
protected:
    void Load(const char* name)
    {
        const std::string file = std::string(VELMORA_SOURCE_DIR) + "/tests/data/" + name;
        ASSERT_EQ(ReadDesign(app, file, DefaultTextFont()), 1) << file;
    }
};

// The file's segment ends lie off their anchor lines; the measurement
// takes them where drawing puts them, and leaves the design as it is.
TEST_F(PathMeasureTest, MeasuresEachPathAsTheReadoutDoes)
{
    Load("limits.vmx");
    const std::vector<char> stored(reinterpret_cast<const char*>(app.m_paths),
                                   reinterpret_cast<const char*>(app.m_paths) + sizeof app.m_paths);
    PathMeasure measures[kPathCount];
    MeasurePaths(app.Picture(), measures);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), reinterpret_cast<const char*>(app.m_paths)))
        << "measuring moved the design's ends";
    FollowAllAnchoredEnds(app.Picture());
    EXPECT_FALSE(std::equal(stored.begin(), stored.end(), reinterpret_cast<const char*>(app.m_paths)))
        << "the fixture must hold ends off their anchor lines";
    for (int slot = 0; slot < kPathCount; ++slot) {
        SCOPED_TRACE(slot);
        app.m_paths[slot].length = -1;
        UpdatePathLength(app.Picture(), slot);
        EXPECT_EQ(measures[slot].length, app.m_paths[slot].length);
        ASSERT_GT(app.m_paths[slot].segmentCount, 0);
        for (int s = 0; s < app.m_paths[slot].segmentCount; ++s) {
            SegmentGeometry(app.Picture(), app.m_paths[slot].segments[s]);
            EXPECT_EQ(measures[slot].segmentLength[s], app.m_picture.segLength) << s;
        }
    }
}

TEST_F(PathMeasureTest, LeavesTheModelsLengthsAlone)
{
    Load("trial.vmx");
    for (int slot = 0; slot < kPathCount; ++slot)
        app.m_paths[slot].length = 12.5f;
    PathMeasure measures[kPathCount];
    MeasurePaths(app.Picture(), measures);
    for (int slot = 0; slot < kPathCount; ++slot)
        EXPECT_EQ(app.m_paths[slot].length, 12.5f);
    EXPECT_GT(measures[0].length, 0);
    EXPECT_EQ(measures[1].length, 0);  // no segments
}

TEST_F(PathMeasureTest, TrialCourseRunsInTheOrderItWasDrawn)
{
    Load("trial.vmx");
    PathMeasure measures[kPathCount];
    MeasurePaths(app.Picture(), measures);
    const CourseCheck check = CheckCourse(app, measures, CheckSettings{});
    ASSERT_EQ(check.paths.size(), 2u);
    EXPECT_EQ(check.paths[0].slot, 0);
    EXPECT_EQ(check.paths[0].order,
              (std::vector<int>{0, 1, 14, 18, 9, 8, 13, 11, 17, 2, 3, 15, 4, 5, 21, 7, 6, 20, 19, 12, 10}));
    EXPECT_EQ(check.paths[1].slot, 2);
    EXPECT_EQ(check.paths[1].order,
              (std::vector<int>{16, 18, 10, 14, 9, 8, 7, 20, 6, 19, 5, 4, 15, 3, 12, 17, 2, 0, 1, 11, 13}));
    for (const PathCheck& p : check.paths) {
        EXPECT_FALSE(p.chainBroken);
        EXPECT_EQ(p.distances.size(), 20u);
        EXPECT_NEAR(p.length, measures[p.slot].length / 100.0, 0.05);
        // The trial course has every number, each within reach of its
        // obstacle (a few stand about as near to a neighbour).
        for (const Finding& f : p.findings) {
            if (f.message.rfind("Number", 0) != 0)
                continue;
            EXPECT_EQ(f.message.find("missing"), std::string::npos) << f.message;
            EXPECT_EQ(f.message.find("no obstacle"), std::string::npos) << f.message;
            EXPECT_EQ(f.message.find("more than"), std::string::npos) << f.message;
        }
    }
}

}  // namespace
