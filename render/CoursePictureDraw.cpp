// The whole course picture: sizes and colours for the surface, the cached
// field background with its grid, the layers kept between whole pictures,
// and the fixed order of everything drawn (and hit-tested) on it.
#include "render/CoursePicture.h"
#include "render/DogLineOverlay.h"
#include "render/PictureCache.h"
#include "render/RenderContext.h"
#include "render/PictureUtil.h"
#include "render/Primitives.h"
#include "render/Surface.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

void SetPictureSizes(CoursePicture& picture, int W, int F)
{
    picture.labelSize = ScaleToSurface(11, W, F);
    picture.thinWidth = ScaleToSurface(1, W, F);
    picture.lineWidth = ScaleToSurface(2, W, F);
    picture.labelPad = ScaleToSurface(3, W, F);
    picture.gridLabelLift = ScaleToSurface(7, W, F);
    picture.headSize = ScaleToSurface(17, W, F);
}

void SetColourScheme(CoursePicture& picture, bool grass)
{
    picture.colourBlack = 0xFF000000;
    picture.colourRed = grass ? 0xFFFF0000 : 0xFF606060;
    picture.colourBlue = grass ? 0xFF0000FF : 0xFF606060;
    picture.colourWhite = grass ? 0xFFFFFFFF : 0xFFC0C0C0;
    picture.colourTunnel = grass ? 0xFF6F7DFF : 0xFFA0A0A0;
}

// A grid line as the plain line drawing of the platform paints it: from the
// start up to (not including) the end, thickness pixels wide.
void FillGridLine(DibSurface* layer, uint32_t colour, int left, int top, int width, int height)
{
    if (!layer || layer->image.isNull() || width <= 0 || height <= 0)
        return;
    FillRect(layer, colour, left, top, width, height);
}

// The grid line after the one at t (course units), grid g. A grid finer
// than a pixel puts many lines on one pixel column or row: only the first of
// them is drawn, and the next line drawn is the first that lands on a later
// pixel. So no field costs more than one line per pixel column and row,
// however fine its grid.
int64_t NextGridLine(int64_t t, int64_t g, float scale)
{
    const int64_t next = t + g;
    if (static_cast<float>(g) * scale >= 1.0f)
        return next;
    if (!(scale > 0))
        return std::numeric_limits<int64_t>::max();  // every line on the first pixel
    const int pixel = static_cast<int>(t * scale);
    auto beyond = [&](int64_t steps) { return static_cast<int>((t + steps * g) * scale) > pixel; };
    // The pixel grows with the line's position: widen the step until a
    // line lands beyond this pixel, then halve back to the first that does.
    int64_t low = 0, high = 1;
    while (!beyond(high)) {
        low = high;
        high *= 2;
    }
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        if (beyond(middle))
            high = middle;
        else
            low = middle;
    }
    return t + high * g;
}

// The picture's size in pixels: the surface's, or the zoomed picture's when
// the surface shows a part of it.
void PictureExtent(const PictureContext& ctx, const SmoothSurface* layer, int& width, int& height)
{
    width = layer->width;
    height = layer->height;
    if (ctx.view.m_viewZoom.zoom != 1.0f) {
        width = ZoomedExtent(ctx.design.m_course.length, ctx.view.m_fScale);
        height = ZoomedExtent(ctx.design.m_course.width, ctx.view.m_fScale);
    }
}

