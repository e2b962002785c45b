#include "model/ElementClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

std::vector<CourseItem> TwoElements()
{
    auto m = std::make_unique<CourseModel>();
    TextDefaults defaults{};
    std::strcpy(defaults.text, "Finish");
    AppendItem(*m, KindSeeSaw, 1200, 800, defaults);
    m->m_items[0].angle = 45;
    AppendItem(*m, KindText, 100, 200, defaults);
    std::strcpy(m->m_items[1].text, "Finish");
    return {m->m_items[0], m->m_items[1]};
}

}  // namespace

TEST(ElementClipboard, BytesGoThereAndBack)
{
    const std::vector<CourseItem> items = TwoElements();
    const std::vector<unsigned char> bytes = ElementsToBytes(items);
    std::vector<CourseItem> read;
    ASSERT_TRUE(ElementsFromBytes(bytes.data(), bytes.size(), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(std::memcmp(&read[0], &items[0], sizeof(CourseItem)), 0);
    EXPECT_EQ(std::memcmp(&read[1], &items[1], sizeof(CourseItem)), 0);
}

TEST(ElementClipboard, DamagedBytesAreRefused)
{
    const std::vector<unsigned char> good = ElementsToBytes(TwoElements());
    const size_t header = std::string("Velmora elements 1 count 2\n").size();
    const size_t angle = header + offsetof(CourseItem, angle);
    const size_t text = header + sizeof(CourseItem) + offsetof(CourseItem, text);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"one byte short", std::vector<unsigned char>(good.begin(), good.end() - 1)});
    auto edit = [&](const char* what, size_t at, unsigned char value) {
        std::vector<unsigned char> b = good;
        b[at] = value;
        cases.push_back({what, b});
    };
    edit("other header", 0, 'v');
    edit("count too high", header - 2, '3');
    edit("angle out of range", angle + 1, 0x7F);
    std::vector<unsigned char> open = good;
    std::memset(open.data() + text, 'x', sizeof(CourseItem::text));
    cases.push_back({"text without its end", open});
    cases.push_back({"empty", {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CourseItem> read(1);
        EXPECT_FALSE(ElementsFromBytes(c.bytes.data(), c.bytes.size(), read));
        EXPECT_TRUE(read.empty());
    }
}

TEST(ElementClipboard, PasteRespectsTheElementLimit)
{
    auto m = std::make_unique<CourseModel>();
    const std::vector<CourseItem> items = TwoElements();
    for (int i = 0; i < kMaxItems - 2; ++i)
        AppendItem(*m, KindJump, 0, 0, TextDefaults{});
    m->m_items[0].selected = 1;
    ASSERT_TRUE(PasteElements(*m, items, 10, -20));
    EXPECT_EQ(m->m_nItems, kMaxItems);
    EXPECT_EQ(m->m_items[0].selected, 0);
    EXPECT_FLOAT_EQ(m->m_items[kMaxItems - 2].x, 1210);
    EXPECT_FLOAT_EQ(m->m_items[kMaxItems - 2].y, 780);
    EXPECT_EQ(m->m_items[kMaxItems - 1].selected, 1);
    EXPECT_FALSE(PasteElements(*m, {items[0]}, 0, 0));
    EXPECT_EQ(m->m_nItems, kMaxItems);
}

TEST(ElementClipboard, PlainTextNamesEachElement)
{
    EXPECT_EQ(ElementsAsText(TwoElements(), false), "See-Saw at 12.0, 8.0 m, angle 45\nText at 1.0, 2.0 m: \"Finish\"\n");
    EXPECT_EQ(ElementsAsText({TwoElements()[0]}, true), "See-Saw at 12.0, 8.0 ft, angle 45\n");
}
