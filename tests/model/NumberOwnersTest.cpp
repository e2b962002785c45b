// Which numbers stand for an obstacle (the check's numbering rule), and
// moving and turning them.
#include "model/CourseCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Jumps at x = 1000, 2000, 3000 (y 1000) joined 0 -> 1 -> 2 in path 0.
std::unique_ptr<CourseModel> Row()
{
    auto m = std::make_unique<CourseModel>();
    SetCourseDefaults(m->m_course);
    for (int i = 0; i < 3; ++i)
        AppendItem(*m, KindJump, 1000.0f * (i + 1), 1000, TextDefaults{});
    CoursePath& path = m->m_paths[0];
    path.segmentCount = 2;
    for (int s = 0; s < 2; ++s) {
        std::memset(&path.segments[s], 0, sizeof path.segments[s]);
        path.segments[s].fromItem = s;
        path.segments[s].toItem = s + 1;
    }
    return m;
}

// A number whose middle (the check's point) is at (x, y).
void Number(CourseModel& m, int slot, int index, float x, float y)
{
    m.m_numbers[slot][index] = NumberMarker{1, 0, x - 50, y - 40};
}

}  // namespace

TEST(NumberOwners, TheNumberingRuleDecides)
{
    auto m = Row();
    Number(*m, 0, 0, 1000, 800);   // 1 by the first: its own
    Number(*m, 0, 1, 2900, 1000);  // 2 nearest the third: nobody's
    Number(*m, 0, 2, 3000, 1300);  // 3 by the third: its own
    Number(*m, 1, 0, 1000, 800);   // path 1 has no segments
    EXPECT_EQ(RunningOrder(*m, 0), (std::vector<int>{0, 1, 2}));
    struct Case {
        std::vector<int> items;
        std::vector<NumberRef> expected;
    } cases[] = {
        {{0}, {{0, 0}}},
        {{1}, {}},
        {{2}, {{0, 2}}},
        {{0, 1, 2}, {{0, 0}, {0, 2}}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumbersStandingFor(*m, c.items), c.expected) << c.items.size();

    // An unplaced marker stands for nothing.
    m->m_numbers[0][0].placed = 0;
    EXPECT_TRUE(NumbersStandingFor(*m, {0}).empty());
}

TEST(NumberOwners, MoveAndTurnKeepTheBoxUpright)
{
    auto m = Row();
    Number(*m, 0, 0, 1000, 800);
    MoveNumbers(*m, {{0, 0}}, 25, -10);
    EXPECT_FLOAT_EQ(m->m_numbers[0][0].x, 975);
    EXPECT_FLOAT_EQ(m->m_numbers[0][0].y, 750);
    struct Case {
        double degrees;
        float x, y;   // the middle afterwards, about (1000, 1000)
    } cases[] = {{90, 1190, 1000}, {180, 1000, 1190}, {-90, 810, 1000}, {360, 1000, 810}};
    for (const Case& c : cases) {
        Number(*m, 0, 0, 1000, 810);
        TurnNumbers(*m, {{0, 0}}, 1000, 1000, c.degrees);
        EXPECT_NEAR(m->m_numbers[0][0].x + 50, c.x, 0.01) << c.degrees;
        EXPECT_NEAR(m->m_numbers[0][0].y + 40, c.y, 0.01) << c.degrees;
    }
}
