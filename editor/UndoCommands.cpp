#include "editor/UndoCommands.h"

#include "app/VelmoraApp.h"
#include "app/VelmoraView.h"
#include "editor/Editor.h"
#include "editor/ToolPanel.h"
#include "model/DesignFile.h"
#include "model/UndoHistory.h"

namespace {

UndoHistory& History()
{
    return theApp->m_undo;
}

// The design as the history keeps it.
bool PresentDesign(UndoState& bytes)
{
    return DesignToBytes(*theApp, bytes, true);
}

// Puts a recorded state into the model: the editor first lets go of whatever
// it holds (an open segment, a drag, an element being placed), and the
// selection ends up cleared.
bool ApplyState(const UndoState& state)
{
    EditorCourseReplaced();
    if (!ReadDesignFromBytes(*theApp, state.data(), state.size(), theApp->m_textDefaults.font))
        return false;
    EditorClearSelection();
    theApp->m_picture.backgroundStale = 1;  // Course Setup's values may have changed
    InvalidateView();
    return true;
}

void SetEnabled(int id, bool on)
{
    if ((IsButtonEnabled(id) != 0) != on)
        EnableButton(id, on);
}

// Steps back or forward; on a state the reader refuses, the history stays.
bool Step(bool back)
{
    if (!theApp || History().Empty())
        return false;
    if (!GestureUnderWay())
        RecordUndoStep();  // a change not recorded yet becomes the step undone
    const UndoState* state = back ? History().Undo() : History().Redo();
    if (!state)
        return false;
    if (theApp->m_bPlaceNumbers)
        EndNumberPlacement();
    if (!ApplyState(*state)) {
        if (back)
            History().Redo();
        else
            History().Undo();
        return false;
    }
    UpdateUndoButtons();
    NotifyDesignChanged();
    return true;
}

}  // namespace

bool GestureUnderWay()
{
    if (!theApp)
        return false;
    const CoursePicture& p = theApp->m_picture;
    const CVelmoraView* view = theApp->m_pView;
    return p.dragging || p.newElement || (view && view->m_nHeldArrowKey != 0);
}

bool RecordUndoStep()
{
    if (!theApp || GestureUnderWay())
        return false;
    UndoState bytes;
    if (!PresentDesign(bytes))
        return false;
    const bool recorded = History().Record(bytes);
    if (recorded) {
        UpdateUndoButtons();
        NotifyDesignChanged();
    }
    return recorded;
}

void ResetUndoHistory()
{
    if (!theApp)
        return;
    UndoState bytes;
    if (PresentDesign(bytes))
        History().Reset(bytes);
    UpdateUndoButtons();
}

bool UndoDesign()
{
    return Step(true);
}

bool RedoDesign()
{
    return Step(false);
}

bool PutBackPressState()
{
    if (!theApp || History().Empty())
        return false;
    return ApplyState(History().Present());
}

void UpdateUndoButtons()
{
    if (!theApp)
        return;
    SetEnabled(kUndoCommand, History().CanUndo());
    SetEnabled(kRedoCommand, History().CanRedo());
}
