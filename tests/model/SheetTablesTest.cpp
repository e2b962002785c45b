// The ring crew's tables of the course sheet: the equipment list, the build
// table and the judges' kind names.
#include "model/SheetTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct Design {
    Design() { m = std::make_unique<CourseModel>(); }
    int Add(int32_t kind, float x, float y, int32_t size = 0, int32_t angle = 0)
    {
        TextDefaults defaults{};
        const int i = AppendItem(*m, kind, x, y, defaults);
        m->m_items[i].size = size;
        m->m_items[i].angle = angle;
        return i;
    }
    std::unique_ptr<CourseModel> m;
};

TEST(JudgeKindNames, EveryKindHasItsOwnNameAndUnknownCodesNone)
{
    const struct {
        int32_t kind;
        const char* name;
    } cases[] = {{KindJump, "Jump"},
                 {KindOxerJump, "Spread jump"},
                 {KindWallJump, "Wall"},
                 {KindLongJump, "Long jump"},
                 {KindWheelJump, "Tyre"},
                 {KindWeavingPoles, "Weave poles"},
                 {KindTunnel, "Tunnel"},
                 {KindCollapsibleTunnel, "Collapsible tunnel"},
                 {KindTable, "Table"},
                 {KindWalk, "Dog walk"},
                 {KindRamp, "A-frame"},
                 {KindSeeSaw, "Seesaw"},
                 {KindText, "Text"}};
    std::set<std::string> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(JudgeKindName(c.kind), nullptr);
        EXPECT_STREQ(JudgeKindName(c.kind), c.name);
        seen.insert(JudgeKindName(c.kind));
    }
    EXPECT_EQ(seen.size(), std::size(cases));
    EXPECT_EQ(JudgeKindName(KindJump - 1), nullptr);
    EXPECT_EQ(JudgeKindName(KindText + 1), nullptr);
    // The panel's own names stay as they are.
    EXPECT_STREQ(ObstacleKindName(KindOxerJump), "Oxer Jump");
}

TEST(SheetTables, TenthsAndSizesAsTheCrewReadsThem)
{
    EXPECT_EQ(TenthsText(0), "0.0");
    EXPECT_EQ(TenthsText(123), "12.3");
    EXPECT_EQ(TenthsText(-5), "-0.5");
    EXPECT_EQ(TenthsText(-120), "-12.0");

    CourseItem e{};
    const struct {
        int32_t kind, size;
        bool feet;
        const char* text;
    } cases[] = {{KindWeavingPoles, 0, false, "12 poles"},   {KindWeavingPoles, -20, false, "12 poles"},
                 {KindWeavingPoles, 21, false, "10 poles"},  {KindWeavingPoles, -60, false, "6 poles"},
                 {KindWeavingPoles, 75, false, "4 poles"},   {KindLongJump, -26, false, "2 boards"},
                 {KindLongJump, 25, false, "3 boards"},      {KindLongJump, 26, false, "5 boards"},
                 {KindTunnel, 0, false, "4.5 m"},            {KindTunnel, 75, false, "6.0 m"},
                 {KindTunnel, -75, false, "3.0 m"},          {KindTunnel, 0, true, "15.0 ft"},
                 {KindTunnel, 75, true, "20.0 ft"},          {KindTunnel, 10, true, "15.6 ft"},
                 {KindJump, 40, false, ""},                  {KindTable, 0, true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " size " + std::to_string(c.size));
        e.kind = c.kind;
        e.size = c.size;
        EXPECT_EQ(ElementSizeText(e, c.feet), c.text);
    }
}

TEST(SheetTables, EquipmentListCountsEachKindAndSizeOnceWithoutTexts)
{
    Design d;
    d.Add(KindJump, 100, 100);
    d.Add(KindTunnel, 200, 100, 75);
    d.Add(KindJump, 300, 100);
    d.Add(KindText, 400, 100);
    d.Add(KindTunnel, 500, 100, 0);
    d.Add(KindTunnel, 600, 100, 75);
    d.Add(KindWeavingPoles, 700, 100, 0);
    d.Add(KindRamp, 800, 100);
    const std::vector<EquipmentLine> list = EquipmentList(*d.m);
    ASSERT_EQ(list.size(), 5u);
    auto line = [&](size_t i) { return list[i].name + "|" + list[i].size + "|" + std::to_string(list[i].count); };
    EXPECT_EQ(line(0), "Jump||2");
    EXPECT_EQ(line(1), "Weave poles|12 poles|1");
    EXPECT_EQ(line(2), "Tunnel|4.5 m|1");   // the shorter tunnel first
    EXPECT_EQ(line(3), "Tunnel|6.0 m|2");
    EXPECT_EQ(line(4), "A-frame||1");
    EXPECT_TRUE(EquipmentList(CourseModel{}).empty());
}

TEST(SheetTables, BuildTableListsNumberedObstaclesInRunningOrderThenTheRest)
{
    Design d;
    const int a = d.Add(KindJump, 1234, 567, 0, 90);
    const int t = d.Add(KindText, 10, 10);
    const int b = d.Add(KindTunnel, 2000, 1000, 75, 370);
    const int c = d.Add(KindTable, 5, 4, 0, -90);
    const int e = d.Add(KindWallJump, 3000, 2000);
    (void)t;

    const std::vector<BuildRow> one = BuildTable(*d.m, {SheetOrder{0, {b, a, c, a}}});
    ASSERT_EQ(one.size(), 4u);  // the text item is no obstacle
    EXPECT_EQ(one[0].item, b);
    EXPECT_EQ(one[0].numbers, std::vector<std::string>{"1"});
    EXPECT_EQ(one[0].kind, "Tunnel");
    EXPECT_EQ(one[0].size, "6.0 m");
    EXPECT_EQ(one[0].angle, 10);
    EXPECT_EQ(one[1].item, a);
    EXPECT_EQ(one[1].numbers, std::vector<std::string>{"2, 4"});   // taken twice
    EXPECT_EQ(one[1].xTenths, 123);       // 12.34 m to a tenth
    EXPECT_EQ(one[1].yTenths, 57);        // 5.67 m
    EXPECT_EQ(one[1].angle, 90);
    EXPECT_EQ(one[2].item, c);
    EXPECT_EQ(one[2].angle, 270);
    EXPECT_EQ(one[2].xTenths, 1);         // 0.05 m rounds up
    EXPECT_EQ(one[3].item, e);            // not in the path: last, no number
    EXPECT_EQ(one[3].numbers, std::vector<std::string>{""});

    // Two paths: numbers per path; the order follows the first path, then the second.
    const std::vector<BuildRow> two = BuildTable(*d.m, {SheetOrder{0, {a, b}}, SheetOrder{2, {e, a}}});
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[0].item, a);
    EXPECT_EQ(two[0].numbers, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(two[1].item, b);
    EXPECT_EQ(two[2].item, e);
    EXPECT_EQ(two[2].numbers, (std::vector<std::string>{"", "1"}));
    EXPECT_EQ(two[3].numbers, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(two[3].item, c);

    // An order naming elements that do not exist is read safely.
    const std::vector<BuildRow> odd = BuildTable(*d.m, {SheetOrder{1, {-1, 99, e}}});
    ASSERT_EQ(odd.size(), 4u);
    EXPECT_EQ(odd[0].item, e);
    EXPECT_EQ(odd[0].numbers, std::vector<std::string>{"3"});
}

}  // namespace
