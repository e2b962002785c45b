// Drag steps: moving, turning, bending and sizing elements, dragging bend
// points and number markers, and what each step draws again.
#include "editor/Editor.h"

#include "render/CoursePicture.h"
#include "render/Primitives.h"

#include <QRect>

#include <cmath>

namespace {

constexpr int kSnapDegrees = 15;

// Keeps an angle within 0..359 after one step of at most one turn.
int WrapAngle(int angle)
{
    if (angle > 359)
        angle -= 360;
    if (angle < 0)
        angle += 360;
    return angle;
}

// A tunnel end bends at most 60 degrees either way: 0..60 or 300..359.
void LimitBend(int32_t& bend)
{
    if (bend > 60 && bend < 200)
        bend = 60;
    else if (bend >= 200 && bend < 300)
        bend = 300;
}

}  // namespace

// One step of a turning or bending drag on the given angle field.
void Editor::TurnStep(int32_t& angle)
{
    CoursePicture& p = picture;
    const float scale = view.m_fScale;
    const int a = PointerAngle(p.hitElement->x * scale, p.hitElement->y * scale, pointer.m_fPointerX,
                               pointer.m_fPointerY);
    if (p.hitMode != HitTurn) {
        angle = WrapAngle(angle + a - p.refAngle);
        p.refAngle = a;
        return;
    }
    // The angle follows the pointer; with Shift it stands on the nearest
    // multiple of 15 degrees. The numbers of the element turn with it.
    rawAngle = WrapAngle(rawAngle + a - p.refAngle);
    p.refAngle = a;
    const int before = angle;
    angle = snap ? WrapAngle((rawAngle + kSnapDegrees / 2) / kSnapDegrees * kSnapDegrees % 360) : rawAngle;
    int turned = angle - before;
    if (turned > 180)
        turned -= 360;
    if (turned < -180)
        turned += 360;
    if (turned != 0)
        TurnNumbers(design, followers, p.hitElement->x, p.hitElement->y, turned);
}

void Editor::MoveStep()
{
    CoursePicture& p = picture;
    // Where the element under the pointer would be; with Shift its centre
    // stands on the nearest tenth of the grid. Everything moving goes by
    // the same amount.
    float dx = pointer.m_fPointerCourseX - p.lastX;
    float dy = pointer.m_fPointerCourseY - p.lastY;
    rawX += dx;
    rawY += dy;
    const float step = design.m_course.grid / 10.0f;
    if (snap && step > 0 && !p.newElement) {
        dx = std::round(rawX / step) * step - p.hitElement->x;
        dy = std::round(rawY / step) * step - p.hitElement->y;
    } else {
        rawX = p.hitElement->x + dx;
        rawY = p.hitElement->y + dy;
    }
    MoveNumbers(design, followers, dx, dy);
    // The selection (with the bend points between selected elements) moves;
    // the element under the pointer moves too when it is not selected, as a
    // newly placed element is not.
    MoveSelection(design, dx, dy);
    if (!p.hitElement->selected) {
        p.hitElement->x += dx;
        p.hitElement->y += dy;
    }
    p.lastX = pointer.m_fPointerCourseX;
    p.lastY = pointer.m_fPointerCourseY;
}

void Editor::SizeStep()
{
    CoursePicture& p = picture;
    int size = p.hitElement->size + static_cast<int>(pointer.m_fPointerCourseX - p.lastX);
    if (size > 75)
        size = 75;
    if (size < -75)
        size = -75;
    p.hitElement->size = size;
    p.lastX = pointer.m_fPointerCourseX;
    p.lastY = pointer.m_fPointerCourseY;
}

void Editor::NumberStep()
{
    CoursePicture& p = picture;
    if (p.numPath < 0 || p.numPath >= kPathCount || p.numIndex < 0 || p.numIndex >= kMaxNumbers)
        return;
    NumberMarker& marker = design.m_numbers[p.numPath][p.numIndex];
    marker.x += pointer.m_fPointerCourseX - p.lastX;
    marker.y += pointer.m_fPointerCourseY - p.lastY;
    p.lastX = pointer.m_fPointerCourseX;
    p.lastY = pointer.m_fPointerCourseY;
}

