// Mouse editing of the course: elements, path segments and number markers.
// The view hands it the pointer moves, presses and releases that the tool
// panel did not take.
#pragma once

#include "model/CourseModel.h"

#include <cstdint>

// Pointer move over the view (client pixels), after the panel declined it:
// stores the pointer, places an armed element, runs the drag step or the hit
// test; returns the CursorId to show.
int ViewPointerMove(int clientX, int clientY);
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
