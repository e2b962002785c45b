// The course check on small designs: running order, distances, course
// times, chain findings, numbering and the limits of the rule sets.
#include "model/CourseCheck.h"
#include "model/ObstaclePassage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A design with its measured lengths, built by hand.
struct Design {
    Design() { m = std::make_unique<CourseModel>(); }

    int Add(int32_t kind, float x, float y)
    {
        TextDefaults defaults{};
        return AppendItem(*m, kind, x, y, defaults);
    }
    // Obstacles of one kind in a row along y = 1500, `step` course units apart.
    void Row(int count, float step, int32_t kind = KindJump)
    {
        for (int i = 0; i < count; ++i)
            Add(kind, 1000.0f + step * static_cast<float>(i), 1500.0f);
    }
    // A segment of the given curve length; the path's measured length grows
    // by it and by `passage`.
    void Segment(int slot, int from, int to, float length, float passage = 100)
    {
        CoursePath& path = m->m_paths[slot];
        PathSegment& g = path.segments[path.segmentCount];
        std::memset(&g, 0, sizeof g);
        g.slot = slot;
        g.fromItem = from;
        g.toItem = to;
        measures[slot].segmentLength[path.segmentCount] = length;
        measures[slot].length += length + passage;
        ++path.segmentCount;
    }
    // Segments through the elements in `order`, each of `length`.
    void Chain(int slot, const std::vector<int>& order, float length)
    {
        for (size_t k = 0; k + 1 < order.size(); ++k)
            Segment(slot, order[k], order[k + 1], length);
    }
    // Number k + 1 at (dx, dy) from element `item`.
    void Number(int slot, int k, int item, float dx = 50, float dy = -150)
    {
        NumberMarker& n = m->m_numbers[slot][k];
        n.placed = 1;
        n.x = m->m_items[item].x + dx;
        n.y = m->m_items[item].y + dy;
    }
    // Numbers 1..n beside the elements 0..n-1.
    void NumberAll(int slot, int n)
    {
        for (int k = 0; k < n; ++k)
            Number(slot, k, k);
    }

    std::unique_ptr<CourseModel> m;
    PathMeasure measures[kPathCount];
};

std::vector<std::string> Messages(const PathCheck& check)
{
    std::vector<std::string> messages;
    for (const Finding& f : check.findings)
        messages.push_back(f.message);
    return messages;
}

CheckSettings NoLimits()
{
    CheckSettings s;
    s.rules = CustomRules();
    return s;
}

struct AnalysisCase {
    const char* name;
    std::function<void(Design&)> build;
    std::vector<int> order;
    std::vector<double> distances;
    double length;
    int sct, mct;
    std::vector<std::string> findings;
    const char* unit = "m";
    double speed = 3.5;
};