void RebuildBackground(PictureContext& ctx, SmoothSurface* layer)
{
    const CoursePicture& picture = ctx.picture;
    const int W = layer->width;
    const int H = layer->height;
    int EW = W, EH = H;
    PictureExtent(ctx, layer, EW, EH);
    const bool grass = ctx.design.m_bGrassBackground == 1;
    FillRectNoOutline(layer, 0xFFFFFF, 0, 0, EW, EH);
    if (grass)
        TileImage(layer, ctx.bank.m_pGrass, EW, EH);
    if (W != ctx.view.m_layout.fieldWidth)
        OutlineRectOnDc(layer, 0x000000, 2, 0, 0, W - 1, H - 1);

    const int g = ctx.design.m_course.grid;
    if (g <= 0)
        return;
    const uint32_t lineColour = grass ? 0xC0C0C0 : 0x606060;
    const uint32_t figureColour = grass ? 0xFFFFFF : 0x000000;
    const int thick = picture.thinWidth > 0 ? picture.thinWidth : 1;
    const int before = (thick - 1) / 2;   // a wider pen grows to both sides of the line
    const float scale = ctx.view.m_fScale;
    // With a grid finer than a pixel the figures would be written over one
    // another at every pixel: there a figure is drawn only a figure's width
    // (or height) past the last one, and the lines in between keep clear of
    // the last figure as their own would.
    const bool fine = static_cast<float>(g) * scale < 1.0f;
    int nextFigure = 0;
    for (int64_t t = 0; t < ctx.design.m_course.length; t = NextGridLine(t, g, scale)) {
        const int x = static_cast<int>(t * scale);
        if (x - layer->originX > W + 100)
            break;  // the rest lies beyond the surface
        if (t > 0 && (!fine || x >= nextFigure)) {
            const QString text = QString::number(t / 100);
            const int w = MeasureLabel(layer, text, false, picture.labelSize);
            DrawLabel(layer, x - w / 2, 0, text, figureColour, false, picture.labelSize);
            nextFigure = x + w;
        }
        FillGridLine(layer, lineColour, x - before, picture.headSize, thick, EH - picture.headSize);
    }
    nextFigure = 0;
    int lastWidth = 0;
    for (int64_t t = 0; t < ctx.design.m_course.width; t = NextGridLine(t, g, scale)) {
        const int y = static_cast<int>(t * scale);
        if (y - layer->originY > H + 100)
            break;
        int w = 0;
        if (t > 0 && (!fine || y >= nextFigure)) {
            const QString text = QString::number(t / 100);
            DrawLabel(layer, picture.lineWidth, y - picture.gridLabelLift, text, figureColour, false,
                      picture.labelSize);
            w = MeasureLabel(layer, text, false, picture.labelSize);
            lastWidth = w;
            nextFigure = y + picture.labelSize + picture.labelPad;
        } else if (t > 0) {
            w = lastWidth;
        }
        const int start = picture.labelPad + 2 * w;
        FillGridLine(layer, lineColour, start, y - before, EW - start, thick);
    }
}

// Which paths show their numbers and their segments: the Hide switches spare
// the current path in Path Design; otherwise the current path draws as any
// other. The kept layer of paths is keyed on the same rule.
bool NumbersShown(const CourseModel& design, int slot)
{
    const bool current = slot == design.m_nPathSlot && design.m_nDesignLayer == PathDesign;
    return design.m_bHideNumbers == 0 || current;
}

bool SegmentsShown(const CourseModel& design, int slot)
{
    const bool current = slot == design.m_nPathSlot && design.m_nDesignLayer == PathDesign;
    return design.m_bHidePaths == 0 || current;
}

SmoothSurface* PartSurface(PictureCache& cache, const SmoothSurface* course)
{
    SmoothSurface*& part = cache.partSurface;
    if (part && (part->width != course->width || part->height != course->height)) {
        DestroySmoothSurface(part);
        part = nullptr;
    }
    if (!part)
        part = CreateSmoothSurface(course->width, course->height);
    SetSurfaceOrigin(part, course->originX, course->originY);
    return part;
}

// The readout of the current path's length, when the window shows one.
void PathMeasured(const PictureContext& ctx)
{
    if (ctx.events.pathMeasured)
        ctx.events.pathMeasured();
}

}  // namespace

void PresentPicture(const PictureContext& ctx, const QRect& part)
{
    const ViewLayout& l = ctx.view.m_layout;
    const int x = l.fieldLeft + part.x() - ctx.view.m_viewZoom.panX;
    const int y = l.fieldTop + part.y() - ctx.view.m_viewZoom.panY;
    CopyRegion(ctx.course, ctx.window, x, y, part.width(), part.height(), part.x(), part.y());
    if (ctx.events.present)
        ctx.events.present(x, y, part.width(), part.height());
}

void ApplyViewOrigin(PictureContext& ctx)
{
    SetSurfaceOrigin(ctx.course, ctx.view.m_viewZoom.panX, ctx.view.m_viewZoom.panY);
}

