// The undo history of the design: the state after each completed change,
// kept as the bytes the design file would hold (DesignToBytes) with the
// selection cleared. Snapshots rather than deltas: restoring a state is one
// read of the bytes, and a state is at most MaxDesignBytes() long.
#pragma once

#include "model/CourseModel.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

using UndoState = std::vector<unsigned char>;

class UndoHistory {
public:
    // Steps kept: the 201st step drops the oldest.
    static constexpr size_t kMaxSteps = 200;

    explicit UndoHistory(size_t maxSteps = kMaxSteps);

    // Forgets every step: `state` becomes the present state, with nothing to
    // undo or redo.
    void Reset(const UndoState& state);
    // True until the first Reset or Record.
    bool Empty() const { return m_states.empty(); }

    // Compares `state` with the present state. Another design: it becomes a
    // new step (the steps that could be redone are dropped, and beyond
    // maxSteps the oldest), and the result is true. The same design apart
    // from where unplaced number markers lie (the number preview moves them):
    // it replaces the present state without a step, so undoing the next step
    // gives back exactly these bytes. The same bytes: nothing happens.
    bool Record(const UndoState& state);

    bool CanUndo() const { return m_present > 0; }
    bool CanRedo() const { return m_present + 1 < m_states.size(); }
    size_t UndoCount() const { return m_present; }
    size_t RedoCount() const { return m_states.empty() ? 0 : m_states.size() - 1 - m_present; }

    // Steps back or forward and returns the state to restore; nullptr when
    // there is nothing to undo or redo.
    const UndoState* Undo();
    const UndoState* Redo();

    // The state the design is in (as last recorded, undone or redone).
    // Must not be called while Empty().
    const UndoState& Present() const { return m_states[m_present]; }

    // Bytes held by the snapshots.
    size_t HeldBytes() const;

    // A cheap first look before writing the design to bytes: whether the
    // model is, record for record, the one last given to Remember (which
    // matched the present state). Reset forgets it.
    bool SameAsRemembered(const CourseModel& m) const;
    void Remember(const CourseModel& m);

private:
    std::deque<UndoState> m_states;
    std::unique_ptr<CourseModel> m_remembered;
    size_t m_present = 0;
    size_t m_maxSteps;
};

// The most memory the snapshots of a history with maxSteps steps can hold:
// maxSteps + 1 states of the largest design (every limit full).
size_t UndoMemoryBound(size_t maxSteps = UndoHistory::kMaxSteps);

// The records in which two designs differ, so that only their part of the
// picture needs drawing again: the course settings, and by index the
// elements and segments (in use in either design) and the number markers
// (placed in either design).
struct DesignChanges {
    bool settings = false;
    std::vector<int> items;
    std::vector<std::pair<int, int>> segments;  // (path, segment)
    std::vector<std::pair<int, int>> markers;   // (path, marker)
};
DesignChanges ChangedRecords(const CourseModel& a, const CourseModel& b);

// Whether two designs hold the same records: settings, elements, segments in
// use and all number markers, selection included (not the editing switches
// or the measured path lengths).
bool SameDesignRecords(const CourseModel& a, const CourseModel& b);
