// Where on the course surface the drawing of an element, a segment or a
// number marker can put pixels: generous boxes, so that a part of the
// picture can be drawn again by drawing only what reaches into it.
#include "app/VelmoraApp.h"
#include "model/CourseCheck.h"
#include "render/CoursePicture.h"
#include "render/PictureUtil.h"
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

QRect ItemDrawBounds(int index, CoursePicture& picture)
{
    CVelmoraApp& app = *theApp;
    if (index < 0 || index >= app.m_nItems)
        return QRect();
    const CourseItem& e = app.m_items[index];
    const float scale = app.m_fScale;
    if (e.kind == KindText) {
        int w = 0, h = 0;
        TextItemBoxSize(e, w, h);
        return QRect(static_cast<int>(e.x * scale) - 4, static_cast<int>(e.y * scale) - 4, w + 8, h + 8);
    }
    // Outlines, handles and the readouts centred on the element.
    const int pad = 30 + 2 * picture.lineWidth;
    return PixelBox(ShapeBox(e, CourseInFeet(app.m_course)), scale, pad, pad);
}

CourseBox ItemCourseBox(int index)
{
    CVelmoraApp& app = *theApp;
    if (index < 0 || index >= app.m_nItems)
        return CourseBox{};
    const CourseItem& e = app.m_items[index];
    if (e.kind == KindText) {
        const float scale = app.m_fScale > 0 ? app.m_fScale : 1.0f;
        int w = 0, h = 0;
        TextItemBoxSize(e, w, h);
        return CourseBox{e.x, e.y, e.x + static_cast<float>(w) / scale, e.y + static_cast<float>(h) / scale};
    }
    const QRectF box = ShapeBox(e, CourseInFeet(app.m_course));
    return CourseBox{static_cast<float>(box.left()), static_cast<float>(box.top()), static_cast<float>(box.right()),
                     static_cast<float>(box.bottom())};
}

QRect SegmentDrawBounds(CoursePicture& picture, const PathSegment& segment)
{
    CVelmoraApp& app = *theApp;
    if (segment.fromItem == -1)
        return QRect();
    QRectF box;
    bool empty = true;
    if (segment.toItem == -1) {
        Extend(box, empty, segment.fromX, segment.fromY);
        Extend(box, empty, app.m_fPointerCourseX, app.m_fPointerCourseY);
    } else {
        SegmentGeometry(picture, segment);
        for (int i = 0; i < picture.polylineCount && i < kMaxPolyline; ++i)
            Extend(box, empty, picture.polyline[i].x, picture.polyline[i].y);
        const int bends = std::clamp<int>(segment.bendCount, 0, kMaxBends);
        for (int i = 0; i < bends; ++i)
            Extend(box, empty, segment.bends[i].x, segment.bends[i].y);
    }
    // Arrow head and line width; the length label sits in the middle of the
    // curve and is at most nine figures wide.
    const int line = picture.headSize + 2 * picture.lineWidth + 12;
    return PixelBox(box, app.m_fScale, line + 4 * picture.labelSize, line + 2 * picture.labelSize);
}

QRect MarkerDrawBounds(int slot, int index)
{
    CVelmoraApp& app = *theApp;
    if (slot < 0 || slot >= kPathCount || index < 0 || index >= kMaxNumbers)
        return QRect();
    const NumberMarker& m = app.m_numbers[slot][index];
    const int px = static_cast<int>(m.x * app.m_fScale);
    const int py = static_cast<int>(m.y * app.m_fScale);
    const SmoothSurface* s = app.m_pCourseSurface;
    const int W = s ? s->width : app.m_layout.fieldWidth;
    const int F = app.m_layout.fieldWidth;
    return QRect(px - 4, py - 4, ScaleToSurface(20, W, F) + 10, ScaleToSurface(18, W, F) + 10);
}
