// Mouse editing of the course: the pointer, the routing of the view's mouse
// and key events to the gestures, the hit test and the cursor it chooses.

#include "editor/Editor.h"

#include "editor/ToolPanel.h"
#include "render/CoursePicture.h"
#include "render/Primitives.h"
#include "render/Surface.h"

#include <QRect>

#include <algorithm>

Editor::Editor(CourseModel& design, ViewState& view, PointerState& pointer, PictureContext& pic,
               DibSurface*& background, ToolPanel& panel, UndoHistory& undo, TextDefaults& textDefaults,
               const OutputContext& output, const QString& programFolder, EditorHost& host)
    : design(design),
      view(view),
      pointer(pointer),
      pic(pic),
      picture(pic.picture),
      bank(pic.bank),
      course(pic.course),
      window(pic.window),
      background(background),
      panel(panel),
      undo(undo),
      textDefaults(textDefaults),
      output(output),
      programFolder(programFolder),
      host(host)
{
}

int& Editor::PendingKind()
{
    static int none = -1;
    if (EditSession* session = host.Session())
        return session->m_nPendingKind;
    none = -1;
    return none;
}

// Redraws the course picture and copies the field to the screen.
void Editor::RedrawField()
{
    DrawCoursePicture(pic, true);
}

int Editor::IndexOfItem(const CourseItem* item)
{
    if (!item)
        return -1;
    const int index = static_cast<int>(item - design.m_items);
    if (index < 0 || index >= design.m_nItems)
        return -1;
    return index;
}

namespace {

// Drags that Escape or a right click undo: moving, turning, bending, sizing,
// a bend point, a number marker. (A new element following the pointer is
// removed instead; a segment's start is abandoned.)
bool IsUndoableDrag(const CoursePicture& p)
{
    if (!p.dragging || p.newElement)
        return false;
    switch (p.hitMode) {
    case HitBody:
    case HitTurn:
    case HitBendStart:
    case HitBendEnd:
    case HitSize:
    case HitBendPoint:
    case HitNumber:
        return true;
    default:
        return false;
    }
}
}  // namespace

int Editor::CursorForHit()
{
    const CoursePicture& p = picture;
    if (IsAnchorMode(p.hitMode))
        return CursorCurvedArrow;
    if (p.segInProgress)
        return CursorArrow;  // while a segment is open only the anchors change it
    switch (p.hitMode) {
    case HitBendPoint:
    case HitTurn:
    case HitBendStart:
    case HitBendEnd:
    case HitSize:
        return CursorRing;
    case HitSegment:
        return p.hitSegment && p.hitSegment->selected ? CursorClosedHand : CursorPointingHand;
    case HitBody:
    case HitNumber:
        return CursorPointingHand;
    default:
        return CursorArrow;
    }
}

int Editor::ViewPointerMove(int clientX, int clientY)
{
    lastClientX = clientX;
    lastClientY = clientY;
    const ViewLayout& l = view.m_layout;
    const float scale = view.m_fScale > 0 ? view.m_fScale : 1.0f;
    // Picture pixels: the pan shifts the zoomed picture under the field.
    pointer.m_fPointerX = static_cast<float>(clientX - l.fieldLeft + view.m_viewZoom.panX);
    pointer.m_fPointerY = static_cast<float>(clientY - l.fieldTop + view.m_viewZoom.panY);
    pointer.m_fPointerCourseX = pointer.m_fPointerX / scale;
    pointer.m_fPointerCourseY = pointer.m_fPointerY / scale;

    const bool inField = clientX >= l.fieldLeft && clientX < l.fieldLeft + l.fieldWidth && clientY >= l.fieldTop &&
                         clientY < l.fieldTop + l.fieldHeight;
    EditSession* session = host.Session();
    if (inField) {
        if (design.m_bPlaceNumbers) {
            if (session)
                session->m_bNumberPreview = 1;
        } else if (design.m_nDesignLayer == ObstacleDesign && PendingKind() != -1) {
            PlaceNewElement();
        }
        return EditorPointerMove();
    }
    if (design.m_bPlaceNumbers && session && session->m_bNumberPreview) {
        RedrawField();
        session->m_bNumberPreview = 0;
    }
    return CursorArrow;
}

