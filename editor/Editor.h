// The editor: mouse and key editing of the course, the tool panel with its
// commands, undo and redo, and the file commands. It works on what it is
// given (the design, the window's view and pointer, the picture context,
// the panel, the undo history) and asks the window that holds it for the
// rest through EditorHost.
//
// One class, its parts in files by idea: Editor.cpp routes the view's events
// and runs the hit test; EditorPress.cpp handles presses and path segment
// ends; EditorDrag.cpp the drag steps and what they draw again;
// EditorSelection.cpp selection, text items and number placement;
// PathLengthReadout.cpp the readout above the field; ToolPanel.cpp the panel;
// Dispatch.cpp its commands; UndoCommands.cpp undo; Keyboard.cpp the keys;
// FileCommands.cpp Open, Save, Eksport and Print.
#pragma once

#include "editor/DesignListeners.h"
#include "editor/ToolPanel.h"
#include "model/CourseCheck.h"
#include "model/CourseModel.h"
#include "model/UndoHistory.h"
#include "render/CoursePicture.h"
#include "render/RenderContext.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

class ImageBank;
class QWidget;
struct OutputContext;
struct DibSurface;

// The state of editing gestures that lives with the window; there is none
// without a window.
struct EditSession {
    int32_t m_bNumberPreview = 0;   // the number preview is on the field
    int32_t m_nHoverButton = 0;     // the command whose name the hover strip shows
    int32_t m_nPendingKind = -1;    // the element kind armed on the panel, or -1
    // The arrow key (Qt key code) whose repeats move the selection now; 0
    // when none is held. Its move becomes one undo step when it is let go.
    int32_t m_nHeldArrowKey = 0;
};

// What the editor asks of the window that holds it.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    // A full paint of the view at the next paint.
    virtual void InvalidateView() = 0;
    // Shows a rectangle of the window buffer on the screen (nothing while
    // the view composes its picture).
    virtual void CopyToScreen(int x, int y, int cx, int cy) = 0;
    // The parent of dialogs, or null.
    virtual QWidget* DialogParent() = 0;
    // The gestures' window state, or null without a window.
    virtual EditSession* Session() = 0;
    // Opens (or raises) the Course Check window.
    virtual void ShowCourseCheck() = 0;
    // The design's file or its saved state changed (Open, a save, New
    // Design); the window title shows them.
    virtual void DocumentStateChanged() {}
    // Opens the preview of the course sheet.
    virtual void ShowCourseSheet() = 0;
};

class Editor {
public:
    Editor(CourseModel& design, ViewState& view, PointerState& pointer, PictureContext& pic, DibSurface*& background,
           ToolPanel& panel, UndoHistory& undo, TextDefaults& textDefaults, const OutputContext& output,
           const QString& programFolder, EditorHost& host);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // --- Mouse editing: the view hands it the pointer moves, presses and
    // releases that the tool panel did not take.

    // Pointer move over the view (client pixels), after the panel declined it:
    // stores the pointer, places an armed element, runs the drag step or the hit
    // test; returns the CursorId to show.
    int ViewPointerMove(int clientX, int clientY);
    // Whether Shift is held over the view: a drag step then snaps (a turn to
    // 15 degrees, a moved element's centre to a tenth of the grid). The view
    // sets it before each pointer move.
    void SetSnap(bool on) { snap = on; }
    // Left press / release over the view, after the panel declined them; right
    // press / release. ctrl: the Ctrl key was held.
    void ViewLeftDown(bool ctrl);
    void ViewLeftUp();
    void ViewRightDown();
    void ViewRightUp();
    // The Delete key: deletes the selection and invalidates the view.
    void ViewDeleteKey();
    // Escape: what a right click does, and an element kind armed on the panel is
    // dropped too.
    void ViewEscapeKey();
    // An arrow key: moves the selection by (dx, dy) course units and redraws the
    // field; nothing while the pointer drags or places something. True when
    // anything moved.
    bool ViewArrowKey(float dx, float dy);
    // A left double-click over the field, after the panel declined it: on a text
    // item in Obstacle Design it opens the item's Course Text dialog as "Edit
    // Text" does and returns true; elsewhere it returns false and the view
    // handles it as a press.
    bool ViewDoubleClick();

