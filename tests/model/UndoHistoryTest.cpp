// The undo history: order of steps, the limit of 200 steps, redo dropped by a
// new change, the number preview making no step, and the memory bound.
#include "model/DesignFile.h"
#include "model/UndoHistory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A design with one element per step number: each n gives other bytes.
std::unique_ptr<CourseModel> DesignNumbered(int n)
{
    auto m = std::make_unique<CourseModel>();
    SetCourseDefaults(m->m_course);
    ResetCourse(*m);
    TextDefaults defaults{};
    defaults.font = DefaultTextFont();
    AppendItem(*m, KindJump, static_cast<float>(100 + n), 200, defaults);
    return m;
}

UndoState Bytes(const CourseModel& m, bool withoutSelection = true)
{
    UndoState bytes;
    EXPECT_TRUE(DesignToBytes(m, bytes, withoutSelection));
    return bytes;
}

UndoState State(int n)
{
    return Bytes(*DesignNumbered(n));
}

}  // namespace

TEST(UndoHistory, StepsUndoAndRedoInOrder)
{
    UndoHistory h;
    EXPECT_TRUE(h.Empty());
    EXPECT_FALSE(h.Record(State(0))) << "the first state is the starting point, not a step";
    EXPECT_FALSE(h.CanUndo());
    EXPECT_TRUE(h.Record(State(1)));
    EXPECT_TRUE(h.Record(State(2)));
    EXPECT_FALSE(h.Record(State(2))) << "the same design makes no step";
    EXPECT_EQ(h.UndoCount(), 2u);
    EXPECT_EQ(h.RedoCount(), 0u);

    const UndoState* s = h.Undo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, State(1));
    s = h.Undo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, State(0));
    EXPECT_EQ(h.Undo(), nullptr);
    EXPECT_EQ(h.RedoCount(), 2u);
    s = h.Redo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, State(1));
    EXPECT_EQ(h.Present(), State(1));
    s = h.Redo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, State(2));
    EXPECT_EQ(h.Redo(), nullptr);
}

TEST(UndoHistory, ANewStepAfterUndoDropsWhatCouldBeRedone)
{
    UndoHistory h;
    h.Reset(State(0));
    h.Record(State(1));
    h.Record(State(2));
    h.Undo();
    h.Undo();
    ASSERT_TRUE(h.CanRedo());
    EXPECT_TRUE(h.Record(State(7)));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.UndoCount(), 1u);
    EXPECT_EQ(*h.Undo(), State(0));
    EXPECT_EQ(*h.Redo(), State(7));
}

TEST(UndoHistory, TheStepAfterTheLimitDropsTheOldest)
{
    UndoHistory h;
    h.Reset(State(0));
    for (int n = 1; n <= 200; ++n)
        ASSERT_TRUE(h.Record(State(n)));
    EXPECT_EQ(h.UndoCount(), 200u);
    ASSERT_TRUE(h.Record(State(201)));
    EXPECT_EQ(h.UndoCount(), 200u);
    const UndoState* oldest = nullptr;
    while (const UndoState* s = h.Undo())
        oldest = s;
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(*oldest, State(1)) << "state 0 went with the 201st step";
    EXPECT_EQ(h.RedoCount(), 200u);
}

TEST(UndoHistory, WhereAFreeNumberLiesMakesNoStepButIsKept)
{
    auto m = DesignNumbered(0);
    m->m_numbers[0][0].placed = 1;
    m->m_numbers[0][0].x = 300;
    UndoHistory h;
    h.Reset(Bytes(*m));

    // The preview puts the first free marker under the pointer.
    m->m_numbers[0][1].x = 1234;
    m->m_numbers[0][1].y = 567;
    const UndoState previewed = Bytes(*m);
    EXPECT_FALSE(h.Record(previewed));
    EXPECT_EQ(h.Present(), previewed) << "undoing the next step gives these very bytes";

    // Placing it, or moving a placed one, is a change.
    auto placed = DesignNumbered(0);
    *placed = *m;
    placed->m_numbers[0][1].placed = 1;
    EXPECT_TRUE(h.Record(Bytes(*placed)));
    EXPECT_EQ(*h.Undo(), previewed);
    m->m_numbers[0][0].x = 301;
    EXPECT_TRUE(h.Record(Bytes(*m)));
}