namespace {

BackgroundInputs CurrentBackgroundInputs(const PictureContext& ctx, const SmoothSurface* layer)
{
    const CoursePicture& picture = ctx.picture;
    BackgroundInputs in;
    std::memset(&in, 0, sizeof in);
    in.width = layer->width;
    in.height = layer->height;
    in.fieldWidth = ctx.view.m_layout.fieldWidth;
    in.grass = ctx.design.m_bGrassBackground == 1;
    in.length = ctx.design.m_course.length;
    in.courseWidth = ctx.design.m_course.width;
    in.grid = ctx.design.m_course.grid;
    in.scale = ctx.view.m_fScale;
    in.thinWidth = picture.thinWidth;
    in.headSize = picture.headSize;
    in.labelSize = picture.labelSize;
    in.gridLabelLift = picture.gridLabelLift;
    in.labelPad = picture.labelPad;
    in.lineWidth = picture.lineWidth;
    in.originX = layer->originX;
    in.originY = layer->originY;
    return in;
}

// Layers kept from the last whole picture shown in the window, each with
// the bytes of everything it was drawn from: the background with the
// elements on it, and that with the numbers and paths on it as well (all but
// an open segment). Most whole pictures change only what lies above one of
// them (a path being drawn, number placement, the Hide switches, another
// path or layer, a click that selects nothing) and start from a copy of it:
// drawing the same things over the same pixels gives the same pixels. Two
// of each are kept, so that switching between two layers or back and forth
// between two states finds both. A layer is kept only when one of the last
// two whole pictures was drawn from the same inputs: pictures that change at
// every draw (a window being resized) pay for no copies.
void AppendBytes(std::vector<unsigned char>& to, const void* from, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(from);
    to.insert(to.end(), bytes, bytes + size);
}

template <typename T>
void AppendValue(std::vector<unsigned char>& to, T value)
{
    AppendBytes(to, &value, sizeof value);
}

// Everything the elements are drawn from (the drawing pass, not the hit
// pass): the background's pixels, sizes, colours, layer and marks, and the
// elements themselves.
std::vector<unsigned char> ItemsInputs(const PictureContext& ctx, const SmoothSurface* course)
{
    const CoursePicture& picture = ctx.picture;
    std::vector<unsigned char> in;
    in.reserve(64 + sizeof(CourseItem) * static_cast<size_t>(std::clamp<int32_t>(ctx.design.m_nItems, 0, kMaxItems)));
    AppendValue(in, ctx.cache.backgroundGeneration);
    AppendValue(in, course->width);
    AppendValue(in, course->height);
    AppendValue(in, ctx.view.m_layout.fieldWidth);
    AppendValue(in, ctx.view.m_fScale);
    AppendValue(in, course->originX);
    AppendValue(in, course->originY);
    for (int32_t v : {picture.thinWidth, picture.lineWidth, picture.headSize, picture.labelSize, picture.labelPad})
        AppendValue(in, v);
    for (uint32_t c : {picture.colourBlack, picture.colourRed, picture.colourBlue, picture.colourWhite,
                       picture.colourTunnel})
        AppendValue(in, c);
    for (int32_t v : {ctx.design.m_nDesignLayer, ctx.design.m_bPlaceNumbers, ctx.view.m_bPrinting, ctx.design.m_bGrassBackground,
                      CourseInFeet(ctx.design.m_course) ? 1 : 0, picture.ctrlMulti})
        AppendValue(in, v);
    // The readout of an element being turned or sized; the hit test's other
    // findings change nothing drawn.
    const bool readout = picture.buttonDown == 1 && (picture.hitMode == HitTurn || picture.hitMode == HitSize);
    const CourseItem* hit = picture.hitElement;
    const int32_t hitIndex =
        !hit ? -1 : hit >= ctx.design.m_items && hit < ctx.design.m_items + kMaxItems ? int32_t(hit - ctx.design.m_items) : -2;
    AppendValue(in, readout ? picture.hitMode : int32_t(HitNone));
    AppendValue(in, readout ? hitIndex : -1);
    const int32_t count = std::clamp<int32_t>(ctx.design.m_nItems, 0, kMaxItems);
    AppendValue(in, count);
    AppendBytes(in, ctx.design.m_items, sizeof(CourseItem) * static_cast<size_t>(count));
    return in;
}

// Everything the numbers and paths are drawn from, beyond the elements'
// inputs: the switches, which paths they hide, the placed numbers and the
// segments (not the measured lengths, which only the readout shows). A bend
// point being dragged is never kept.
std::vector<unsigned char> PathsInputs(const PictureContext& ctx, const std::vector<unsigned char>& items)
{
    std::vector<unsigned char> in = items;
    in.reserve(items.size() + 64 + sizeof ctx.design.m_numbers + kPathCount * offsetof(CoursePath, length));
    for (int k = 0; k < kPathCount; ++k) {
        AppendValue(in, int32_t(NumbersShown(ctx.design, k)));
        AppendValue(in, int32_t(SegmentsShown(ctx.design, k)));
    }
    AppendValue(in, ctx.design.m_bHideDistances);
    for (int k = 0; k < kPathCount; ++k)
        for (int j = 0; j < kMaxNumbers; ++j) {
            // Only placed numbers are drawn; a preview moves an unplaced one.
            const NumberMarker& m = ctx.design.m_numbers[k][j];
            AppendValue(in, m.placed == 1 ? m : NumberMarker{});
        }
    for (int k = 0; k < kPathCount; ++k)
        AppendBytes(in, &ctx.design.m_paths[k], offsetof(CoursePath, length));
    return in;
}

// The kept layer drawn from these inputs, at the course surface's size, or
// null.
const SmoothSurface* Find(KeptLayers& kept, const std::vector<unsigned char>& inputs, const SmoothSurface* course)
{
    for (int i = 0; i < 2; ++i) {
        const KeptLayer& e = kept.entries[i];
        if (e.valid && e.surface && e.surface->width == course->width && e.surface->height == course->height &&
            e.surface->originX == course->originX && e.surface->originY == course->originY && e.inputs == inputs) {
            kept.newest = i;
            return e.surface;
        }
    }
    return nullptr;
}

// Keeps a copy of the course surface as drawn from these inputs, in place of
// the older of the two, when they were drawn from lately; remembers them.
void Keep(KeptLayers& kept, std::vector<unsigned char> inputs, const SmoothSurface* course)
{
    if (inputs != kept.seen[0] && inputs != kept.seen[1]) {
        kept.seen[kept.seenNext] = std::move(inputs);
        kept.seenNext = 1 - kept.seenNext;
        return;
    }
    kept.newest = 1 - kept.newest;
    KeptLayer& e = kept.entries[kept.newest];
    e.valid = false;
    if (e.surface && (e.surface->width != course->width || e.surface->height != course->height)) {
        DestroySmoothSurface(e.surface);
        e.surface = nullptr;
    }
    if (!e.surface)
        e.surface = CreateSmoothSurface(course->width, course->height);
    if (!e.surface || !e.surface->bits)
        return;
    CopySurface(e.surface, course);
    SetSurfaceOrigin(e.surface, course->originX, course->originY);
    e.inputs = std::move(inputs);
    e.valid = true;
}

void Forget(KeptLayers& kept)
{
    for (KeptLayer& e : kept.entries)
        e.valid = false;
    for (std::vector<unsigned char>& inputs : kept.seen)
        inputs.clear();
}

// The elements, tunnels first (they lie under everything else).
void DrawItemsOfPicture(PictureContext& ctx, const QRect* area)
{
    const CourseCanvas canvas = ctx.Canvas();
    SurfacePass pass(ctx.course);
    for (int i = 0; i < ctx.design.m_nItems && i < kMaxItems; ++i)
        if (ctx.design.m_items[i].kind == KindTunnel && (!area || Reaches(canvas, ItemDrawBounds(ctx, i))))
            DrawItem(ctx, i);
    for (int i = 0; i < ctx.design.m_nItems && i < kMaxItems; ++i)
        if (ctx.design.m_items[i].kind != KindTunnel && (!area || Reaches(canvas, ItemDrawBounds(ctx, i))))
            DrawItem(ctx, i);
}

// The numbers and segments of each path.
void DrawPathsOfPicture(PictureContext& ctx, bool hitPass, const QRect* area)
{
    const CourseCanvas canvas = ctx.Canvas();
    SurfacePass pass(ctx.course);
    for (int k = 0; k < kPathCount; ++k) {
        if (NumbersShown(ctx.design, k))
            for (int j = 0; j < kMaxNumbers; ++j)
                if (ctx.design.m_numbers[k][j].placed == 1 && (!area || Reaches(canvas, MarkerDrawBounds(ctx, k, j))))
                    DrawNumberMarker(ctx, j, k, hitPass);
        const CoursePath& path = ctx.design.m_paths[k];
        if (SegmentsShown(ctx.design, k) && path.segmentCount > 0)
            for (int s = 0; s < path.segmentCount && s < kMaxSegments; ++s)
                if (!area || Reaches(canvas, SegmentDrawBounds(ctx, path.segments[s])))
                    DrawSegment(ctx, k, s);
    }
}

// The segment being drawn, over everything else.
void DrawOpenSegment(PictureContext& ctx)
{
    const CoursePicture& picture = ctx.picture;
    if (!picture.segInProgress)
        return;
    const int slot = ctx.design.m_nPathSlot;
    if (slot >= 0 && slot < kPathCount && ctx.design.m_paths[slot].segmentCount < kMaxSegments) {
        SurfacePass pass(ctx.course);
        DrawSegment(ctx, slot, ctx.design.m_paths[slot].segmentCount);
    }
}

}  // namespace

