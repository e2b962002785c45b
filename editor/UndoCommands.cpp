
#include "editor/Editor.h"
#include "editor/ToolPanel.h"
#include "model/DesignFile.h"
#include "model/UndoHistory.h"
#include "render/CoursePicture.h"

#include <QRect>

#include <memory>

// The design as the history keeps it.
bool Editor::PresentDesign(UndoState& bytes)
{
    return DesignToBytes(design, bytes, true);
}

// The part of the course picture that the changed records of the design
// that is live now cover.
QRect Editor::ChangedArea(const DesignChanges& changes)
{
    QRect area;
    for (int i : changes.items)
        if (i < design.m_nItems)
            area = area.united(ItemDrawBounds(pic, i));
    for (const auto& [slot, s] : changes.segments)
        if (s < design.m_paths[slot].segmentCount)
            area = area.united(SegmentDrawBounds(pic, design.m_paths[slot].segments[s]));
    for (const auto& [slot, j] : changes.markers)
        if (design.m_numbers[slot][j].placed)
            area = area.united(MarkerDrawBounds(pic, slot, j));
    return area;
}

// Puts a recorded state into the model: the editor first lets go of whatever
// it holds (an open segment, a drag, an element being placed), and the
// selection ends up cleared. Only the part of the picture that changed is
// drawn again, unless the course settings changed (then the whole view) or
// wholeField asks for the field (a number preview is on it).
bool Editor::ApplyState(const UndoState& state, bool wholeField)
{
    auto next = std::make_unique<CourseModel>(design);
    if (!ReadDesignFromBytes(*next, state.data(), state.size(), textDefaults.font))
        return false;
    EditorCourseReplaced();
    const DesignChanges changes = ChangedRecords(design, *next);
    QRect area = ChangedArea(changes);
    design = *next;
    EditorClearSelection();
    undo.Remember(design);  // the model is the present state now
    area = area.united(ChangedArea(changes));
    CoursePicture& p = picture;
    if (changes.settings) {
        p.backgroundStale = 1;
        host.InvalidateView();
    } else if (wholeField) {
        DrawCoursePicture(pic, true);
    } else {
        RedrawCourseArea(pic, area);
    }
    return true;
}

void Editor::SetEnabled(int id, bool on)
{
    if ((IsButtonEnabled(id) != 0) != on)
        EnableButton(id, on);
}

// Steps back or forward; on a state the reader refuses, the history stays.
bool Editor::Step(bool back)
{
    if (undo.Empty())
        return false;
    // A gesture under way ends, and a change not recorded yet becomes the
    // step undone.
    EndGesture();
    RecordUndoStep();
    const UndoState* state = back ? undo.Undo() : undo.Redo();
    if (!state)
        return false;
    const bool previewShown = design.m_bPlaceNumbers != 0;
    if (previewShown)
        EndNumberPlacement();
    if (!ApplyState(*state, previewShown)) {
        if (back)
            undo.Redo();
        else
            undo.Undo();
        return false;
    }
    UpdateUndoButtons();
    listeners.Notify();
    return true;
}

void Editor::EndGesture()
{
    CoursePicture& p = picture;
    if (EditSession* session = host.Session())
        session->m_nHeldArrowKey = 0;  // its moves so far are the step
    if (p.newElement) {
        const int index = IndexOfItem(p.hitElement);
        if (index >= 0 && p.hitElement->kind == KindText) {
            ViewEscapeKey();  // a text item without its text yet: removed
        } else {
            // Stays where it is shown, not selected, as a click there leaves it.
            p.newElement = 0;
            p.dragging = 0;
        }
    }
    if (p.dragging) {
        // A drag ends where it is, as at the release; the release that
        // follows finds no drag.
        p.dragging = 0;
        p.hitMode = HitNone;
    }
}

bool Editor::GestureUnderWay()
{
    const CoursePicture& p = picture;
    const EditSession* session = host.Session();
    return p.dragging || p.newElement || (session && session->m_nHeldArrowKey != 0);
}

bool Editor::RecordUndoStep()
{
    if (GestureUnderWay())
        return false;
    // Most events change nothing: one comparison with the model last looked
    // at settles that.
    if (undo.SameAsRemembered(design))
        return false;
    // Segment ends follow their elements when the picture is drawn; put them
    // there now, so a step holds them where the next drawing leaves them.
    FollowAllAnchoredEnds(pic);
    UndoState bytes;
    if (!PresentDesign(bytes))
        return false;
    const bool recorded = undo.Record(bytes);
    undo.Remember(design);
    if (recorded) {
        UpdateUndoButtons();
        listeners.Notify();
    }
    return recorded;
}

void Editor::ResetUndoHistory()
{
    FollowAllAnchoredEnds(pic);
    UndoState bytes;
    if (PresentDesign(bytes)) {
        undo.Reset(bytes);
        undo.Remember(design);
        savedBytes = bytes;  // where a run starts: nothing to save yet
        host.DocumentStateChanged();
    }
    UpdateUndoButtons();
}

bool Editor::UndoDesign()
{
    return Step(true);
}

bool Editor::RedoDesign()
{
    return Step(false);
}

bool Editor::PutBackPressState()
{
    if (undo.Empty())
        return false;
    return ApplyState(undo.Present(), false);
}

void Editor::UpdateUndoButtons()
{
    SetEnabled(CmdUndo, undo.CanUndo());
    SetEnabled(CmdRedo, undo.CanRedo());
}
