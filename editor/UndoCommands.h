// Undo and redo of the design, and the one point where a completed change
// becomes an undo step.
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
#pragma once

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

// Escape or a right click during a drag: the design goes back to how it was
// at the press (the last recorded state) and no step is recorded. False, and
// nothing changes, when there is no recorded state.
bool PutBackPressState();

// Greys or lights the Undo and Redo buttons for what can be undone and redone.
void UpdateUndoButtons();