void ForgetPictureLayers(PictureCache& cache)
{
    cache.backgroundKnown = false;
    Forget(cache.itemsLayers);
    Forget(cache.pathsLayers);
}

void DrawCoursePicture(PictureContext& ctx, bool copyToScreen)
{
    CoursePicture& picture = ctx.picture;
    PictureCache& cache = ctx.cache;
    SmoothSurface* course = ctx.course;
    const int F = ctx.view.m_layout.fieldWidth;
    SetPictureSizes(picture, course ? course->width : F, F);
    SetColourScheme(picture, ctx.design.m_bGrassBackground == 1);
    if (!course)
        return;
    ApplyViewOrigin(ctx);

    SmoothSurface*& layer = picture.backgroundLayer;
    if (layer && (layer->width != course->width || layer->height != course->height)) {
        DestroySmoothSurface(layer);
        layer = nullptr;
    }
    if (!layer) {
        layer = CreateSmoothSurface(course->width, course->height);
        picture.backgroundStale = 1;
        cache.backgroundKnown = false;
    }
    if (layer && (layer->originX != course->originX || layer->originY != course->originY)) {
        SetSurfaceOrigin(layer, course->originX, course->originY);
        picture.backgroundStale = 1;
    }
    if (picture.backgroundStale) {
        const BackgroundInputs inputs = CurrentBackgroundInputs(ctx, layer);
        if (!cache.backgroundKnown || std::memcmp(&inputs, &cache.backgroundInputs, sizeof inputs) != 0) {
            RebuildBackground(ctx, layer);
            ++cache.backgroundGeneration;
            cache.backgroundInputs = inputs;
            cache.backgroundKnown = layer->bits != nullptr;
        }
        picture.backgroundStale = 0;
    }

    // Exports and printouts draw at their own sizes and marks, and a bend
    // point being dragged moves as its segment is drawn: never kept.
    const bool keep = layer->bits && course->bits && !picture.outputPicture && !ctx.view.m_bPrinting;
    const bool keepPaths = keep && !(picture.hitMode == HitBendPoint && picture.dragging == 1);
    picture.hitPass = 0;
    std::vector<unsigned char> items = keep ? ItemsInputs(ctx, course) : std::vector<unsigned char>{};
    const SmoothSurface* keptItems = keep ? Find(cache.itemsLayers, items, course) : nullptr;
    if (keptItems) {
        FollowAllAnchoredEnds(ctx);  // as drawing the elements would
        std::vector<unsigned char> paths = keepPaths ? PathsInputs(ctx, items) : std::vector<unsigned char>{};
        const SmoothSurface* keptPaths = keepPaths ? Find(cache.pathsLayers, paths, course) : nullptr;
        if (keptPaths) {
            CopySurface(course, keptPaths);
        } else {
            CopySurface(course, keptItems);
            DrawPathsOfPicture(ctx, false, nullptr);
            if (keepPaths)
                Keep(cache.pathsLayers, std::move(paths), course);
        }
    } else {
        if (layer->bits && course->bits)
            CopySurface(course, layer);
        DrawItemsOfPicture(ctx, nullptr);
        if (keep)
            Keep(cache.itemsLayers, items, course);
        DrawPathsOfPicture(ctx, false, nullptr);
        if (keepPaths)
            Keep(cache.pathsLayers, PathsInputs(ctx, items), course);
    }
    DrawOpenSegment(ctx);
    // Over everything, after the layers were kept: never part of one.
    DrawDogLineOverlay(ctx);
    UpdatePathLength(ctx, ctx.design.m_nPathSlot);
    PathMeasured(ctx);

    if (copyToScreen)
        PresentPicture(ctx, VisibleFieldPart(ctx.view));
}

