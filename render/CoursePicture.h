// The course picture: the drawing and hit-testing context shared by the
// obstacle, text, path and number drawing, and the editor.
#pragma once

#include "model/CourseCheck.h"
#include "model/CourseModel.h"
#include "model/ObstaclePassage.h"
#include "render/Primitives.h"
#include "render/RenderContext.h"
#include "render/Surface.h"

#include <QRect>

#include <cstdint>

struct CourseBox;
struct PictureCache;

enum HitMode : int32_t {
    HitNone = 0,
    HitBody = 1,
    HitTurn = 2,
    HitBendStart = 3,
    HitBendEnd = 4,
    HitSize = 5,
    HitSegment = 6,
    HitBendPoint = 7,
    HitNumber = 8,
    HitAnchor = 9,
    HitEntryAnchor = 10,
    HitExitAnchor = 11,
    HitTunnelStartAnchor = 12,
    HitTunnelEndAnchor = 13,
};

// The pointer is on one of an obstacle's anchor lines.
inline bool IsAnchorMode(int mode)
{
    return mode >= HitAnchor && mode <= HitTunnelEndAnchor;
}

// Which cursor the editor wants; the view maps it to a QCursor.
enum CursorId : int32_t {
    CursorArrow = 0,
    CursorPointingHand = 1,
    CursorClosedHand = 2,
    CursorRing = 3,
    CursorCurvedArrow = 4,
    CursorBlank = 5,
};

constexpr int kMaxPolyline = 1000;

// A number marker on the screen: its box in window pixels (drawn at the
// surface's size against the field's), and the taller box a press finds it
// in.
constexpr int kMarkerWidth = 20;
constexpr int kMarkerHeight = 16;
constexpr int kMarkerHitHeight = 18;

struct CoursePicture {
    int32_t refAngle = 0;
    float lastX = 0, lastY = 0;
    float anchorX = 0, anchorY = 0;
    int32_t anchorPointIndex = 0;
    int32_t anchorId = 0;
    int32_t hitPass = 0;
    int32_t dragging = 0;
    int32_t buttonDown = 0;
    int32_t ctrlMulti = 0;
    int32_t newElement = 0;
    int32_t hitMode = HitNone;
    int32_t segInProgress = 0;
    CourseItem* hitElement = nullptr;
    CourseItem* selectedElement = nullptr;
    int32_t numIndex = 0, numPath = 0;
    PathSegment* hitSegment = nullptr;
    int32_t bendIndex = 0;
    int32_t insertIndex = 0;
    int32_t labelSize = 0;
    int32_t thinWidth = 0;
    int32_t lineWidth = 0;
    int32_t labelPad = 0;
    int32_t gridLabelLift = 0;
    int32_t headSize = 0;
    uint32_t colourBlack = 0, colourBlue = 0, colourRed = 0, colourWhite = 0, colourTunnel = 0;
    int32_t backgroundStale = 1;
    SmoothSurface* backgroundLayer = nullptr;
    float segLength = 0;
    PolyPoint polyline[kMaxPolyline];
    int32_t polylineCount = 0;
    int32_t cursor = CursorArrow;
    // Set while the picture is drawn for an export or a printout, which show
    // the course without the editing marks of the layer (anchor lines).
    int32_t outputPicture = 0;
};

// Growable list of points; starts empty, first append reserves 2000 points,
// then grows by 100. An append equal to the last point is skipped.
struct PointBuffer {
    BendPoint* items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    ImageBank* bank = nullptr;   // told when the buffer cannot grow
    ~PointBuffer();
};
void PointBufferAppend(PointBuffer& buffer, float x, float y);

// Work space of the path spline.
struct SplineBuffer {
    float coef[6];
    int32_t steps;
    float px[250], py[250];
    float dx[250], dy[250];
    float tx[250], ty[250];
    float ex[250], ey[250];
    float ratio[250];
    float lower[250], diag[250], upper[250];
    int32_t n;
    PolyPoint out[kMaxPolyline];
    int32_t outCount;
};

// Obstacles.
void DrawItem(PictureContext& ctx, int index);
void RasteriseLine(PointBuffer& buffer, float x1, float y1, float x2, float y2);
bool FindAnchorPoint(PictureContext& ctx, int anchorId, float x1, float y1, float x2, float y2);