    // --- Zoom and pan of the field (the view's zoom and pan; the picture at
    // zoom 1 is the fitted field). Each redraws the whole field and runs the
    // pointer move again where the pointer last was, so that the hit test,
    // a drag under way and the readouts follow the picture.

    // Zooms to `zoom` (clamped to 1..8) keeping the course point under the
    // client pixel (x, y) there.
    void ZoomAt(float zoom, int clientX, int clientY);
    // A wheel turn with Ctrl held (angle in eighths of a degree) zooms about
    // the pointer at (x, y).
    void WheelZoomAt(int angleDelta, int clientX, int clientY);
    // The view commands: a step of the zoom ladder in or out about the
    // middle of the field, and back to the fitted field. False for any
    // other command.
    bool RunViewCommand(int commandId);
    // Moves the view over the zoomed picture by (dx, dy) pixels, clamped so
    // that the field never leaves the view.
    void PanView(int dx, int dy);
    // Back to the fitted field without redrawing (a design opened or new).
    void ResetZoom();
    // Where the pointer was last seen over the view (client pixels; -1: not
    // yet).
    int lastClientX = -1, lastClientY = -1;

    int EditorPointerMove();
    void EditorLeftDown(bool ctrl);
    void EditorLeftUp();
    void EditorRightDown();
    void RunHitTest();
    void EditTextItem(CourseItem& item);
    // The editor's part of clearing and deleting the selection, around the
    // model operations; used by the commands too.
    void EditorClearSelection();
    void EditorDeleteSelection();
    // "Delete Selected" and "Edit Text" greyed: nothing is selected.
    void ShowNothingSelected();
    // A path segment that is being drawn is given up, as a right click does.
    // The commands that change the current path or empty it call this.
    void AbandonSegmentInProgress();
    // The course was emptied or replaced (New Design, Open): an open segment is
    // given up and the editor lets go of the elements it was holding.
    void EditorCourseReplaced();

    // Number placement.
    void EndNumberPlacement();
    void PlaceNumber();

    // "Path Length:" readout above the field (Path Design only).
    void ShowPathLength();

    // --- The tool panel the view draws itself (editor/ToolPanel.cpp).
    void LayOutPanel();
    void ButtonRect(int index, int& left, int& top, int& width, int& height);
    int HitTestPanel(int px, int py);
    void DrawButton(int index, bool toScreen);
    void DrawPanel();
    void InitPanel();
    int PanelPointerMove(int px, int py);
    int PanelButtonDown();
    int PanelButtonUp();
    void ShowHoverLabel(int commandId, int buttonLeft);
    void ShowModeButtons();
    void SelectButton(int id);
    void UncheckButton(int id);
    int IsButtonChecked(int id);
    void EnableButton(int id, bool on);
    // `enabled` of the first button with that identifier; 0 when there is none.
    int IsButtonEnabled(int id);

    // Command dispatch of the panel's buttons (editor/Dispatch.cpp).
    void Dispatch(int commandId, int event);

    // --- Undo and redo of the design, and the one point where a completed
    // change becomes an undo step (editor/UndoCommands.cpp).
    //
    // RecordUndoStep runs at the start and at the end of every press, release,
    // double-click and key event the view handles, and after every command of
    // the panel. (Pointer moves never complete a change: they drag, carry a new
    // element, show the number preview or only look what is under the pointer;
    // so they do not pay for the look.) It records a step when the design (as
    // the design file would hold it, selection cleared) differs from the last
    // recorded state, unless a gesture is still under way, so that a gesture is
    // one step however many events it takes:
    // - a press-drag-release (moving, turning, bending or sizing elements,
    //   dragging a bend point or a number marker; a bend point inserted by the
    //   press is part of it): one step when the drag ends, at the release, or at
    //   the next press when the panel took the release;
    // - a new element following the pointer: one step when it is dropped (a text
    //   item with the text its dialog gave it); removed by a right click or
    //   Escape, or emptied in its dialog, it records none;
    // - a path segment: its record is counted, and so written to a file, only
    //   when its end is clicked, so the click that completes it records the step;
    //   starting one changes nothing in the design, and one that is abandoned
    //   records none;
    // - a number: placed by a press and dragged with the button held, one step
    //   at the release; number placement staying on is no gesture;
    // - an arrow key: its repeats while it is held move the selection, one step
    //   when it is let go.
    // Code that changes the design outside these events (a window of its own)
    // calls RecordUndoStep right after its change: that change is one step.