TEST(UndoHistory, SameDesignApartFromFreeMarkers)
{
    auto a = DesignNumbered(0);
    a->m_numbers[2][0].placed = 1;
    auto b = DesignNumbered(0);
    *b = *a;
    EXPECT_TRUE(SameDesignApartFromFreeMarkers(Bytes(*a), Bytes(*b)));
    b->m_numbers[3][49].x = 5;  // free: no matter
    EXPECT_TRUE(SameDesignApartFromFreeMarkers(Bytes(*a), Bytes(*b)));
    b->m_numbers[2][0].y = 5;  // placed: a change
    EXPECT_FALSE(SameDesignApartFromFreeMarkers(Bytes(*a), Bytes(*b)));
    *b = *a;
    b->m_numbers[1][4].placed = 1;
    EXPECT_FALSE(SameDesignApartFromFreeMarkers(Bytes(*a), Bytes(*b)));
    *b = *a;
    b->m_items[0].angle = 90;
    EXPECT_FALSE(SameDesignApartFromFreeMarkers(Bytes(*a), Bytes(*b)));
    EXPECT_FALSE(SameDesignApartFromFreeMarkers(Bytes(*a), UndoState(10, 0)));
}

TEST(UndoHistory, StatesAreKeptWithoutTheSelection)
{
    auto m = DesignNumbered(0);
    const UndoState plain = Bytes(*m, false);
    m->m_items[0].selected = 1;
    m->m_numbers[1][3].selected = 1;
    const UndoState selected = Bytes(*m, false);
    EXPECT_NE(selected, plain);
    EXPECT_EQ(Bytes(*m, true), plain);
}

// The bound: 201 states of the largest design. limits.vmx has every limit
// full, so it is that largest design, and a history full of its variants
// stays within the bound.
TEST(UndoHistory, MemoryStaysWithinTheBoundAtTheLimits)
{
    auto m = std::make_unique<CourseModel>();
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/tests/data/limits.vmx";
    ASSERT_EQ(ReadDesign(*m, path, DefaultTextFont()), 1);
    const UndoState full = Bytes(*m);
    ASSERT_EQ(full.size(), MaxDesignBytes()) << "limits.vmx is not full";
    EXPECT_EQ(MaxDesignBytes(), 108094u);
    EXPECT_EQ(UndoMemoryBound(), 201u * 108094u);

    UndoHistory h;
    h.Reset(full);
    for (int n = 1; n <= 260; ++n) {
        m->m_items[0].x = static_cast<float>(n);
        ASSERT_TRUE(h.Record(Bytes(*m)));
    }
    EXPECT_EQ(h.UndoCount(), 200u);
    EXPECT_LE(h.HeldBytes(), UndoMemoryBound());
}

TEST(UndoHistory, ChangedRecordsNameWhatDiffers)
{
    auto a = DesignNumbered(0);
    TextDefaults defaults{};
    AppendItem(*a, KindTable, 500, 500, defaults);
    AppendItem(*a, KindWallJump, 900, 500, defaults);
    a->m_paths[1].segmentCount = 2;
    a->m_numbers[3][4].placed = 1;
    auto b = std::make_unique<CourseModel>(*a);

    DesignChanges none = ChangedRecords(*a, *b);
    EXPECT_FALSE(none.settings);
    EXPECT_TRUE(none.items.empty() && none.segments.empty() && none.markers.empty());

    b->m_items[1].angle = 30;
    b->m_nItems = 2;                        // element 2 goes
    b->m_paths[1].segments[1].bendCount = 1;
    b->m_paths[1].segmentCount = 3;         // segment 2 comes
    b->m_numbers[3][4].x = 9;               // a placed marker moves
    b->m_numbers[0][0].x = 9;               // a free one: not drawn
    b->m_course.grid = 100;
    const DesignChanges c = ChangedRecords(*a, *b);
    EXPECT_TRUE(c.settings);
    EXPECT_EQ(c.items, (std::vector<int>{1, 2}));
    EXPECT_EQ(c.segments, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
    EXPECT_EQ(c.markers, (std::vector<std::pair<int, int>>{{3, 4}}));
}