void Editor::ViewLeftDown(bool ctrl)
{
    const float x = pointer.m_fPointerCourseX;
    const float y = pointer.m_fPointerCourseY;
    if (!(x >= 0 && x < design.m_course.length && y >= 0 && y < design.m_course.width))
        return;
    if (!design.m_bPlaceNumbers) {
        EditorLeftDown(ctrl);
    } else if (FirstFreeNumber(design, design.m_nPathSlot) >= 0) {
        PlaceNumber();
    } else if (picture.hitMode == HitNumber) {
        // Every number of the path is placed: the placed markers can still
        // be picked up and moved.
        EditorLeftDown(ctrl);
    }
}

void Editor::ViewLeftUp()
{
    if (design.m_bPlaceNumbers) {
        picture.hitMode = HitNone;
        picture.dragging = 0;
    }
    EditorLeftUp();
}

void Editor::ViewRightDown()
{
    EditorRightDown();
}

void Editor::ViewRightUp()
{
    picture.dragging = 0;
}

void Editor::ViewDeleteKey()
{
    EditorDeleteSelection();
    host.InvalidateView();
}

void Editor::ViewEscapeKey()
{
    ViewRightDown();
    ViewRightUp();
    PendingKind() = -1;
}

bool Editor::ViewArrowKey(float dx, float dy)
{
    const CoursePicture& p = picture;
    if (p.dragging || p.newElement)
        return false;
    std::vector<int> moving;
    for (int i = 0; i < design.m_nItems; ++i)
        if (design.m_items[i].selected)
            moving.push_back(i);
    std::vector<NumberRef> owned = NumbersStandingFor(design, moving);
    if (!NudgeSelection(design, dx, dy))
        return false;
    for (const NumberRef& n : owned)
        if (!design.m_numbers[n.slot][n.index].selected)
            MoveNumbers(design, {n}, dx, dy);
    RedrawField();
    return true;
}

bool Editor::ViewDoubleClick()
{
    if (design.m_nDesignLayer != ObstacleDesign || design.m_bPlaceNumbers)
        return false;
    CoursePicture& p = picture;
    if (p.dragging || p.newElement)
        return false;
    p.hitMode = HitNone;
    RunHitTest();
    if (p.hitMode != HitBody || IndexOfItem(p.hitElement) < 0 || p.hitElement->kind != KindText)
        return false;
    p.selectedElement = p.hitElement;
    Dispatch(CmdEditText, CommandEvent);
    p.hitMode = HitNone;
    p.hitElement = nullptr;
    return true;
}

int Editor::EditorPointerMove()
{
    CoursePicture& p = picture;
    if (p.dragging) {
        DragAndDraw();
        return p.cursor;
    }
    if (design.m_bPlaceNumbers && ShowNumberPreview())
        return CursorBlank;

    p.hitMode = HitNone;
    RunHitTest();
    p.cursor = CursorForHit();
    if (p.segInProgress)
        RedrawField();  // the open segment follows the pointer
    UpdatePathLength(pic, design.m_nPathSlot);
    ShowPathLength();
    return p.cursor;
}