    // Records the design as a new undo step when it differs from the last
    // recorded state and no gesture is under way; then updates the Undo and Redo
    // buttons and tells the design-changed listeners. True when it recorded one.
    bool RecordUndoStep();
    // The present design becomes the starting point: nothing to undo or redo.
    // At start-up, after the first design is read.
    void ResetUndoHistory();
    // Ctrl+Z and the Undo button; Ctrl+Y, Ctrl+Shift+Z and the Redo button. The
    // design goes back (forward) one step exactly, with the selection cleared, no
    // open segment, number placement ended and the view redrawn. Preferences and
    // view switches (grass, hiding, current path, design layer) stay as they are
    // and no file is written. False when there was nothing to undo (redo).
    bool UndoDesign();
    bool RedoDesign();
    // A press-drag-release, a new element following the pointer or a held arrow
    // key is under way.
    bool GestureUnderWay();
    // Ends a gesture under way before a command (Undo and Redo among them)
    // acts, so that no gesture stays half done and its change becomes a step
    // of its own: a drag ends where it is, as at the release; a held arrow
    // key as let go; an element following the pointer stays where it is
    // shown (a text item, which has no text yet, is removed as Escape does).
    void EndGesture();
    // Escape or a right click during a drag: the design goes back to how it was
    // at the press (the last recorded state) and no step is recorded. False, and
    // nothing changes, when there is no recorded state.
    bool PutBackPressState();
    // Greys or lights the Undo and Redo buttons for what can be undone and redone.
    void UpdateUndoButtons();

    // --- The keys of the main window (editor/Keyboard.cpp). They reach the
    // view only while the main window has the focus, so none acts while a
    // dialog is open.

    // A key pressed (a Qt::Key code; ctrl and shift as held). True when the key
    // is one of the program's:
    // - Ctrl+Z undo; Ctrl+Y and Ctrl+Shift+Z redo (the Undo and Redo buttons);
    // - Ctrl+S saves to the design's file (SaveInPlaceCommand), Ctrl+Shift+S
    //   Save with its dialog;
    // - Ctrl+O Open, Ctrl+E Eksport, Ctrl+P Print, F1 Help: what
    //   the button runs;
    // - Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+D copy, cut, paste, duplicate;
    // - Delete deletes the selection; Escape does what a right click does;
    // - the arrow keys move the selection by 10 course units, 100 with Shift;
    //   the repeats of a held arrow key make one undo step.
    bool ViewKeyDown(int key, bool ctrl, bool shift);
    // A key let go (not a repeat): a held arrow key ends its move.
    void ViewKeyUp(int key);

    // --- Copy, cut, paste and duplicate of the selected elements
    // (editor/ClipboardCommands.cpp): Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+D. The
    // clipboard gets our own type and the plain text of the element list.
    // A paste goes under the pointer when it is over the field, else one
    // grid step right of and below where the elements were copied from; a
    // duplicate one grid step away. What is pasted is selected. When the
    // design has no room for them, nothing is added and a message says so.
    // False when nothing changed.
    bool CopySelection();
    bool CutSelection();
    bool PasteClipboard();
    bool DuplicateSelection();

    // --- The file commands of the tool panel (editor/FileCommands.cpp). Each
    // runs the whole command: it ends number placement, runs its dialog and
    // its file operation, clears the selection and redraws the view as the
    // command needs.

