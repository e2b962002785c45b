#include "model/UndoHistory.h"

#include "model/DesignFile.h"

#include <algorithm>
#include <cstring>

UndoHistory::UndoHistory(size_t maxSteps) : m_maxSteps(maxSteps > 0 ? maxSteps : 1) {}

void UndoHistory::Reset(const UndoState& state)
{
    m_remembered.reset();
    m_states.clear();
    m_states.emplace_back(state.begin(), state.end());
    m_present = 0;
}

bool UndoHistory::Record(const UndoState& state)
{
    if (m_states.empty()) {
        Reset(state);
        return false;
    }
    UndoState& present = m_states[m_present];
    if (present == state)
        return false;
    if (SameDesignApartFromFreeMarkers(present, state)) {
        present.assign(state.begin(), state.end());
        return false;
    }
    m_states.erase(m_states.begin() + static_cast<std::ptrdiff_t>(m_present) + 1, m_states.end());
    // An exact-size copy: the writer's buffer has room for the largest design.
    m_states.emplace_back(state.begin(), state.end());
    if (m_states.size() > m_maxSteps + 1)
        m_states.pop_front();
    m_present = m_states.size() - 1;
    return true;
}

const UndoState* UndoHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    --m_present;
    return &m_states[m_present];
}

const UndoState* UndoHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    ++m_present;
    return &m_states[m_present];
}

size_t UndoHistory::HeldBytes() const
{
    size_t total = 0;
    for (const UndoState& s : m_states)
        total += s.capacity();
    return total;
}

bool UndoHistory::SameAsRemembered(const CourseModel& m) const
{
    return m_remembered && SameDesignRecords(*m_remembered, m);
}

void UndoHistory::Remember(const CourseModel& m)
{
    if (!m_remembered)
        m_remembered = std::make_unique<CourseModel>(m);
    else
        *m_remembered = m;
}

size_t UndoMemoryBound(size_t maxSteps)
{
    return (maxSteps + 1) * MaxDesignBytes();
}

DesignChanges ChangedRecords(const CourseModel& a, const CourseModel& b)
{
    DesignChanges c;
    c.settings = std::memcmp(&a.m_course, &b.m_course, sizeof a.m_course) != 0;
    const int items = std::max(a.m_nItems, b.m_nItems);
    for (int i = 0; i < items && i < kMaxItems; ++i)
        if (i >= a.m_nItems || i >= b.m_nItems || std::memcmp(&a.m_items[i], &b.m_items[i], sizeof(CourseItem)) != 0)
            c.items.push_back(i);
    for (int p = 0; p < kPathCount; ++p) {
        const CoursePath& pa = a.m_paths[p];
        const CoursePath& pb = b.m_paths[p];
        const int segments = std::max(pa.segmentCount, pb.segmentCount);
        for (int s = 0; s < segments && s < kMaxSegments; ++s)
            if (s >= pa.segmentCount || s >= pb.segmentCount ||
                std::memcmp(&pa.segments[s], &pb.segments[s], sizeof(PathSegment)) != 0)
                c.segments.emplace_back(p, s);
        for (int j = 0; j < kMaxNumbers; ++j) {
            const NumberMarker& na = a.m_numbers[p][j];
            const NumberMarker& nb = b.m_numbers[p][j];
            if ((na.placed || nb.placed) && std::memcmp(&na, &nb, sizeof(NumberMarker)) != 0)
                c.markers.emplace_back(p, j);
        }
    }
    return c;
}

bool SameDesignRecords(const CourseModel& a, const CourseModel& b)
{
    if (std::memcmp(&a.m_course, &b.m_course, sizeof a.m_course) != 0 || a.m_nItems != b.m_nItems)
        return false;
    if (a.m_nItems < 0 || a.m_nItems > kMaxItems)
        return false;
    if (std::memcmp(a.m_items, b.m_items, sizeof(CourseItem) * static_cast<size_t>(a.m_nItems)) != 0)
        return false;
    for (int p = 0; p < kPathCount; ++p) {
        const CoursePath& pa = a.m_paths[p];
        const CoursePath& pb = b.m_paths[p];
        if (pa.segmentCount != pb.segmentCount || pa.segmentCount < 0 || pa.segmentCount > kMaxSegments)
            return false;
        if (std::memcmp(pa.segments, pb.segments, sizeof(PathSegment) * static_cast<size_t>(pa.segmentCount)) != 0)
            return false;
    }
    return std::memcmp(a.m_numbers, b.m_numbers, sizeof a.m_numbers) == 0;
}
