// Drawing and hit-testing of obstacles from their shape tables, and the
// anchor lines that keep path ends glued to their obstacles.
#include "render/CoursePicture.h"
#include "render/RenderContext.h"
#include "render/PictureUtil.h"
#include "render/Primitives.h"
#include "render/Shapes.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kOpaqueGreen = 0xFF00FF00;
constexpr uint32_t kOpaqueBlue = 0xFF0000FF;
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueYellow = 0xFFFFFF00;

uint32_t SlotColour(const CoursePicture& picture, int slot)
{
    switch (slot) {
    case 0: return picture.colourBlack;
    case 1: return picture.colourRed;
    case 2: return picture.colourBlue;
    case 3: return picture.colourWhite;
    case 4: return picture.colourTunnel;
    default: return picture.colourBlack;
    }
}

// The box with the current angle of an element being turned.
void DrawTurnReadout(const PictureContext& ctx, const CourseItem& item)
{
    const CoursePicture& picture = ctx.picture;
    SmoothSurface* s = ctx.course;
    const QString text = QString::number(item.angle);
    const int w = MeasureLabel(s, text, false, picture.labelSize);
    const int bw = w + 6;
    const int bh = picture.labelSize + picture.labelPad;
    const int cx = RoundPixel(item.x * ctx.view.m_fScale);
    const int cy = RoundPixel(item.y * ctx.view.m_fScale);
    const int left = cx - bw / 2;
    const int top = cy - picture.labelSize / 2;
    FillRect(s, 0xFFFFFF, left, top, bw, bh);
    OutlineRect(s, 0x000000, left, top, bw, bh);
    DrawLabel(s, left + 3, top, text, 0x000000, false, picture.labelSize);
}

// The box with the tunnel's length while it is being sized.
void DrawTunnelReadout(const PictureContext& ctx, const CourseItem& item, bool feet)
{
    const CoursePicture& picture = ctx.picture;
    SmoothSurface* s = ctx.course;
    const QString text = QString::fromStdString(FormatTwoDecimals(TunnelLengthValue(item.size, feet)));
    const int w = MeasureLabel(s, text, false, picture.labelSize);
    const int bw = w + 6;
    const int bh = picture.labelSize + picture.labelPad;
    const int cx = RoundPixel(item.x * ctx.view.m_fScale);
    const int cy = RoundPixel(item.y * ctx.view.m_fScale);
    const int left = cx - bw / 2;
    const int top = cy - picture.labelSize / 2 - 1;
    FillRectOnDc(s, 0xFFFFFF, left, top, bw, bh);
    OutlineRectOnDc(s, 0x000000, 1, left, top, bw, bh);
    DrawLabel(s, left + 3, top, text, 0x000000, false, picture.labelSize);
}

// Puts the ends of segments anchored to this line back on it.
void FollowAnchorLine(CoursePath* paths, PointBuffer& points, int index, int anchorId, float x1, float y1,
                      float x2, float y2)
{
    bool rasterised = false;
    auto place = [&](int32_t& pointIndex, float& x, float& y) {
        if (!rasterised) {
            RasteriseLine(points, x1, y1, x2, y2);
            rasterised = true;
        }
        const int n = points.count;
        if (n <= 0)
            return;
        if (pointIndex >= n)
            pointIndex = n - 1;
        if (pointIndex < 0)
            pointIndex = 0;
        x = points.items[pointIndex].x;
        y = points.items[pointIndex].y;
    };
    for (int p = 0; p < kPathCount; ++p) {
        CoursePath& path = paths[p];
        const int segments = std::min<int>(std::max<int>(path.segmentCount, 0), kMaxSegments);
        for (int s = 0; s < segments; ++s) {
            PathSegment& g = path.segments[s];
            if (g.fromItem == index && g.fromAnchor == anchorId)
                place(g.fromAnchorPoint, g.fromX, g.fromY);
            if (g.toItem == index && g.toAnchor == anchorId)
                place(g.toAnchorPoint, g.toX, g.toY);
        }
    }
}

