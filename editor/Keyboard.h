// The keys of the main window. They reach the view only while the main
// window has the focus, so none acts while a dialog is open.
#pragma once

// A key pressed (a Qt::Key code; ctrl and shift as held). True when the key
// is one of the program's:
// - Ctrl+Z undo; Ctrl+Y and Ctrl+Shift+Z redo (the Undo and Redo buttons);
// - Ctrl+S Save, Ctrl+O Open, Ctrl+E Eksport, Ctrl+P Print, F1 Help: what
//   the button runs;
// - Delete deletes the selection; Escape does what a right click does;
// - the arrow keys move the selection by 10 course units, 100 with Shift;
//   the repeats of a held arrow key make one undo step.
bool ViewKeyDown(int key, bool ctrl, bool shift);
// A key let go (not a repeat): a held arrow key ends its move.
void ViewKeyUp(int key);