void DrawOutputPicture(PictureContext& ctx)
{
    ctx.picture.outputPicture = 1;
    DrawCoursePicture(ctx, false);
    ctx.picture.outputPicture = 0;
}

void DrawAllItems(PictureContext& ctx, bool hitPass)
{
    ApplyViewOrigin(ctx);
    ctx.picture.hitPass = hitPass ? 1 : 0;
    const QRect* area = hitPass ? nullptr : ctx.cache.drawArea;
    DrawItemsOfPicture(ctx, area);
    DrawPathsOfPicture(ctx, hitPass, area);
    DrawOpenSegment(ctx);
}

void FollowAnchoredEnds(PictureContext& ctx, int index)
{
    CoursePicture& picture = ctx.picture;
    SmoothSurface* course = ctx.course;
    if (!course || index < 0 || index >= ctx.design.m_nItems)
        return;
    // Drawing the element puts the ends back; it draws on the spare surface,
    // whose pixels outside a part being drawn are never used.
    ctx.course = PartSurface(ctx.cache, course);
    const int32_t hitPass = picture.hitPass;
    picture.hitPass = 0;
    DrawItem(ctx, index);
    picture.hitPass = hitPass;
    ctx.course = course;
}

void RedrawCourseArea(PictureContext& ctx, const QRect& area)
{
    CoursePicture& picture = ctx.picture;
    SmoothSurface* course = ctx.course;
    const SmoothSurface* layer = picture.backgroundLayer;
    ApplyViewOrigin(ctx);
    if (!course || !course->bits || !layer || !layer->bits || picture.backgroundStale ||
        layer->width != course->width || layer->height != course->height || layer->originX != course->originX ||
        layer->originY != course->originY) {
        DrawCoursePicture(ctx, true);
        return;
    }
    const QRect part = area.intersected(QRect(course->originX, course->originY, course->width, course->height));
    if (part.isEmpty()) {
        UpdatePathLength(ctx, ctx.design.m_nPathSlot);
        PathMeasured(ctx);
        return;
    }
    const int F = ctx.view.m_layout.fieldWidth;
    SetPictureSizes(picture, course->width, F);
    SetColourScheme(picture, ctx.design.m_bGrassBackground == 1);

    // The part is drawn from the background up on the spare surface, with
    // everything that reaches into it, then copied into the picture.
    SmoothSurface* spare = PartSurface(ctx.cache, course);
    if (!spare || !spare->bits) {
        DrawCoursePicture(ctx, true);
        return;
    }
    CopyRegion(layer, spare, part.x(), part.y(), part.width(), part.height(), part.x(), part.y());
    ctx.course = spare;
    ctx.cache.drawArea = &part;
    DrawAllItems(ctx, false);
    DrawDogLineOverlay(ctx);  // only its part is copied back
    ctx.cache.drawArea = nullptr;
    ctx.course = course;
    CopyRegion(spare, course, part.x(), part.y(), part.width(), part.height(), part.x(), part.y());
    course->labelX = spare->labelX;
    course->labelY = spare->labelY;

    UpdatePathLength(ctx, ctx.design.m_nPathSlot);
    PathMeasured(ctx);

    const QRect shown = part.intersected(VisibleFieldPart(ctx.view));
    if (shown.isEmpty())
        return;
    PresentPicture(ctx, shown);
}

CourseCanvas PictureContext::Canvas() const
{
    return CourseCanvas{course, view.m_fScale, view.m_bPrinting != 0, cache.drawArea};
}

PictureCache::PictureCache() = default;

PictureCache::~PictureCache()
{
    for (KeptLayers* kept : {&itemsLayers, &pathsLayers})
        for (KeptLayer& e : kept->entries)
            DestroySmoothSurface(e.surface);
    DestroySmoothSurface(partSurface);
}