int AnchorHitMode(int type)
{
    switch (type) {
    case ShapeAnchor: return HitAnchor;
    case ShapeEntryAnchor: return HitEntryAnchor;
    case ShapeExitAnchor: return HitExitAnchor;
    case ShapeTunnelStartAnchor: return HitTunnelStartAnchor;
    default: return HitTunnelEndAnchor;
    }
}

void DrawTunnelRow(PictureContext& ctx, CourseItem& e, const ShapeElement& row, const float* xy, bool feet,
                   uint32_t outline)
{
    CoursePicture& picture = ctx.picture;
    const CourseCanvas canvas = ctx.Canvas();
    SmoothSurface* s = ctx.course;
    const float scale = ctx.view.m_fScale;
    const int tubeWidth = static_cast<int>(TunnelTubeWidth(feet) * scale);
    const uint32_t fill = SlotColour(picture, row.slot);
    const float p0x = xy[0], p0y = xy[1], p4x = xy[8], p4y = xy[9];

    if (!picture.hitPass) {
        const float R = TunnelDiscRadius(feet);
        const uint32_t disc = e.selected ? kOpaqueBlue : kOpaqueBlack;
        DrawTube(canvas, tubeWidth, xy, fill, outline);
        FillCourseEllipse(canvas, disc, p0x - R, p0y - R, 2 * R, 2 * R);
        FillCourseEllipse(canvas, disc, p4x - R, p4y - R, 2 * R, 2 * R);
        if (ctx.design.m_nDesignLayer == ObstacleDesign && picture.hitMode == HitSize && picture.hitElement == &e &&
            picture.buttonDown == 1)
            DrawTunnelReadout(ctx, e, feet);
        return;
    }

    if (ctx.design.m_nDesignLayer != ObstacleDesign)
        return;
    const float r = TunnelEndRadius(feet);
    if (picture.hitMode == HitNone) {
        // The tube drawn in a marker colour: the pointer is on the body when
        // its pixel turned exactly yellow. The pixel is cleared first, so
        // that only the tube can make it yellow, never what the picture
        // held there (a yellow text, another tube).
        const int column = static_cast<int>(ctx.pointer.m_fPointerCourseX * scale);
        const int line = static_cast<int>(ctx.pointer.m_fPointerCourseY * scale);
        SetPixelRgb(s, column, line, 0, 0, 0);
        DrawTube(canvas, tubeWidth, xy, kOpaqueYellow, kOpaqueYellow);
        int red = 0, green = 0, blue = 0;
        if (GetPixelRgb(s, column, line, red, green, blue) && red == 255 && green == 255 && blue == 0) {
            picture.hitMode = HitBody;
            picture.hitElement = &e;
        }
        const uint32_t disc = e.selected ? kOpaqueBlue : kOpaqueBlack;
        DrawTube(canvas, tubeWidth, xy, fill, outline);
        FillCourseEllipse(canvas, disc, p0x - r, p0y - r, 2 * r, 2 * r);
        FillCourseEllipse(canvas, disc, p4x - r, p4y - r, 2 * r, 2 * r);
    }
    if (picture.ctrlMulti == 0 && e.selected) {
        const float t = static_cast<float>(static_cast<int>(r * scale));
        if (Near(ctx.pointer.m_fPointerX, p0x * scale, t) && Near(ctx.pointer.m_fPointerY, p0y * scale, t)) {
            picture.hitMode = HitBendStart;
            picture.hitElement = &e;
        }
        if (Near(ctx.pointer.m_fPointerX, p4x * scale, t) && Near(ctx.pointer.m_fPointerY, p4y * scale, t)) {
            picture.hitMode = HitBendEnd;
            picture.hitElement = &e;
        }
    }
}

}  // namespace

void FollowAllAnchoredEnds(CourseModel& design, PointBuffer& points)
{
    FollowAllAnchoredEnds(design, design.m_paths, points);
}