// Five jumps 6 m apart: 4 x 6 m of curves and 4 x 1 m of passages = 28 m.
const std::vector<AnalysisCase>& AnalysisCases()
{
    static const std::vector<AnalysisCase> cases = {
        {"clean chain",
         [](Design& d) {
             d.Row(5, 600);
             d.Chain(0, {0, 1, 2, 3, 4}, 600);
             d.NumberAll(0, 5);
         },
         {0, 1, 2, 3, 4}, {7, 7, 7, 7}, 28.0, 8, 12, {}},
        {"chain drawn out of order",
         [](Design& d) {
             d.Row(5, 600);
             d.Chain(0, {2, 3, 4}, 600);
             d.Chain(0, {0, 1, 2}, 600);
             d.NumberAll(0, 5);
         },
         {0, 1, 2, 3, 4}, {7, 7, 7, 7}, 28.0, 8, 12, {}},
        {"gap",
         [](Design& d) {
             d.Row(5, 600);
             d.Chain(0, {0, 1, 2}, 600);
             d.Chain(0, {3, 4}, 600);
             d.NumberAll(0, 5);
         },
         {0, 1, 2}, {7, 7}, 21.0, 6, 9,
         {"Gap: the path breaks after obstacle 3 (Jump); Jump at 28.0, 15.0 m starts another piece"}},
        {"branch: two ways on",
         [](Design& d) {
             d.Row(5, 600);
             d.Chain(0, {0, 1, 2}, 600);
             d.Chain(0, {1, 3, 4}, 600);
             d.NumberAll(0, 5);
         },
         {0, 1}, {7}, 28.0, 8, 12,
         {"Branch at obstacle 2 (Jump): the path goes on to Jump at 22.0, 15.0 m and Jump at 28.0, 15.0 m"}},
        {"branch: two ways in",
         [](Design& d) {
             d.Row(5, 600);
             d.Chain(0, {0, 1, 2, 4}, 600);
             d.Segment(0, 3, 2, 600);
             d.NumberAll(0, 3);
             d.Number(0, 3, 4);
         },
         {0, 1, 2, 4}, {7, 7, 7}, 28.0, 8, 12, {"Branch at obstacle 3 (Jump): 2 segments arrive there"}},
        {"closed loop",
         [](Design& d) {
             d.Row(3, 600);
             d.Chain(0, {0, 1, 2, 0}, 600);
             d.NumberAll(0, 3);
         },
         {0, 1, 2}, {7, 7}, 21.0, 6, 9, {"Loop: the path comes back from obstacle 3 (Jump) to obstacle 1 (Jump)"}},
        {"loop back into the chain",
         [](Design& d) {
             d.Row(4, 600);
             d.Chain(0, {0, 1, 2, 3, 1}, 600);
             d.NumberAll(0, 4);
         },
         {0, 1, 2, 3}, {7, 7, 7}, 28.0, 8, 12,
         {"Loop: the path comes back from obstacle 4 (Jump) to obstacle 2 (Jump)"}},
        {"segment without an end element",
         [](Design& d) {
             d.Row(3, 600);
             d.Chain(0, {0, 1, 2}, 600);
             d.Segment(0, 2, 7, 600, 0);  // element 7 does not exist
             d.NumberAll(0, 3);
         },
         {0, 1, 2}, {7, 7}, 20.0, 6, 9,
         {"A segment from obstacle 3 (Jump) leads nowhere: its end element is missing"}},
        {"segment ending at a text item",
         [](Design& d) {
             d.Row(3, 600);
             const int text = d.Add(KindText, 1900, 500);
             d.Chain(0, {0, 1}, 600);
             d.Segment(0, 1, text, 400, 0);
             d.Segment(0, text, 2, 500);
             d.NumberAll(0, 3);
         },
         {0, 1, 2}, {7, 10}, 17.0, 5, 8, {"A segment ends at Text at 19.0, 5.0 m, which is not an obstacle"}},
        {"feet design in yards",
         [](Design& d) {
             d.m->m_course.feet = 1;
             d.Row(5, 1800);
             for (int k = 0; k < 4; ++k)
                 d.Segment(0, k, k + 1, 1800, 328);  // 18 ft, the Jump's passage in feet
             d.NumberAll(0, 5);
         },
         // 4 x 18 ft + 4 x 3.28 ft = 85.12 ft = 28.4 yd; 28.4 / 3.5 = 8.1 s.
         {0, 1, 2, 3, 4}, {7.1, 7.1, 7.1, 7.1}, 28.4, 9, 14, {}, "yd"},
        {"SCT exact",
         [](Design& d) {
             d.Row(2, 600);
             d.Segment(0, 0, 1, 13900);  // 140.0 m
             d.NumberAll(0, 2);
         },
         {0, 1}, {140}, 140.0, 40, 60, {}},
        {"SCT fractional",
         [](Design& d) {
             d.Row(2, 600);
             d.Segment(0, 0, 1, 13910);  // 140.1 m
             d.NumberAll(0, 2);
         },
         {0, 1}, {140.1}, 140.1, 41, 62, {}},
        {"SCT of a length just below a whole quotient",
         [](Design& d) {
             d.Row(2, 600);
             d.Segment(0, 0, 1, 13896);  // 139.96 m is shown and timed as 140.0 m
             d.NumberAll(0, 2);
         },
         {0, 1}, {140.0}, 140.0, 40, 60, {}},
        {"SCT at another speed",
         [](Design& d) {
             d.Row(2, 600);
             d.Segment(0, 0, 1, 13900);
             d.NumberAll(0, 2);
         },
         {0, 1}, {140}, 140.0, 35, 53, {}, "m", 4.0},
        {"numbers swapped",
         [](Design& d) {
             d.Row(4, 600);
             d.Chain(0, {0, 1, 2, 3}, 600);
             d.Number(0, 0, 0);
             d.Number(0, 1, 2);
             d.Number(0, 2, 1);
             d.Number(0, 3, 3);
         },
         {0, 1, 2, 3}, {7, 7, 7}, 21.0, 6, 9,
         {"Number 2 stands by obstacle 3 (Jump), not by obstacle 2 (Jump)",
          "Number 3 stands by obstacle 2 (Jump), not by obstacle 3 (Jump)"}},
        {"number judged by the middle of its box",
         [](Design& d) {
             d.Row(2, 600);
             d.Chain(0, {0, 1}, 600);
             // The corner is 2.8 m from jump 1 and 3.2 m from jump 2; the
             // middle of the box (0.5 m right, 0.4 m down) is nearer jump 2.
             d.Number(0, 0, 0, 280, 0);
             d.Number(0, 1, 1);
         },
         {0, 1}, {7}, 7.0, 2, 3, {"Number 1 stands by obstacle 2 (Jump), not by obstacle 1 (Jump)"}},
        {"number missing",
         [](Design& d) {
             d.Row(4, 600);
             d.Chain(0, {0, 1, 2, 3}, 600);
             d.NumberAll(0, 4);
             d.m->m_numbers[0][2].placed = 0;
         },
         {0, 1, 2, 3}, {7, 7, 7}, 21.0, 6, 9, {"Number 3 is missing for obstacle 3 (Jump)"}},
        {"extra number",
         [](Design& d) {
             d.Row(4, 600);
             d.Chain(0, {0, 1, 2, 3}, 600);
             d.NumberAll(0, 4);
             d.Number(0, 4, 3, 300, 300);
         },
         {0, 1, 2, 3}, {7, 7, 7}, 21.0, 6, 9, {"Number 5 has no obstacle: the path has 4"}},
        {"number too far from its obstacle",
         [](Design& d) {
             d.Row(3, 600);
             d.Chain(0, {0, 1, 2}, 600);
             d.NumberAll(0, 3);
             d.Number(0, 2, 2, -50, 480);  // its box's middle 5.2 m below the last jump
         },
         {0, 1, 2}, {7, 7}, 14.0, 4, 6, {"Number 3 is 5.2 m from obstacle 3 (Jump), more than 5 m"}},
        {"number at 5 m is still near",
         [](Design& d) {
             d.Row(3, 600);
             d.Chain(0, {0, 1, 2}, 600);
             d.NumberAll(0, 3);
             d.Number(0, 2, 2, -50, 460);
         },
         {0, 1, 2}, {7, 7}, 14.0, 4, 6, {}},
    };
    return cases;
}

