// Where on the course surface the drawing of an element, a segment or a
// number marker can put pixels: generous boxes, so that a part of the
// picture can be drawn again by drawing only what reaches into it.
#include "model/CourseCheck.h"
#include "render/CoursePicture.h"
#include "render/PictureUtil.h"
#include "render/RenderContext.h"
#include "render/Shapes.h"

#include <QRect>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// Pixel box around a box in course units, widened by the given pixels.
QRect PixelBox(const QRectF& course, float scale, int padX, int padY)
{
    const int left = static_cast<int>(std::floor(course.left() * scale)) - padX;
    const int top = static_cast<int>(std::floor(course.top() * scale)) - padY;
    const int right = static_cast<int>(std::ceil(course.right() * scale)) + padX;
    const int bottom = static_cast<int>(std::ceil(course.bottom() * scale)) + padY;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Grows a box (course units) by a point with a radius around it. Kept by
// its edges: Qt's rectangle union skips boxes without area.
void Extend(QRectF& box, bool& empty, float x, float y, float r = 0)
{
    if (empty) {
        box.setCoords(x - r, y - r, x + r, y + r);
        empty = false;
        return;
    }
    box.setCoords(std::min<qreal>(box.left(), x - r), std::min<qreal>(box.top(), y - r),
                  std::max<qreal>(box.right(), x + r), std::max<qreal>(box.bottom(), y + r));
}

// The box of an obstacle's shape (course units).
QRectF ShapeBox(const CourseItem& e, bool feet)
{
    int count = 0;
    const ShapeElement* rows = ShapeTable(e.kind, e.size, count);
    QRectF box;
    bool empty = true;
    Extend(box, empty, e.x, e.y);
    for (int r = 0; r < count; ++r) {
        float xy[10] = {};
        const int points = PlaceShapeRow(e, rows[r], feet, xy);
        float radius = 0;
        if (rows[r].type == ShapeRing || rows[r].type == ShapeDisc)
            radius = std::fabs(rows[r].x2) * (feet ? kFeetFactor : 1.0f) / 2;
        else if (rows[r].type == ShapeTunnel)
            radius = TunnelTubeWidth(feet) / 2 + TunnelDiscRadius(feet);
        for (int k = 0; k < points; ++k)
            Extend(box, empty, xy[2 * k], xy[2 * k + 1], radius);
    }
    return box;
}

}  // namespace

QRect ItemDrawBounds(PictureContext& ctx, int index)
{
    if (index < 0 || index >= ctx.design.m_nItems)
        return QRect();
    const CourseItem& e = ctx.design.m_items[index];
    const float scale = ctx.view.m_fScale;
    if (e.kind == KindText) {
        int w = 0, h = 0;
        TextItemBoxSize(ctx.course, e, w, h);
        return QRect(static_cast<int>(e.x * scale) - 4, static_cast<int>(e.y * scale) - 4, w + 8, h + 8);
    }
    // Outlines, handles and the readouts centred on the element.
    const int pad = 30 + 2 * ctx.picture.lineWidth;
    return PixelBox(ShapeBox(e, CourseInFeet(ctx.design.m_course)), scale, pad, pad);
}

CourseBox ItemCourseBox(const CourseModel& design, int index, const SmoothSurface* surface, float scale)
{
    if (index < 0 || index >= design.m_nItems)
        return CourseBox{};
    const CourseItem& e = design.m_items[index];
    if (e.kind == KindText) {
        if (!(scale > 0))
            scale = 1.0f;
        int w = 0, h = 0;
        TextItemBoxSize(surface, e, w, h);
        return CourseBox{e.x, e.y, e.x + static_cast<float>(w) / scale, e.y + static_cast<float>(h) / scale};
    }
    const QRectF box = ShapeBox(e, CourseInFeet(design.m_course));
    return CourseBox{static_cast<float>(box.left()), static_cast<float>(box.top()), static_cast<float>(box.right()),
                     static_cast<float>(box.bottom())};
}

QRect SegmentDrawBounds(PictureContext& ctx, const PathSegment& segment)
{
    const CoursePicture& picture = ctx.picture;
    if (segment.fromItem == -1)
        return QRect();
    QRectF box;
    bool empty = true;
    if (IsOpenSegment(ctx, segment)) {
        Extend(box, empty, segment.fromX, segment.fromY);
        Extend(box, empty, ctx.pointer.m_fPointerCourseX, ctx.pointer.m_fPointerCourseY);
    } else {
        SegmentGeometry(ctx, segment);
        for (int i = 0; i < picture.polylineCount && i < kMaxPolyline; ++i)
            Extend(box, empty, picture.polyline[i].x, picture.polyline[i].y);
        const int bends = std::clamp<int>(segment.bendCount, 0, kMaxBends);
        for (int i = 0; i < bends; ++i)
            Extend(box, empty, segment.bends[i].x, segment.bends[i].y);
    }
    // Arrow head and line width; the length label sits in the middle of the
    // curve and is at most nine figures wide.
    const int line = picture.headSize + 2 * picture.lineWidth + 12;
    return PixelBox(box, ctx.view.m_fScale, line + 4 * picture.labelSize, line + 2 * picture.labelSize);
}

QRect MarkerDrawBounds(const PictureContext& ctx, int slot, int index)
{
    if (slot < 0 || slot >= kPathCount || index < 0 || index >= kMaxNumbers)
        return QRect();
    const NumberMarker& m = ctx.design.m_numbers[slot][index];
    const int px = static_cast<int>(m.x * ctx.view.m_fScale);
    const int py = static_cast<int>(m.y * ctx.view.m_fScale);
    const SmoothSurface* s = ctx.course;
    const int W = s ? s->width : ctx.view.m_layout.fieldWidth;
    const int F = ctx.view.m_layout.fieldWidth;
    return QRect(px - 4, py - 4, ScaleToSurface(kMarkerWidth, W, F) + 10, ScaleToSurface(kMarkerHitHeight, W, F) + 10);
}