void Editor::BendPointStep()
{
    CoursePicture& p = picture;
    PathSegment* g = p.hitSegment;
    if (!g || p.bendIndex < 0 || p.bendIndex >= g->bendCount || p.bendIndex >= kMaxBends)
        return;
    // The drawing of the segment puts the point one course unit right of and
    // below the pointer while the drag lasts.
    g->bends[p.bendIndex].x = pointer.m_fPointerCourseX;
    g->bends[p.bendIndex].y = pointer.m_fPointerCourseY;
}

void Editor::DragStep()
{
    CoursePicture& p = picture;
    const bool hasElement = IndexOfItem(p.hitElement) >= 0;
    switch (p.hitMode) {
    case HitBody:
        if (hasElement)
            MoveStep();
        p.cursor = CursorBlank;
        break;
    case HitNumber:
        NumberStep();
        break;
    case HitTurn:
        if (hasElement)
            TurnStep(p.hitElement->angle);
        break;
    case HitBendStart:
        if (hasElement) {
            TurnStep(p.hitElement->bendStart);
            LimitBend(p.hitElement->bendStart);
        }
        break;
    case HitBendEnd:
        if (hasElement) {
            TurnStep(p.hitElement->bendEnd);
            LimitBend(p.hitElement->bendEnd);
        }
        break;
    case HitSize:
        if (hasElement)
            SizeStep();
        break;
    case HitBendPoint:
        BendPointStep();
        break;
    default:
        break;
    }
}

// Whether an element takes part in the running drag step.
bool Editor::MovesInDrag(int index)
{
    const CoursePicture& p = picture;
    const CourseItem* e = &design.m_items[index];
    if (p.hitMode == HitBody)
        return e == p.hitElement || e->selected;
    return e == p.hitElement;
}

// A drag step of these kinds changes few things, and only those are drawn
// again; others redraw the whole field.
bool Editor::DrawsPartOnly()
{
    const CoursePicture& p = picture;
    if (p.segInProgress)
        return false;
    switch (p.hitMode) {
    case HitBody:
    case HitTurn:
    case HitBendStart:
    case HitBendEnd:
    case HitSize:
        return IndexOfItem(p.hitElement) >= 0;
    case HitBendPoint:
        return p.hitSegment != nullptr;
    case HitNumber:
        return true;
    default:
        return false;
    }
}

// The part of the course surface that the running drag step can change:
// the elements it moves with the segments anchored to them, the bend point's
// segment or the number marker.
QRect Editor::DragArea()
{
    CoursePicture& p = picture;
    QRect area;
    if (p.hitMode == HitNumber)
        return MarkerDrawBounds(pic, p.numPath, p.numIndex);
    if (p.hitMode == HitBendPoint)
        return SegmentDrawBounds(pic, *p.hitSegment);
    for (const NumberRef& n : followers)
        area = area.united(MarkerDrawBounds(pic, n.slot, n.index));
    for (int i = 0; i < design.m_nItems; ++i) {
        if (!MovesInDrag(i))
            continue;
        area = area.united(ItemDrawBounds(pic, i));
        for (const CoursePath& path : design.m_paths)
            for (int s = 0; s < path.segmentCount && s < kMaxSegments; ++s)
                if (path.segments[s].fromItem == i || path.segments[s].toItem == i)
                    area = area.united(SegmentDrawBounds(pic, path.segments[s]));
    }
    return area;
}

// One drag step and the drawing it needs.
void Editor::DragAndDraw()
{
    if (!DrawsPartOnly()) {
        DragStep();
        RedrawField();
        return;
    }
    const QRect before = DragArea();
    DragStep();
    for (int i = 0; i < design.m_nItems; ++i)
        if (MovesInDrag(i))
            FollowAnchoredEnds(pic, i);
    RedrawCourseArea(pic, before.united(DragArea()));
}

// Places the element kind armed on the panel where the pointer entered the
// field; it follows the pointer until it is dropped.
void Editor::PlaceNewElement()
{
    CoursePicture& p = picture;
    const int kind = PendingKind();
    PendingKind() = -1;
    const int index = AppendItem(design, kind, pointer.m_fPointerCourseX, 0, textDefaults);
    if (index < 0)
        return;  // the element table is full: the armed kind is dropped
    p.hitElement = &design.m_items[index];
    p.hitMode = HitBody;
    p.lastX = pointer.m_fPointerCourseX;
    p.lastY = 0;
    rawX = p.hitElement->x;
    rawY = p.hitElement->y;
    followers.clear();
    p.dragging = 1;
    p.newElement = 1;
    p.backgroundStale = 1;
    p.cursor = CursorPointingHand;
}