class CourseCheckTable : public ::testing::TestWithParam<size_t> {};

TEST_P(CourseCheckTable, GivesOrderTimesAndFindings)
{
    const AnalysisCase& c = AnalysisCases()[GetParam()];
    SCOPED_TRACE(c.name);
    Design d;
    c.build(d);
    CheckSettings settings = NoLimits();
    settings.speed = c.speed;
    const CourseCheck result = CheckCourse(*d.m, d.measures, settings);
    EXPECT_EQ(result.unit, c.unit);
    ASSERT_EQ(result.paths.size(), 1u);
    const PathCheck& p = result.paths[0];
    EXPECT_EQ(p.slot, 0);
    EXPECT_EQ(p.order, c.order);
    EXPECT_EQ(p.distances, c.distances);
    EXPECT_DOUBLE_EQ(p.length, c.length);
    EXPECT_FLOAT_EQ(p.lengthCourseUnits, d.measures[0].length);
    EXPECT_EQ(p.sct, c.sct);
    EXPECT_EQ(p.mct, c.mct);
    EXPECT_EQ(Messages(p), c.findings);
    EXPECT_EQ(p.chainBroken, std::string(c.name).rfind("gap", 0) == 0 || std::string(c.name).rfind("branch", 0) == 0 ||
                                 std::string(c.name).find("loop") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, CourseCheckTable, ::testing::Range<size_t>(0, AnalysisCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = AnalysisCases()[info.param].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(CourseCheckTest, FindingsNameWhatTheyAreAbout)
{
    Design d;
    d.Row(4, 600);
    d.Chain(0, {0, 1, 2, 3}, 600);
    d.Number(0, 0, 0);
    d.Number(0, 1, 2);
    d.Number(0, 2, 1);
    d.Number(0, 3, 3);
    d.Segment(0, 3, 9, 600, 0);
    CheckSettings settings;  // FCI
    const PathCheck p = CheckCourse(*d.m, d.measures, settings).paths[0];
    ASSERT_EQ(p.findings.size(), 5u) << ::testing::PrintToString(Messages(p));
    // Missing end: the segment and its start element.
    EXPECT_EQ(p.findings[0].elements, std::vector<int>{3});
    EXPECT_EQ(p.findings[0].segments, std::vector<int>{3});
    // Course length: the path's segments; obstacle count: the obstacles.
    EXPECT_EQ(p.findings[1].message, "Course length: 27.0 m, less than 100 m");
    EXPECT_EQ(p.findings[1].segments, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(p.findings[2].message, "Obstacles: 4, fewer than 15");
    EXPECT_EQ(p.findings[2].elements, (std::vector<int>{0, 1, 2, 3}));
    // 7 m apart bar to bar: inside 5..7 m, so the next are the numbers.
    EXPECT_EQ(p.findings[3].message, "Number 2 stands by obstacle 3 (Jump), not by obstacle 2 (Jump)");
    EXPECT_EQ(p.findings[3].elements, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.findings[3].markers, std::vector<int>{1});
}

TEST(CourseCheckTest, DistanceFindingNamesBothObstaclesAndTheSegment)
{
    Design d;
    d.Row(3, 600);
    d.Chain(0, {0, 1, 2}, 280);  // and half a metre over each bar
    const PathCheck p = CheckCourse(*d.m, d.measures, CheckSettings{}).paths[0];
    std::vector<const Finding*> distance;
    for (const Finding& f : p.findings)
        if (f.message.rfind("Obstacles 2", 0) == 0)
            distance.push_back(&f);
    ASSERT_EQ(distance.size(), 1u);
    EXPECT_EQ(distance[0]->message, "Obstacles 2 \u2192 3: 3.8 m, less than 5 m");
    EXPECT_EQ(distance[0]->elements, (std::vector<int>{1, 2}));
    EXPECT_EQ(distance[0]->segments, std::vector<int>{1});
}

TEST(CourseCheckTest, EveryPathWithSegmentsIsCheckedBySlot)
{
    Design d;
    d.Row(4, 600);
    d.Chain(3, {3, 2, 1, 0}, 600);
    d.Chain(1, {0, 1}, 600);
    const CourseCheck result = CheckCourse(*d.m, d.measures, NoLimits());
    ASSERT_EQ(result.paths.size(), 2u);
    EXPECT_EQ(result.paths[0].slot, 1);
    EXPECT_EQ(result.paths[0].order, (std::vector<int>{0, 1}));
    EXPECT_EQ(result.paths[1].slot, 3);
    EXPECT_EQ(result.paths[1].order, (std::vector<int>{3, 2, 1, 0}));
    // No numbers on slot 3: each is missing.
    EXPECT_EQ(result.paths[1].findings.size(), 4u);
}

TEST(CourseCheckTest, SpeedNotAboveZeroGivesNoTimes)
{
    Design d;
    d.Row(2, 600);
    d.Chain(0, {0, 1}, 600);
    CheckSettings s = NoLimits();
    s.speed = 0;
    const PathCheck p = CheckCourse(*d.m, d.measures, s).paths[0];
    EXPECT_EQ(p.sct, 0);
    EXPECT_EQ(p.mct, 0);
}

TEST(CourseCheckTest, ReportListsFiguresOrderAndFindings)
{
    Design d;
    d.Row(3, 600);
    d.m->m_items[1].kind = KindTunnel;
    // Bar to the middle of the 4.8 m tunnel: 0.5 + 3.8 + 2.4 = 6.7 m, and
    // back on the dashed path 0.5 + 6.0 + 2.4 = 8.9 m.
    d.Chain(0, {0, 1, 2}, 380);
    d.NumberAll(0, 3);
    d.Chain(2, {2, 1}, 600);
    d.Number(2, 0, 2);
    d.Number(2, 1, 1);
    CheckSettings s;
    s.speed = 3.75;
    const CourseCheck check = CheckCourse(*d.m, d.measures, s);
    EXPECT_EQ(CheckReport(*d.m, check, s),
              "Rule set: FCI, speed 3.75 m/s, factor 1.5\n"
              "Black Path: 9.6 m, 3 obstacles, SCT 3 s, MCT 5 s\n"
              "  Running order: 1 Jump, 2 Tunnel, 3 Jump\n"
              "  Course length: 9.6 m, less than 100 m\n"
              "  Obstacles: 3, fewer than 15\n"
              "Black Dash Path: 7.0 m, 2 obstacles, SCT 2 s, MCT 3 s\n"
              "  Running order: 1 Jump, 2 Tunnel\n"
              "  Course length: 7.0 m, less than 100 m\n"
              "  Obstacles: 2, fewer than 15\n"
              "  Obstacles 1 \u2192 2: 8.9 m, more than 7 m\n");
    const CheckSettings none = NoLimits();
    d.m->m_course.feet = 1;
    EXPECT_EQ(CheckReport(*d.m, CheckCourse(*d.m, d.measures, none), none),
              "Rule set: Custom, speed 3.5 yd/s, factor 1.5\n"
              "Black Path: 3.2 yd, 3 obstacles, SCT 1 s, MCT 2 s\n"
              "  Running order: 1 Jump, 2 Tunnel, 3 Jump\n"
              "  No findings\n"
              "Black Dash Path: 2.3 yd, 2 obstacles, SCT 1 s, MCT 2 s\n"
              "  Running order: 1 Jump, 2 Tunnel\n"
              "  No findings\n");
    EXPECT_STREQ(PathName(1), "White Path");
    EXPECT_STREQ(PathName(3), "White Dash Path");
}

// Rule limits at, just inside and just outside each bound.
struct RuleCase {
    const char* name;
    bool feet;
    RuleSet rules;
    int obstacles;        // a chain of this many jumps
    float segment;        // bar to bar between neighbours, course units
    float length;         // the path's measured length, course units
    std::vector<std::string> findings;
};

RuleSet Custom(std::function<void(RuleSet&)> set)
{
    RuleSet r = CustomRules();
    set(r);
    return r;
}

// An FCI set that checks only what `keep` leaves set.
RuleSet FciOnly(bool length, bool obstacles, bool distance)
{
    RuleSet r = FciRules();
    r.minLength.set = r.maxLength.set = length;
    r.minObstacles.set = r.maxObstacles.set = obstacles;
    r.minDistance.set = r.maxDistance.set = distance;
    return r;
}

const std::vector<RuleCase>& RuleCases()
{
    const RuleSet length = FciOnly(true, false, false);
    const RuleSet count = FciOnly(false, true, false);
    const RuleSet distance = FciOnly(false, false, true);
    static const std::vector<RuleCase> cases = {
        {"length below", false, length, 2, 600, 9990, {"Course length: 99.9 m, less than 100 m"}},
        {"length at lower", false, length, 2, 600, 10000, {}},
        {"length inside lower", false, length, 2, 600, 10010, {}},
        {"length rounds to lower", false, length, 2, 600, 9995, {}},
        {"length inside upper", false, length, 2, 600, 21990, {}},
        {"length at upper", false, length, 2, 600, 22000, {}},
        {"length above", false, length, 2, 600, 22010, {"Course length: 220.1 m, more than 220 m"}},
        {"obstacles below", false, count, 14, 600, 0, {"Obstacles: 14, fewer than 15"}},
        {"obstacles at lower", false, count, 15, 600, 0, {}},
        {"obstacles inside lower", false, count, 16, 600, 0, {}},
        {"obstacles inside upper", false, count, 21, 600, 0, {}},
        {"obstacles at upper", false, count, 22, 600, 0, {}},
        {"obstacles above", false, count, 23, 600, 0, {"Obstacles: 23, more than 22"}},
        {"distance below", false, distance, 2, 490, 0, {"Obstacles 1 \u2192 2: 4.9 m, less than 5 m"}},
        {"distance rounds below", false, distance, 2, 494, 0, {"Obstacles 1 \u2192 2: 4.9 m, less than 5 m"}},
        {"distance rounds to lower", false, distance, 2, 496, 0, {}},
        {"distance at lower", false, distance, 2, 500, 0, {}},
        {"distance inside lower", false, distance, 2, 510, 0, {}},
        {"distance inside upper", false, distance, 2, 690, 0, {}},
        {"distance at upper", false, distance, 2, 700, 0, {}},
        {"distance above", false, distance, 2, 710, 0, {"Obstacles 1 \u2192 2: 7.1 m, more than 7 m"}},
        // FCI's meters in a feet design: 5 m = 5.5 yd, 7 m = 7.7 yd, 100 m = 109.4 yd.
        {"feet distance below", true, distance, 2, 1620, 0, {"Obstacles 1 \u2192 2: 5.4 yd, less than 5.5 yd"}},
        {"feet distance at lower", true, distance, 2, 1650, 0, {}},
        {"feet distance at upper", true, distance, 2, 2310, 0, {}},
        {"feet distance above", true, distance, 2, 2340, 0, {"Obstacles 1 \u2192 2: 7.8 yd, more than 7.7 yd"}},
        {"feet length below", true, length, 2, 600, 32790, {"Course length: 109.3 yd, less than 109.4 yd"}},
        {"feet length at lower", true, length, 2, 600, 32820, {}},
        // Custom limits are in the design's unit and any may be left empty.
        {"custom nothing set", false, CustomRules(), 30, 100, 50000, {}},
        {"custom only a maximum", false, Custom([](RuleSet& r) { r.maxObstacles = {true, 20}; }), 21, 600, 0,
         {"Obstacles: 21, more than 20"}},
        {"custom only a minimum", false, Custom([](RuleSet& r) { r.minDistance = {true, 4.5}; }), 3, 440, 0,
         {"Obstacles 1 \u2192 2: 4.4 m, less than 4.5 m", "Obstacles 2 \u2192 3: 4.4 m, less than 4.5 m"}},
        {"custom yards not converted", true, Custom([](RuleSet& r) { r.maxLength = {true, 100}; }), 2, 600, 30030,
         {"Course length: 100.1 yd, more than 100 yd"}},
        {"custom yards at limit", true, Custom([](RuleSet& r) { r.maxLength = {true, 100}; }), 2, 600, 30000, {}},
    };
    return cases;
}

class CourseRuleTable : public ::testing::TestWithParam<size_t> {};

TEST_P(CourseRuleTable, ReportsEachLimitThatFails)
{
    const RuleCase& c = RuleCases()[GetParam()];
    SCOPED_TRACE(c.name);
    Design d;
    d.m->m_course.feet = c.feet ? 1 : 0;
    d.Row(c.obstacles, 600);
    // Half of each jump's passage lies between its bar and the segment.
    const float curve = c.segment - static_cast<float>(PassageLength(*d.m, 0));
    for (int k = 0; k + 1 < c.obstacles; ++k)
        d.Segment(0, k, k + 1, curve);
    d.NumberAll(0, c.obstacles);
    d.measures[0].length = c.length;
    CheckSettings settings;
    settings.rules = c.rules;
    const PathCheck p = CheckCourse(*d.m, d.measures, settings).paths[0];
    EXPECT_EQ(Messages(p), c.findings);
}

INSTANTIATE_TEST_SUITE_P(Cases, CourseRuleTable, ::testing::Range<size_t>(0, RuleCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = RuleCases()[info.param].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(CourseCheckTest, FciSetHoldsTheRegulationFigures)
{
    const RuleSet r = FciRules();
    EXPECT_EQ(r.name, "FCI");
    EXPECT_TRUE(r.metric);
    EXPECT_EQ(r.minLength.value, 100);
    EXPECT_EQ(r.maxLength.value, 220);
    EXPECT_EQ(r.minObstacles.value, 15);
    EXPECT_EQ(r.maxObstacles.value, 22);
    EXPECT_EQ(r.minDistance.value, 5);
    EXPECT_EQ(r.maxDistance.value, 7);
    const CheckSettings defaults;
    EXPECT_EQ(defaults.rules.name, "FCI");
    EXPECT_EQ(defaults.speed, 3.5);
    EXPECT_EQ(defaults.factor, 1.5);
    const RuleSet custom = CustomRules();
    EXPECT_EQ(custom.name, "Custom");
    EXPECT_FALSE(custom.minLength.set || custom.maxLength.set || custom.minObstacles.set || custom.maxObstacles.set ||
                 custom.minDistance.set || custom.maxDistance.set);
}

TEST(CourseCheckTest, SelectFindingSelectsOnlyWhatItNames)
{
    Design d;
    d.Row(4, 600);
    d.Chain(0, {0, 1, 2, 3}, 600);
    d.NumberAll(0, 4);
    d.m->m_items[3].selected = 1;
    d.m->m_paths[0].segments[0].selected = 1;
    Finding f{"x", {1, 2, 77}, {2, 40}, {0, 9}};
    SelectFinding(*d.m, 0, f);
    EXPECT_EQ(d.m->m_items[0].selected, 0);
    EXPECT_EQ(d.m->m_items[1].selected, 1);
    EXPECT_EQ(d.m->m_items[2].selected, 1);
    EXPECT_EQ(d.m->m_items[3].selected, 0);
    EXPECT_EQ(d.m->m_paths[0].segments[0].selected, 0);
    EXPECT_EQ(d.m->m_paths[0].segments[2].selected, 1);
    EXPECT_EQ(d.m->m_paths[0].segments[40].selected, 0);  // not a segment of the path
    EXPECT_EQ(d.m->m_numbers[0][0].selected, 1);
    EXPECT_EQ(d.m->m_numbers[0][9].selected, 0);          // not placed
}

// "Number this path": numbers beside their obstacles, not on them, and the
// check is content with them.
TEST(CourseCheckTest, NumberPositionsSatisfyTheCheck)
{
    Design d;
    // A zigzag with obstacles close together, one at the field's edge.
    const float xs[] = {150, 900, 1500, 2100, 2700, 3300, 3850};
    const float ys[] = {1500, 900, 1500, 900, 1500, 900, 2850};
    for (int i = 0; i < 7; ++i)
        d.Add(KindJump, xs[i], ys[i]);
    d.Chain(0, {0, 1, 2, 3, 4, 5, 6}, 600);
    std::vector<CourseBox> boxes;
    for (int i = 0; i < d.m->m_nItems; ++i) {
        const CourseItem& e = d.m->m_items[i];
        boxes.push_back(CourseBox{e.x - 60, e.y - 100, e.x + 60, e.y + 100});
    }
    const CourseCheck before = CheckCourse(*d.m, d.measures, NoLimits());
    // The path line runs straight through the jumps' centres; numbers keep
    // off it.
    std::vector<BendPoint> line;
    for (int i = 0; i < 7; ++i)
        line.push_back(BendPoint{xs[i], ys[i]});
    const std::vector<BendPoint> corners = NumberPositions(*d.m, before.paths[0].order, boxes, {line}, 100, 80);
    ASSERT_EQ(corners.size(), 7u);
    for (size_t k = 0; k < corners.size(); ++k) {
        const CourseBox marker{corners[k].x, corners[k].y, corners[k].x + 100, corners[k].y + 80};
        for (const CourseBox& b : boxes)
            EXPECT_FALSE(marker.left < b.right && b.left < marker.right && marker.top < b.bottom &&
                         b.top < marker.bottom)
                << "number " << k + 1 << " covers an obstacle";
        for (int i = 0; i + 1 < 7; ++i)
            for (int t = 0; t <= 100; ++t) {
                const float x = xs[i] + (xs[i + 1] - xs[i]) * static_cast<float>(t) / 100;
                const float y = ys[i] + (ys[i + 1] - ys[i]) * static_cast<float>(t) / 100;
                EXPECT_FALSE(x > marker.left && x < marker.right && y > marker.top && y < marker.bottom)
                    << "number " << k + 1 << " on the path line";
            }
        EXPECT_GT(marker.left, 0);
        EXPECT_GT(marker.top, 0);
        EXPECT_LE(marker.right, 4000);
        EXPECT_LE(marker.bottom, 3000);
    }
    // Replaces what was there: an old number 9 goes.
    d.Number(0, 8, 2);
    d.m->m_numbers[0][0].selected = 1;
    PlaceNumbers(*d.m, 0, corners);
    EXPECT_EQ(d.m->m_numbers[0][8].placed, 0);
    EXPECT_EQ(d.m->m_numbers[0][0].selected, 0);
    EXPECT_FLOAT_EQ(d.m->m_numbers[0][6].x, corners[6].x);
    const CourseCheck after = CheckCourse(*d.m, d.measures, NoLimits());
    EXPECT_TRUE(after.paths[0].findings.empty()) << ::testing::PrintToString(Messages(after.paths[0]));
}

}  // namespace