void FollowAllAnchoredEnds(const CourseModel& design, CoursePath (&paths)[kPathCount], PointBuffer& points)
{
    const bool feet = CourseInFeet(design.m_course);
    for (int index = 0; index < design.m_nItems && index < kMaxItems; ++index) {
        const CourseItem& e = design.m_items[index];
        if (e.kind == KindText)
            continue;
        int rows = 0;
        const ShapeElement* table = ShapeTable(e.kind, e.size, rows);
        for (int i = 0; table && i < rows; ++i) {
            const ShapeElement& row = table[i];
            if (row.type < ShapeAnchor || row.type > ShapeTunnelEndAnchor)
                continue;
            float xy[10] = {};
            PlaceShapeRow(e, row, feet, xy);
            FollowAnchorLine(paths, points, index, row.slot, xy[0], xy[1], xy[2], xy[3]);
        }
    }
}

void DrawItem(PictureContext& ctx, int index)
{
    CoursePicture& picture = ctx.picture;
    if (index < 0 || index >= kMaxItems)
        return;
    CourseItem& e = ctx.design.m_items[index];
    if (e.kind == KindText) {
        DrawTextItem(ctx, e);
        return;
    }
    int rows = 0;
    const ShapeElement* table = ShapeTable(e.kind, e.size, rows);
    if (!table)
        return;

    const CourseCanvas canvas = ctx.Canvas();
    const float scale = ctx.view.m_fScale;
    const bool feet = CourseInFeet(ctx.design.m_course);
    const bool hit = picture.hitPass != 0;
    const bool handles = e.selected == 1 && picture.ctrlMulti == 0;
    const uint32_t outline = e.selected ? kOpaqueGreen : kOpaqueBlack;
    const int outlineWidth = e.selected ? 2 : 1;
    const float factor = feet ? kFeetFactor : 1.0f;

    for (int i = 0; i < rows; ++i) {
        const ShapeElement& row = table[i];
        float xy[10] = {};
        PlaceShapeRow(e, row, feet, xy);

        if (!hit && picture.hitMode == HitTurn && picture.hitElement == &e && picture.buttonDown == 1)
            DrawTurnReadout(ctx, e);

        switch (row.type) {
        case ShapeLine:
            if (!hit)
                DrawCourseLine(canvas, SlotColour(picture, row.slot), picture.lineWidth, xy[0], xy[1], xy[2], xy[3]);
            break;
        case ShapeOutlineLine:
            if (!hit)
                DrawCourseLine(canvas, outline, picture.lineWidth, xy[0], xy[1], xy[2], xy[3]);
            break;
        case ShapeFill:
            if (!hit)
                FillCoursePolygon(xy, canvas, SlotColour(picture, row.slot), 4);
            break;
        case ShapeBoard:
            if (!hit) {
                FillCoursePolygon(xy, canvas, SlotColour(picture, row.slot), 4);
                DrawQuadOutline(canvas, xy, outline, outlineWidth);
            }
            break;
        case ShapeArrow:
            if (!hit)
                DrawCourseArrow(canvas, kOpaqueBlack, picture.thinWidth, false, picture.headSize, xy[0], xy[1], xy[2],
                                xy[3]);
            break;
        case ShapeRing:
            if (!hit) {
                const float D = row.x2 * factor;
                const int w = RoundPixel(row.y2 * factor * scale);
                DrawCourseEllipse(canvas, SlotColour(picture, row.slot), w, xy[0] - D / 2, xy[1] - D / 2, D, D);
            }
            break;
        case ShapeDisc:
            if (!hit) {
                const float D = row.x2 * factor;
                FillCourseEllipse(canvas, SlotColour(picture, row.slot), xy[0] - D / 2, xy[1] - D / 2, D, D);
            }
            break;
        case ShapeTurnHandle:
        case ShapeSizeHandle:
            if (!hit) {
                if (handles) {
                    if (row.type == ShapeTurnHandle)
                        DrawHandleMarker(canvas, kOpaqueGreen, xy[0], xy[1], false);
                    else
                        DrawHandleMarker(canvas, kOpaqueBlue, xy[0], xy[1], true);
                }
            } else if (picture.ctrlMulti == 0 && e.selected) {
                if (Near(ctx.pointer.m_fPointerX, xy[0] * scale, 7) && Near(ctx.pointer.m_fPointerY, xy[1] * scale, 7)) {
                    picture.hitMode = row.type == ShapeTurnHandle ? HitTurn : HitSize;
                    picture.hitElement = &e;
                }
            }
            break;
        case ShapeHitArea:
            if (hit && ctx.design.m_nDesignLayer == ObstacleDesign && picture.hitMode == HitNone &&
                PointInQuad(xy, ctx.pointer.m_fPointerCourseX, ctx.pointer.m_fPointerCourseY)) {
                picture.hitMode = HitBody;
                picture.hitElement = &e;
            }
            break;
        case ShapeTunnel:
            DrawTunnelRow(ctx, e, row, xy, feet, outline);
            break;
        case ShapeAnchor:
        case ShapeEntryAnchor:
        case ShapeExitAnchor:
        case ShapeTunnelStartAnchor:
        case ShapeTunnelEndAnchor:
            if (!hit) {
                if (ctx.design.m_nDesignLayer == PathDesign && ctx.design.m_bPlaceNumbers == 0 && !picture.outputPicture)
                    DrawCourseLine(canvas, kOpaqueRed, 2, xy[0], xy[1], xy[2], xy[3]);
                FollowAnchorLine(ctx.design.m_paths, ctx.points, index, row.slot, xy[0], xy[1], xy[2], xy[3]);
            } else if (ctx.design.m_nDesignLayer == PathDesign && picture.ctrlMulti == 0) {
                if (row.type == ShapeEntryAnchor && picture.segInProgress != 1)
                    break;
                if (row.type == ShapeExitAnchor && picture.segInProgress != 0)
                    break;
                if (FindAnchorPoint(ctx, row.slot, xy[0], xy[1], xy[2], xy[3])) {
                    picture.hitMode = AnchorHitMode(row.type);
                    picture.hitElement = &e;
                }
            }
            break;
        default:
            break;
        }
    }
}

