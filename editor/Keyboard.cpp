
/*
 * Turns key presses in the view into editor actions. ViewKeyDown handles Delete, Escape, F1 and F5
 * itself, passes Ctrl combinations to CtrlKey and leaves the rest to ArrowKey. ArrowKey records
 * the held arrow in the edit session and ViewKeyUp clears it. While it is set, GestureUnderWay
 * reports a gesture, so RecordUndoStep waits and the repeats of one held arrow become a single
 * undo step. The zoom keys go through RunViewCommand and leave the design and its history alone.
 */
#include "editor/Editor.h"
#include "editor/ToolPanel.h"

#include <Qt>

namespace {

// Course units moved per arrow press: 10, or 100 with Shift held.
constexpr float kArrowStep = 10.0f;
constexpr float kShiftArrowStep = 100.0f;


}  // namespace

// Returns false for any key that is not an arrow, so the caller can let that key pass on.
bool Editor::ArrowKey(int key, bool shift)
{
    const float step = shift ? kShiftArrowStep : kArrowStep;
    float dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        return false;
    }
    // Held, the key repeats: the moves until it is let go are one step.
    if (EditSession* session = host.Session())
        session->m_nHeldArrowKey = key;
    ViewArrowKey(dx, dy);
    return true;
}

// Undo and Redo are dispatched as ToolEvent, as the top-row buttons dispatch them. Save, Open,
// Eksport and Print are dispatched as CommandEvent, as the side-column buttons are.
bool Editor::CtrlKey(int key, bool shift)
{
    switch (key) {
    case Qt::Key_Z:
        Dispatch(shift ? CmdRedo : CmdUndo, ToolEvent);
        return true;
    case Qt::Key_Y:
        Dispatch(CmdRedo, ToolEvent);
        return true;
    case Qt::Key_S:
        // Ctrl+S saves in place; Ctrl+Shift+S always asks, as the Save button.
        if (shift) {
            Dispatch(CmdSave, CommandEvent);
        } else {
            // Ctrl+S saves at once without dispatching, then records an undo step itself.
            SaveInPlaceCommand();
            RecordUndoStep();
        }
        return true;
    case Qt::Key_O:
        Dispatch(CmdOpen, CommandEvent);
        return true;
    case Qt::Key_C:
        CopySelection();
        return true;
    case Qt::Key_X:
        CutSelection();
        return true;
    case Qt::Key_V:
        PasteClipboard();
        return true;
    case Qt::Key_D:
        DuplicateSelection();
        return true;
    case Qt::Key_E:
        Dispatch(CmdEksport, CommandEvent);
        return true;
    case Qt::Key_P:
        Dispatch(shift ? CmdCourseSheet : CmdPrint, CommandEvent);
        return true;
    // Zoom: Ctrl++ (Ctrl+= on keyboards that need Shift for +), Ctrl+-,
    // Ctrl+0. Not a change of the design: no gesture ends, no undo step.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return RunViewCommand(CmdZoomIn);
    case Qt::Key_Minus:
    // Key_Underscore lets Ctrl+- zoom out even when Shift is also held.
    case Qt::Key_Underscore:
        return RunViewCommand(CmdZoomOut);
    case Qt::Key_0:
        return RunViewCommand(CmdZoomFit);
    default:
        return false;
    }
}

// Delete, Escape, F1 and F5 act the same whether or not Ctrl or Shift is held. Every other key
// reaches CtrlKey only with Ctrl, and ArrowKey without it.
bool Editor::ViewKeyDown(int key, bool ctrl, bool shift)
{
    switch (key) {
    case Qt::Key_Delete:
        ViewDeleteKey();
        return true;
    case Qt::Key_Escape:
        ViewEscapeKey();
        return true;
    case Qt::Key_F1:
        Dispatch(CmdHelp, CommandEvent);
        return true;
    case Qt::Key_F5:
        Dispatch(CmdCourseCheck, CommandEvent);
        return true;
    default:
        break;
    }
    if (ctrl)
        return CtrlKey(key, shift);
    return ArrowKey(key, shift);
}

void Editor::ViewKeyUp(int key)
{
    EditSession* session = host.Session();
    // Key 0 never clears the hold, and only the key recorded as held ends it. Letting go of some
    // other key while an arrow repeats keeps the move as one step.
    if (session && key != 0 && key == session->m_nHeldArrowKey)
        session->m_nHeldArrowKey = 0;
}