    // Reads a design file into the model; when it cannot, says so in a message box
    // naming the file and leaves the course as it was.
    bool OpenDesignFile(const QString& path);
    // Reads a design file and makes it the course: the editor lets go of
    // whatever referred to the old one and the field is drawn anew. False (with
    // the message of OpenDesignFile) when it cannot be read.
    bool OpenDesignAsCourse(const QString& path);
    // "Open" (command 34): reads the chosen design file.
    void OpenDesignCommand();
    // "Save" (command 113): writes the design under the chosen name.
    void SaveDesignCommand();
    // Ctrl+S: writes the design to the file it was last opened from or saved
    // to, without a dialog; with no such file, Save's dialog asks.
    void SaveInPlaceCommand();
    // The file last opened or saved (empty: untitled) and whether the design
    // differs from what was last opened, saved or started with.
    QString documentPath;
    bool HasUnsavedChanges();
    // The present design is what its file holds now.
    void MarkSaved();
    // "Eksport" (command 7): writes the course as PDF or as a picture file.
    void ExportCommand();
    // "Print" (command 112): prints the course on the default printer.
    void PrintCommand();

    // What it works on.
    CourseModel& design;
    ViewState& view;
    PointerState& pointer;
    PictureContext& pic;
    CoursePicture& picture;
    ImageBank& bank;
    SmoothSurface*& course;
    DibSurface*& window;
    DibSurface*& background;   // the window's background, under the readouts
    ToolPanel& panel;
    UndoHistory& undo;
    TextDefaults& textDefaults;
    const OutputContext& output;
    const QString& programFolder;
    EditorHost& host;
    // Told after every completed change to the design (one undo step, an
    // undo or a redo).
    DesignListeners listeners;

private:
    // Takes a new zoom and pan: redraws, and runs the pointer again.
    void ApplyZoomPan(const ZoomPan& next);
    // The running drag of elements: the numbers that stand for them and
    // follow them, and where the element under the pointer would be without
    // snapping (its centre, its angle).
    std::vector<NumberRef> followers;
    float rawX = 0, rawY = 0;
    int rawAngle = 0;
    bool snap = false;
    void StartFollowing();
    // Editor.cpp
    int& PendingKind();
    void RedrawField();
    int IndexOfItem(const CourseItem* item);
    int CursorForHit();
    // EditorSelection.cpp
    void ClearPathSelectionNow();
    void ShowSelectionButtons();
    void EditDroppedText(CourseItem* item);
    bool ShowNumberPreview();
    // EditorDrag.cpp
    void TurnStep(int32_t& angle);
    void MoveStep();
    void SizeStep();
    void NumberStep();
    void BendPointStep();
    void DragStep();
    bool MovesInDrag(int index);
    bool DrawsPartOnly();
    QRect DragArea();
    void DragAndDraw();
    void PlaceNewElement();
    // EditorPress.cpp
    PathSegment* OpenSegmentRecord();
    void StartSegment(int itemIndex);
    void EndSegment(int itemIndex);
    void PressOnAnchor();
    void PressOnSegment();
    void PressOnNumber();
    void PressOnBody(bool ctrl);
    // ToolPanel.cpp
    int FindButton(int id);
    int HoverStripWidth();
    void ClearHoverStrip();
    void ReleaseRadioGroup(int index);
    // Dispatch.cpp
    void EndPlacement();
    void MarkFieldStale();
    void SetPendingKind(int kind);
    QString UsersGuidePath();
    void OpenUsersGuide();
    void RunCommand(int commandId);
    void RunTool(int commandId);
    // UndoCommands.cpp
    bool PresentDesign(UndoState& bytes);
    QRect ChangedArea(const DesignChanges& changes);
    bool ApplyState(const UndoState& state, bool wholeField);
    void SetEnabled(int id, bool on);
    bool Step(bool back);
    // Keyboard.cpp
    bool ArrowKey(int key, bool shift);
    bool CtrlKey(int key, bool shift);
    // ClipboardCommands.cpp
    bool PasteElementsAt(const std::vector<CourseItem>& items, bool underPointer);
    // FileCommands.cpp
    UndoState savedBytes;
    bool WriteDesignTo(const QString& path);
    void EndNumberPlacementIfOn();
    void LeaveEditingForOutput();
};
