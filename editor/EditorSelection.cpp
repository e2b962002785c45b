// The selection and the buttons that act on it, text items and their
// dialog, and number placement.
#include "editor/Editor.h"

#include "render/CoursePicture.h"
#include "render/Surface.h"
#include "settings/DlgText.h"

#include <QDialog>
#include <cstring>

// The model's path-selection clearing with the panel's part.
void Editor::ClearPathSelectionNow()
{
    const bool changed = ClearPathSelection(design);
    ShowNothingSelected();
    if (changed)
        host.InvalidateView();
}

void Editor::ShowNothingSelected()
{
    EnableButton(CmdDeleteSelected, false);
    EnableButton(CmdEditText, false);
}

// "Delete Selected" and "Edit Text" lit exactly when they have something to
// act on: anything selected, and a selected text item as the last one chosen.
void Editor::ShowSelectionButtons()
{
    const CourseItem* e = picture.selectedElement;
    EnableButton(CmdDeleteSelected, HasSelection(design));
    EnableButton(CmdEditText, IndexOfItem(e) >= 0 && e->selected && e->kind == KindText);
}

// Runs the text dialog on a text item that has just been dropped. The
// dialog clears the selection; the item is selected again when it stays, and
// forgotten when the dialog removed it.
void Editor::EditDroppedText(CourseItem* item)
{
    CoursePicture& p = picture;
    const int before = design.m_nItems;
    EditTextItem(*item);
    if (design.m_nItems < before) {
        p.hitElement = nullptr;
        p.selectedElement = nullptr;
    } else {
        item->selected = 1;
        p.selectedElement = item;
    }
    ShowSelectionButtons();
}

void Editor::EditTextItem(CourseItem& item)
{
    TextDefaults& d = textDefaults;
    std::memcpy(d.text, item.text, sizeof d.text);
    d.text[sizeof d.text - 1] = 0;
    d.textColour = item.textColour;
    d.backColour = item.backColour;
    d.opaque = item.opaque;
    d.font = item.font;

    EditorClearSelection();

    CDlgText dialog(textDefaults, bank.m_customColors, host.DialogParent());
    dialog.m_room = RoomBesideItem(design, static_cast<int>(&item - design.m_items));
    if (dialog.exec() == QDialog::Accepted) {
        std::memcpy(item.text, d.text, sizeof item.text);
        item.text[sizeof item.text - 1] = 0;
        item.textColour = d.textColour;
        item.backColour = d.backColour;
        item.opaque = d.opaque;
        item.font = d.font;
    }

    if (item.text[0] == 0) {
        // An empty text item goes; the selection was cleared above, so it
        // goes alone.
        item.selected = 1;
        EditorDeleteSelection();
    }
}

void Editor::EditorClearSelection()
{
    CoursePicture& p = picture;
    p.ctrlMulti = 0;
    const bool changed = ClearSelection(design);
    ShowNothingSelected();
    if (changed)
        host.InvalidateView();
    p.cursor = CursorArrow;
    p.dragging = 0;
}

void Editor::EditorDeleteSelection()
{
    CoursePicture& p = picture;
    p.dragging = 0;
    p.newElement = 0;
    if (p.segInProgress) {
        // The segment being drawn shows as selected. When it is all that is
        // selected, deleting gives it up as a right click does; otherwise it
        // stays open.
        if (PathSegment* open = OpenSegmentRecord())
            open->selected = 0;
        if (!HasSelection(design))
            AbandonSegmentInProgress();
    }
    // The numbers that stand for deleted obstacles go with them.
    std::vector<int> deleted;
    for (int i = 0; i < design.m_nItems; ++i)
        if (design.m_items[i].selected)
            deleted.push_back(i);
    for (const NumberRef& n : NumbersStandingFor(design, deleted))
        design.m_numbers[n.slot][n.index].selected = 1;
    DeleteSelection(design);
    // The model frees the open record when its start element was deleted.
    const PathSegment* open = OpenSegmentRecord();
    if (p.segInProgress && (!open || open->fromItem == -1))
        AbandonSegmentInProgress();
    p.hitMode = HitNone;
    ShowNothingSelected();
}

void Editor::EditorCourseReplaced()
{
    CoursePicture& p = picture;
    AbandonSegmentInProgress();
    p.dragging = 0;
    p.newElement = 0;
    p.hitMode = HitNone;
    p.hitElement = nullptr;
    p.selectedElement = nullptr;
    p.hitSegment = nullptr;
    // Another design is shown fitted to the window.
    ResetZoom();
}

void Editor::EndNumberPlacement()
{
    design.m_bPlaceNumbers = 0;
    UncheckButton(CmdPlaceNumbers);
}

void Editor::PlaceNumber()
{
    CoursePicture& p = picture;
    const int slot = design.m_nPathSlot;
    const int j = FirstFreeNumber(design, slot);
    if (j < 0)
        return;
    // The selection is cleared first: clearing it ends any drag, and the new
    // marker is dragged at once.
    EditorClearSelection();
    NumberMarker& marker = design.m_numbers[slot][j];
    marker.placed = 1;
    marker.x = pointer.m_fPointerCourseX;
    marker.y = pointer.m_fPointerCourseY;
    marker.selected = 1;
    p.lastX = pointer.m_fPointerCourseX;
    p.lastY = pointer.m_fPointerCourseY;
    p.numIndex = j;
    p.numPath = slot;
    p.hitMode = HitNumber;
    p.dragging = 1;
    p.backgroundStale = 1;
    EnableButton(CmdDeleteSelected, true);
    host.InvalidateView();
}

// Shows the first free number of the current path under the pointer.
bool Editor::ShowNumberPreview()
{
    const int slot = design.m_nPathSlot;
    const int j = FirstFreeNumber(design, slot);
    if (j < 0)
        return false;
    DrawCoursePicture(pic, false);
    NumberMarker& marker = design.m_numbers[slot][j];
    marker.x = pointer.m_fPointerCourseX;
    marker.y = pointer.m_fPointerCourseY;
    marker.selected = 0;
    DrawNumberMarker(pic, j, slot, false);
    PresentPicture(pic, VisibleFieldPart(view));
    return true;
}