// Text items.
void DrawTextItem(PictureContext& ctx, CourseItem& item);
// Width and height in pixels of a text item's box, measured on `surface`
// (its resolution) or without a device when it has no pixels.
void TextItemBoxSize(const SmoothSurface* surface, const CourseItem& item, int& w, int& h);

// The whole picture.
void DrawCoursePicture(PictureContext& ctx, bool copyToScreen);
// The whole picture as exports and printouts show it, whichever layer the
// window shows: without anchor lines. Not copied to the screen.
void DrawOutputPicture(PictureContext& ctx);
void DrawAllItems(PictureContext& ctx, bool hitPass);
// Drops what the whole picture keeps between draws (the background layer's
// inputs, the layer of elements): the next whole picture is drawn from
// nothing.
void ForgetPictureLayers(PictureCache& cache);

// Copies a part of the course surface (surface pixels) into the window
// buffer and shows it there.
void PresentPicture(const PictureContext& ctx, const QRect& part);

// Drawing part of the picture again. The bounds are boxes of course surface
// pixels that hold everything the drawing of that element, segment or
// marker can touch.
QRect ItemDrawBounds(PictureContext& ctx, int index);
QRect SegmentDrawBounds(PictureContext& ctx, const PathSegment& segment);
QRect MarkerDrawBounds(const PictureContext& ctx, int slot, int index);
// The box (course units) of an element's shape as drawn, without outlines or
// handles; a text item's box at the given scale, measured on `surface`.
CourseBox ItemCourseBox(const CourseModel& design, int index, const SmoothSurface* surface, float scale);
// Puts the ends of the segments anchored to an element back on its anchor
// lines (as drawing the element does) without touching the picture.
void FollowAnchoredEnds(PictureContext& ctx, int index);
// The same for every element, by the geometry alone: afterwards drawing the
// course moves no segment end.
void FollowAllAnchoredEnds(CourseModel& design, PointBuffer& points);
// The same into `paths`, a copy of the design's paths; the design stays.
void FollowAllAnchoredEnds(const CourseModel& design, CoursePath (&paths)[kPathCount], PointBuffer& points);
inline void FollowAllAnchoredEnds(PictureContext& ctx)
{
    FollowAllAnchoredEnds(ctx.design, ctx.points);
}
// Draws the picture again inside `area` only, giving there the pixels
// DrawCoursePicture gives, measures the current path and copies the area to
// the screen. Falls back to the whole picture when the cached background is
// not ready.
void RedrawCourseArea(PictureContext& ctx, const QRect& area);

// Paths.
// A segment is drawn by its stored geometry (a stored segment without an
// end element too, as a foreign file may hold one), except the segment
// being drawn, which runs from its start to the pointer.
void DrawSegment(PictureContext& ctx, int slot, int index);
// Whether `segment` is the segment being drawn (the record after the last
// of the current path while a segment is open).
bool IsOpenSegment(const PictureContext& ctx, const PathSegment& segment);
// The curve of a segment into picture.polyline and its length into
// picture.segLength. `cache` keeps the curves of the design's segment
// records (null: sampled anew).
void SegmentGeometry(const CourseModel& design, PictureCache* cache, SplineBuffer& spline, CoursePicture& picture,
                     const PathSegment& segment);
inline void SegmentGeometry(PictureContext& ctx, const PathSegment& segment)
{
    SegmentGeometry(ctx.design, &ctx.cache, ctx.spline, ctx.picture, segment);
}
void SplineThrough(SplineBuffer& spline, const BendPoint* points, int n);
// The current length of path `slot` into the model (m_paths[slot].length),
// measured by MeasureCoursePath (render/CourseMeasure.h).
void UpdatePathLength(PictureContext& ctx, int slot);
// MeasureCourse (render/CourseMeasure.h) of the context's design, with its
// curve cache; the model's lengths stay as they are.
void MeasurePaths(PictureContext& ctx, PathMeasure (&measures)[kPathCount]);

// Number markers.
void DrawNumberMarker(PictureContext& ctx, int index, int slot, bool hitTest);
