// Path segments: the spline through a segment's points, its length and
// label, the bend point markers, the hit rules, and the measured length of
// a whole path.
#include "model/CourseCheck.h"
#include "render/CourseMeasure.h"
#include "render/CoursePicture.h"
#include "render/PictureCache.h"
#include "render/RenderContext.h"
#include "render/PictureUtil.h"
#include "render/Primitives.h"
#include "render/Shapes.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr uint32_t kOpaqueGreen = 0xFF00FF00;
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr int kMaxControlPoints = kMaxBends + 2;

void PathStyle(int slot, bool grass, uint32_t& colour, bool& dotted)
{
    const uint32_t light = grass ? 0xFFFFFFFF : 0xFFC0C0C0;
    colour = (slot == 1 || slot == 3) ? light : 0xFF000000;
    dotted = slot == 2 || slot == 3;
}

float Distance(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// The curve as straight pieces through the control points: the fallback
// when the spline could not give finite samples.
void StraightPolyline(CoursePicture& picture, const BendPoint* points, const int* pieceOf, int n)
{
    picture.polylineCount = 0;
    picture.segLength = 0;
    for (int i = 0; i < n && i < kMaxPolyline; ++i) {
        const int piece = i == 0 ? 0 : pieceOf[i - 1];
        picture.polyline[picture.polylineCount++] = PolyPoint{piece, points[i].x, points[i].y};
        if (i > 0)
            picture.segLength += Distance(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
}

CurveKey KeyOf(const PathSegment& g, int bends)
{
    CurveKey key;
    std::memset(&key, 0, sizeof key);
    key.fromX = g.fromX;
    key.fromY = g.fromY;
    key.toX = g.toX;
    key.toY = g.toY;
    key.bendCount = bends;
    for (int i = 0; i < bends; ++i)
        key.bends[i] = g.bends[i];
    return key;
}

// The cache entry of segment `index` of path `slot`; null without a cache.
// An entry holds the curve of whatever geometry its key says.
CachedCurve* CurveAt(PictureCache* cache, int slot, int index)
{
    if (!cache)
        return nullptr;
    if (!cache->curves)
        cache->curves.reset(new CachedCurve[kPathCount * kMaxSegments]);
    return &cache->curves[slot * kMaxSegments + index];
}

// The cache entry of a segment record of the design; null for any other
// record or without a cache.
CachedCurve* CurveOf(const CourseModel& design, PictureCache* cache, const PathSegment& g)
{
    if (!cache)
        return nullptr;
    for (int k = 0; k < kPathCount; ++k) {
        const PathSegment* first = design.m_paths[k].segments;
        if (&g >= first && &g < first + kMaxSegments)
            return CurveAt(cache, k, static_cast<int>(&g - first));
    }
    return nullptr;
}

void SegmentCurve(CachedCurve* cached, SplineBuffer& spline, CoursePicture& picture, const PathSegment& g);

}  // namespace

void SplineThrough(SplineBuffer& spline, const BendPoint* points, int n)
{
    spline.outCount = 0;
    n = std::min(n, 250);
    spline.n = n;
    if (n < 2)
        return;
    for (int i = 0; i < n; ++i) {
        spline.px[i] = points[i].x;
        spline.py[i] = points[i].y;
    }
    float chord[250];
    for (int i = 0; i + 1 < n; ++i) {
        spline.dx[i] = spline.px[i + 1] - spline.px[i];
        spline.dy[i] = spline.py[i + 1] - spline.py[i];
        chord[i] = std::sqrt(spline.dx[i] * spline.dx[i] + spline.dy[i] * spline.dy[i]);
    }
    // Chord ratios; a zero chord on either side makes the ratio neutral
    // instead of dividing by zero.
    for (int i = 1; i + 1 < n; ++i)
        spline.ratio[i] = (chord[i] > 0 && chord[i - 1] > 0) ? chord[i - 1] / chord[i] : 1.0f;
    spline.ratio[0] = 1.0f;
    spline.ratio[n - 1] = 1.0f;

    auto solve = [&](const float* d, float* T, float* E) {
        float rhs[250];
        spline.lower[0] = 0;
        spline.diag[0] = 2;
        spline.upper[0] = n > 2 ? spline.ratio[1] : 0.0f;
        rhs[0] = 3 * d[0];
        for (int c = 1; c + 1 < n; ++c) {
            const float r = spline.ratio[c];
            spline.lower[c] = 1;
            spline.diag[c] = 2 * r * (r + 1);
            spline.upper[c] = r * r * spline.ratio[c + 1];
            rhs[c] = 3 * (d[c - 1] + r * r * d[c]);
        }
        spline.lower[n - 1] = 1;
        spline.diag[n - 1] = 2 * spline.ratio[n - 1];
        spline.upper[n - 1] = 0;
        rhs[n - 1] = 3 * d[n - 2];

        for (int i = 0; i < n; ++i)
            T[i] = rhs[i] / spline.diag[i];
        float next[250];
        for (int sweep = 0; sweep < 10; ++sweep) {
            for (int i = 0; i < n; ++i) {
                float v = rhs[i];
                if (i > 0)
                    v -= spline.lower[i] * T[i - 1];
                if (i + 1 < n)
                    v -= spline.upper[i] * T[i + 1];
                next[i] = v / spline.diag[i];
            }
            std::copy(next, next + n, T);
        }
        for (int c = 0; c + 1 < n; ++c)
            E[c] = T[c + 1] * spline.ratio[c + 1];
        // A zero chord is a straight piece of no length: no tangents there.
        for (int c = 0; c + 1 < n; ++c)
            if (chord[c] == 0) {
                T[c] = 0;
                E[c] = 0;
            }
    };
    solve(spline.dx, spline.tx, spline.ex);
    solve(spline.dy, spline.ty, spline.ey);

    for (int j = 0; j + 1 < n; ++j) {
        // One sample per 32 units along the longer axis. The count is not
        // limited: t must run over the whole piece, and the output's own
        // limit stops a long piece. Only a piece longer than any course
        // (positions beyond the 32-bit range) is held at the largest count.
        const float longer = std::max(std::fabs(std::trunc(spline.dx[j])), std::fabs(std::trunc(spline.dy[j])));
        const float wanted = longer * 0.03125f;
        int steps = 1;
        if (wanted >= static_cast<float>(std::numeric_limits<int>::max()))
            steps = std::numeric_limits<int>::max();
        else if (wanted >= 1)
            steps = static_cast<int>(wanted);
        spline.steps = steps;
        spline.coef[0] = spline.dx[j];
        spline.coef[1] = spline.dy[j];
        spline.coef[2] = spline.tx[j];
        spline.coef[3] = spline.ty[j];
        spline.coef[4] = spline.ex[j];
        spline.coef[5] = spline.ey[j];
        if (spline.outCount >= kMaxPolyline)
            continue;
        spline.out[spline.outCount++] = PolyPoint{j, spline.px[j], spline.py[j]};
        for (int i = 1; i <= steps && spline.outCount < kMaxPolyline; ++i) {
            const float t = (1.0f / steps) * i;
            const float h1 = t * t * (3 - 2 * t);
            const float h2 = t * (t - 1) * (t - 1);
            const float h3 = t * t * (t - 1);
            spline.out[spline.outCount++] =
                PolyPoint{j, spline.px[j] + spline.dx[j] * h1 + spline.tx[j] * h2 + spline.ex[j] * h3,
                          spline.py[j] + spline.dy[j] * h1 + spline.ty[j] * h2 + spline.ey[j] * h3};
        }
    }
}

void SegmentGeometry(const CourseModel& design, PictureCache* cache, SplineBuffer& spline, CoursePicture& picture,
                     const PathSegment& g)
{
    SegmentCurve(CurveOf(design, cache, g), spline, picture, g);
}

namespace {

void SegmentCurve(CachedCurve* cached, SplineBuffer& spline, CoursePicture& picture, const PathSegment& g)
{
    picture.segLength = 0;
    // The control points, with repeated points merged: a piece of no length
    // adds nothing to the curve. pieceOf gives each remaining piece the
    // index of the segment's own piece it stands for.
    BendPoint points[kMaxControlPoints];
    int pieceOf[kMaxControlPoints];
    int n = 0;
    const int bends = std::clamp<int>(g.bendCount, 0, kMaxBends);
    auto add = [&](float x, float y, int index) {
        if (n > 0 && points[n - 1].x == x && points[n - 1].y == y)
            return;
        if (n > 0)
            pieceOf[n - 1] = index - 1;
        points[n++] = BendPoint{x, y};
    };
    add(g.fromX, g.fromY, 0);
    for (int i = 0; i < bends; ++i)
        add(g.bends[i].x, g.bends[i].y, i + 1);
    add(g.toX, g.toY, bends + 1);

    if (n <= 2) {
        const BendPoint end = points[n - 1];
        picture.polyline[0] = PolyPoint{0, g.fromX, g.fromY};
        picture.polyline[1] = PolyPoint{n == 2 ? pieceOf[0] : 0, end.x, end.y};
        picture.polylineCount = 2;
        picture.segLength = Distance(g.fromX, g.fromY, end.x, end.y);
        return;
    }

    const CurveKey key = KeyOf(g, bends);
    if (cached && cached->valid && std::memcmp(&cached->key, &key, sizeof key) == 0) {
        std::copy(cached->points, cached->points + cached->count, picture.polyline);
        picture.polylineCount = cached->count;
        picture.segLength = cached->length;
        return;
    }

    SplineThrough(spline, points, n);
    picture.polylineCount = spline.outCount;
    if (spline.outCount < 1)
        return;
    bool finite = true;
    for (int i = 0; i < spline.outCount; ++i) {
        const PolyPoint& p = spline.out[i];
        picture.polyline[i] = PolyPoint{pieceOf[p.piece], p.x, p.y};
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        if (i > 0)
            picture.segLength += Distance(spline.out[i - 1].x, spline.out[i - 1].y, p.x, p.y);
    }
    if (!finite || !std::isfinite(picture.segLength))
        StraightPolyline(picture, points, pieceOf, n);
    if (cached) {
        cached->valid = true;
        cached->key = key;
        cached->length = picture.segLength;
        cached->count = picture.polylineCount;
        std::copy(picture.polyline, picture.polyline + picture.polylineCount, cached->points);
    }
}

// The length of a path: each complete segment's curve plus the passage of
// the element it leads to; each curve's length also goes to `segments`
// when given (0 for segments without both ends).
float MeasurePath(const CourseModel& design, const CoursePath& path, int slot, PictureCache* cache,
                  SplineBuffer& spline, CoursePicture& picture, float* segments)
{
    float length = 0;
    const int count = std::clamp<int>(path.segmentCount, 0, kMaxSegments);
    for (int s = 0; s < count; ++s) {
        const PathSegment& g = path.segments[s];
        if (segments)
            segments[s] = 0;
        if (g.fromItem == -1 || g.toItem == -1)
            continue;
        SegmentCurve(CurveAt(cache, slot, s), spline, picture, g);
        length = (length + picture.segLength) + static_cast<float>(PassageLength(design, g.toItem));
        if (segments)
            segments[s] = picture.segLength;
    }
    return length;
}

// What a measurement works on: the design's paths with their ends put on
// the anchor lines, and its own scratch buffers (the window's picture is
// left alone).
struct FollowedPaths {
    CoursePath paths[kPathCount];
    PointBuffer points;
    SplineBuffer spline;
    CoursePicture picture;
};

std::unique_ptr<FollowedPaths> Follow(const CourseModel& design)
{
    auto work = std::make_unique<FollowedPaths>();
    std::copy(design.m_paths, design.m_paths + kPathCount, work->paths);
    FollowAllAnchoredEnds(design, work->paths, work->points);
    return work;
}

}  // namespace

void MeasureCourse(const CourseModel& design, PathMeasure (&measures)[kPathCount], PictureCache* cache)
{
    const std::unique_ptr<FollowedPaths> work = Follow(design);
    for (int slot = 0; slot < kPathCount; ++slot) {
        measures[slot] = PathMeasure{};
        measures[slot].length = MeasurePath(design, work->paths[slot], slot, cache, work->spline, work->picture,
                                            measures[slot].segmentLength);
    }
}

float MeasureCoursePath(const CourseModel& design, int slot, PictureCache* cache)
{
    if (slot < 0 || slot >= kPathCount)
        return 0;
    const std::unique_ptr<FollowedPaths> work = Follow(design);
    return MeasurePath(design, work->paths[slot], slot, cache, work->spline, work->picture, nullptr);
}

CourseCheck CheckMeasuredCourse(const CourseModel& design, const CheckSettings& settings, PictureCache* cache)
{
    PathMeasure measures[kPathCount];
    MeasureCourse(design, measures, cache);
    return CheckCourse(design, measures, settings);
}

int WholeUnits(float courseUnits)
{
    return static_cast<int>(courseUnits / 100.0);
}

void UpdatePathLength(PictureContext& ctx, int slot)
{
    if (slot < 0 || slot >= kPathCount)
        return;
    ctx.design.m_paths[slot].length = MeasureCoursePath(ctx.design, slot, &ctx.cache);
}

void MeasurePaths(PictureContext& ctx, PathMeasure (&measures)[kPathCount])
{
    MeasureCourse(ctx.design, measures, &ctx.cache);
}

bool IsOpenSegment(const PictureContext& ctx, const PathSegment& g)
{
    const int slot = ctx.design.m_nPathSlot;
    if (!ctx.picture.segInProgress || slot < 0 || slot >= kPathCount || g.toItem != -1)
        return false;
    const CoursePath& path = ctx.design.m_paths[slot];
    return path.segmentCount >= 0 && path.segmentCount < kMaxSegments && &g == &path.segments[path.segmentCount];
}

void DrawSegment(PictureContext& ctx, int slot, int index)
{
    CoursePicture& picture = ctx.picture;
    if (slot < 0 || slot >= kPathCount || index < 0 || index >= kMaxSegments)
        return;
    PathSegment& g = ctx.design.m_paths[slot].segments[index];
    if (g.fromItem == -1)
        return;
    const CourseCanvas canvas = ctx.Canvas();
    SmoothSurface* s = canvas.surface;
    const float scale = ctx.view.m_fScale;
    const bool hit = picture.hitPass != 0;
    uint32_t colour = 0;
    bool dotted = false;
    PathStyle(slot, ctx.design.m_bGrassBackground == 1, colour, dotted);

    if (IsOpenSegment(ctx, g)) {
        // The segment being drawn: a rubber band from its start to the pointer.
        picture.segLength = Distance(g.fromX, g.fromY, ctx.pointer.m_fPointerCourseX, ctx.pointer.m_fPointerCourseY);
        picture.polyline[0] = PolyPoint{0, g.fromX, g.fromY};
        picture.polyline[1] = PolyPoint{0, ctx.pointer.m_fPointerCourseX, ctx.pointer.m_fPointerCourseY};
        picture.polylineCount = 2;
        DrawPathPolyline(canvas, false, kOpaqueGreen, picture.lineWidth, picture.headSize, picture.polyline, 2);
        g.selected = 1;
        if (ctx.events.openSegmentShown)
            ctx.events.openSegmentShown();
    } else {
        const int bends = std::clamp<int>(g.bendCount, 0, kMaxBends);
        if (picture.hitMode == HitBendPoint && picture.dragging == 1 && picture.hitSegment == &g &&
            picture.bendIndex >= 0 && picture.bendIndex < bends) {
            g.bends[picture.bendIndex].x = ctx.pointer.m_fPointerCourseX + 1;
            g.bends[picture.bendIndex].y = ctx.pointer.m_fPointerCourseY + 1;
        }
        if (!hit) {
            SegmentGeometry(ctx, g);
            if (g.selected)
                DrawPathPolyline(canvas, false, kOpaqueGreen, picture.lineWidth, picture.headSize, picture.polyline,
                                 picture.polylineCount);
            else
                DrawPathPolyline(canvas, dotted, colour, picture.lineWidth, picture.headSize, picture.polyline,
                                 picture.polylineCount);
        }
    }

    if (!hit) {
        const bool grass = ctx.design.m_bGrassBackground == 1;
        if (ctx.design.m_bHideDistances == 0 && s) {
            const QString text = QString::fromStdString(FormatTwoDecimals(picture.segLength / 100));
            const int w = MeasureLabel(s, text, false, picture.labelSize);
            const int bw = w + 6;
            const int bh = picture.labelPad + picture.labelSize;
            const int cx = RoundPixel(s->labelX * scale);
            const int cy = RoundPixel(s->labelY * scale);
            const int left = cx - bw / 2;
            const int top = cy - bh / 2;
            FillRect(s, grass ? 0xFF0000 : 0xFFFFFF, left, top, bw, bh);
            OutlineRect(s, 0x000000, left, top, bw, bh);
            DrawLabel(s, left + 3, top, text, grass ? 0xFFFFFF : 0x000000, true, picture.labelSize);
        }
        if (g.selected) {
            const int bends = std::clamp<int>(g.bendCount, 0, kMaxBends);
            for (int i = 0; i < bends; ++i)
                DrawHandleMarker(canvas, kOpaqueRed, g.bends[i].x, g.bends[i].y, false);
        }
        return;
    }

    if (ctx.design.m_nDesignLayer != PathDesign || picture.hitMode == HitBody)
        return;
    if (g.selected) {
        const int bends = std::clamp<int>(g.bendCount, 0, kMaxBends);
        for (int i = 0; i < bends; ++i)
            if (Near(ctx.pointer.m_fPointerX, g.bends[i].x * scale, 7) && Near(ctx.pointer.m_fPointerY, g.bends[i].y * scale, 7)) {
                picture.hitMode = HitBendPoint;
                picture.bendIndex = i;
                picture.hitSegment = &g;
            }
    }
    if (picture.hitMode == HitBendPoint || g.fromItem == -1 || g.toItem == -1)
        return;
    // An anchor under the pointer wins over a segment's line: every segment
    // ends on an anchor, and a click beside that end starts the next one.
    if (IsAnchorMode(picture.hitMode))
        return;
    SegmentGeometry(ctx, g);
    for (int m = 1; m < picture.polylineCount; ++m) {
        const PolyPoint& a = picture.polyline[m - 1];
        const PolyPoint& b = picture.polyline[m];
        // The raster points of a piece lie within its end points' box, give
        // or take a course unit and the rounding to pixels: a pointer
        // farther away than the 4-pixel reach cannot hit it.
        const float reach = 6 + 2 * scale;
        if (ctx.pointer.m_fPointerX < std::min(a.x, b.x) * scale - reach || ctx.pointer.m_fPointerX > std::max(a.x, b.x) * scale + reach ||
            ctx.pointer.m_fPointerY < std::min(a.y, b.y) * scale - reach || ctx.pointer.m_fPointerY > std::max(a.y, b.y) * scale + reach)
            continue;
        RasteriseLine(ctx.points, a.x, a.y, b.x, b.y);
        for (int k = 0; k < ctx.points.count; ++k) {
            const float px = static_cast<float>(RoundPixel(ctx.points.items[k].x * scale));
            const float py = static_cast<float>(RoundPixel(ctx.points.items[k].y * scale));
            if (Near(ctx.pointer.m_fPointerX, px, 4) && Near(ctx.pointer.m_fPointerY, py, 4)) {
                picture.hitMode = HitSegment;
                picture.hitSegment = &g;
                picture.insertIndex = b.piece;
            }
        }
    }
}
