#include "model/UndoHistory.h"

#include "model/DesignFile.h"

UndoHistory::UndoHistory(size_t maxSteps) : m_maxSteps(maxSteps > 0 ? maxSteps : 1) {}

void UndoHistory::Reset(const UndoState& state)
{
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

size_t UndoMemoryBound(size_t maxSteps)
{
    return (maxSteps + 1) * MaxDesignBytes();
}