void RasteriseLine(PointBuffer& buffer, float x1, float y1, float x2, float y2)
{
    buffer.count = 0;
    PointBufferAppend(buffer, x1, y1);
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float sx = (dx > 0) ? 1.0f : (dx < 0 ? -1.0f : 0.0f);
    const float sy = (dy > 0) ? 1.0f : (dy < 0 ? -1.0f : 0.0f);
    const float adx = std::fabs(dx);
    const float ady = std::fabs(dy);
    float x = x1;
    float y = y1;
    float e = 0;
    // No line on a course is anywhere near this long; a damaged position
    // must not make the loop run for ever.
    constexpr float kLongestLine = 100000;
    if (!(adx <= kLongestLine && ady <= kLongestLine)) {
        PointBufferAppend(buffer, x2, y2);
        return;
    }
    if (ady <= adx) {
        for (int i = 0; i < adx; ++i) {
            e += ady;
            if (e >= adx) {
                y += sy;
                e -= adx;
            }
            PointBufferAppend(buffer, x, y);
            x += sx;
        }
    } else {
        for (int i = 0; i < ady; ++i) {
            e += adx;
            if (e >= ady) {
                x += sx;
                e -= ady;
            }
            PointBufferAppend(buffer, x, y);
            y += sy;
        }
    }
    PointBufferAppend(buffer, x2, y2);
}

bool FindAnchorPoint(PictureContext& ctx, int anchorId, float x1, float y1, float x2, float y2)
{
    CoursePicture& picture = ctx.picture;
    RasteriseLine(ctx.points, x1, y1, x2, y2);
    float best = 1000;
    bool found = false;
    const float scale = ctx.view.m_fScale;
    for (int i = 0; i < ctx.points.count; ++i) {
        const float px = ctx.points.items[i].x;
        const float py = ctx.points.items[i].y;
        const float sx = px * scale;
        const float sy = py * scale;
        if (!Near(ctx.pointer.m_fPointerX, sx, 10) || !Near(ctx.pointer.m_fPointerY, sy, 10))
            continue;
        const float u = std::fabs((ctx.pointer.m_fPointerY - sy + 1) * (ctx.pointer.m_fPointerX - sx + 1));
        if (u < best) {
            picture.anchorX = px;
            picture.anchorY = py;
            picture.anchorPointIndex = i;
            picture.anchorId = anchorId;
            best = u;
            found = true;
        }
    }
    return found;
}