void Editor::EditorLeftDown(bool ctrl)
{
    CoursePicture& p = picture;
    p.buttonDown = 1;

    if (p.dragging && p.newElement && IndexOfItem(p.hitElement) >= 0 && p.hitElement->kind == KindText) {
        CourseItem* item = p.hitElement;
        item->selected = 1;
        p.selectedElement = item;
        p.newElement = 0;
        p.dragging = 0;
        EditDroppedText(item);
        RedrawField();
        p.dragging = 0;
        return;
    }

    p.newElement = 0;
    if (p.dragging) {
        // A new element that followed the pointer stays here, not selected.
        p.dragging = 0;
        return;
    }
    if (ctrl && p.hitMode != HitBody)
        return;
    if (p.hitMode == HitNone)
        EditorClearSelection();

    switch (p.hitMode) {
    case HitTurn:
    case HitBendStart:
    case HitBendEnd:
        if (IndexOfItem(p.hitElement) >= 0) {
            const float scale = view.m_fScale;
            p.refAngle = PointerAngle(p.hitElement->x * scale, p.hitElement->y * scale, pointer.m_fPointerX,
                                      pointer.m_fPointerY);
            p.dragging = 1;
        }
        break;
    case HitSize:
        if (IndexOfItem(p.hitElement) >= 0) {
            p.lastX = pointer.m_fPointerCourseX;
            p.lastY = pointer.m_fPointerCourseY;
            p.dragging = 1;
        }
        break;
    case HitBody:
        PressOnBody(ctrl);
        break;
    case HitNumber:
        PressOnNumber();
        break;
    case HitSegment:
        PressOnSegment();
        break;
    case HitBendPoint:
        if (p.hitSegment)
            p.dragging = 1;
        break;
    default:
        if (IsAnchorMode(p.hitMode))
            PressOnAnchor();
        break;
    }
    if (p.dragging) {
        StartFollowing();
        RedrawField();
    }
}

// At the press of a move or a turn: the numbers that stand for the elements
// it moves go with them in every step.
void Editor::StartFollowing()
{
    CoursePicture& p = picture;
    followers.clear();
    const int hit = IndexOfItem(p.hitElement);
    if (hit < 0 || p.newElement)
        return;
    rawX = p.hitElement->x;
    rawY = p.hitElement->y;
    rawAngle = p.hitElement->angle;
    std::vector<int> moving;
    if (p.hitMode == HitBody) {
        for (int i = 0; i < design.m_nItems; ++i)
            if (i == hit || design.m_items[i].selected)
                moving.push_back(i);
    } else if (p.hitMode == HitTurn) {
        moving.push_back(hit);
    } else {
        return;
    }
    followers = NumbersStandingFor(design, moving);
    // A selected number moves with the selection already.
    followers.erase(std::remove_if(followers.begin(), followers.end(),
                                   [&](const NumberRef& n) { return design.m_numbers[n.slot][n.index].selected != 0; }),
                    followers.end());
}

void Editor::EditorLeftUp()
{
    CoursePicture& p = picture;
    p.buttonDown = 0;
    if (!p.dragging)
        return;
    p.dragging = 0;
    if (p.newElement && IndexOfItem(p.hitElement) >= 0) {
        // Dragged in from the panel with the button held: dropped and selected.
        CourseItem* item = p.hitElement;
        item->selected = 1;
        p.selectedElement = item;
        p.newElement = 0;
        if (item->kind == KindText)
            EditDroppedText(item);
        else
            ShowSelectionButtons();
    }
    p.newElement = 0;
    RedrawField();
}

void Editor::EditorRightDown()
{
    CoursePicture& p = picture;
    // A drag under way is taken back: the design is as it was at the press,
    // and no undo step is recorded.
    if (IsUndoableDrag(p))
        PutBackPressState();
    p.dragging = 0;
    EditorClearSelection();
    if (p.segInProgress)
        AbandonSegmentInProgress();
    if (p.newElement) {
        p.newElement = 0;
        PendingKind() = -1;
        // The element being placed is the last one.
        if (design.m_nItems > 0 && p.hitElement == &design.m_items[design.m_nItems - 1]) {
            design.m_nItems -= 1;
            if (p.selectedElement == p.hitElement)
                p.selectedElement = nullptr;
            p.hitElement = nullptr;
        }
        RedrawField();
    }
    if (design.m_bPlaceNumbers) {
        EndNumberPlacement();
        RedrawField();
    }
    p.hitMode = HitNone;
}

void Editor::RunHitTest()
{
    DrawAllItems(pic, true);
}

