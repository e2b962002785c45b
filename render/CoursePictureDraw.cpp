// The whole course picture: sizes and colours for the surface, the cached
// field background with its grid, the layers kept between whole pictures,
// and the fixed order of everything drawn (and hit-tested) on it.
#include "app/VelmoraApp.h"
#include "editor/Editor.h"
#include "render/CoursePicture.h"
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

void RebuildBackground(CoursePicture& picture, SmoothSurface* layer)
{
    CVelmoraApp& app = *theApp;
    const int W = layer->width;
    const int H = layer->height;
    const bool grass = app.m_bGrassBackground == 1;
    ClearToWhite(layer, W, H);
    if (grass)
        TileImage(layer, app.m_bank.m_pGrass, W, H);
    if (W != app.m_layout.fieldWidth)
        OutlineRectOnDc(layer, 0x000000, 2, 0, 0, W - 1, H - 1);

    const int g = app.m_course.grid;
    if (g <= 0)
        return;
    const uint32_t lineColour = grass ? 0xC0C0C0 : 0x606060;
    const uint32_t figureColour = grass ? 0xFFFFFF : 0x000000;
    const int thick = picture.thinWidth > 0 ? picture.thinWidth : 1;
    const int before = (thick - 1) / 2;   // a wider pen grows to both sides of the line
    const float scale = app.m_fScale;
    // With a grid finer than a pixel the figures would be written over one
    // another at every pixel: there a figure is drawn only a figure's width
    // (or height) past the last one, and the lines in between keep clear of
    // the last figure as their own would.
    const bool fine = static_cast<float>(g) * scale < 1.0f;
    int nextFigure = 0;
    for (int64_t t = 0; t < app.m_course.length; t = NextGridLine(t, g, scale)) {
        const int x = static_cast<int>(t * scale);
        if (x > W + 100)
            break;  // the rest lies beyond the picture
        if (t > 0 && (!fine || x >= nextFigure)) {
            const QString text = QString::number(t / 100);
            const int w = MeasureLabel(layer, text, false, picture.labelSize);
            DrawLabel(layer, x - w / 2, 0, text, figureColour, false, picture.labelSize);
            nextFigure = x + w;
        }
        FillGridLine(layer, lineColour, x - before, picture.headSize, thick, H - picture.headSize);
    }
    nextFigure = 0;
    int lastWidth = 0;
    for (int64_t t = 0; t < app.m_course.width; t = NextGridLine(t, g, scale)) {
        const int y = static_cast<int>(t * scale);
        if (y > H + 100)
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
        FillGridLine(layer, lineColour, start, y - before, W - start, thick);
    }
}

// While part of the picture is drawn again: the part, in course surface
// pixels; what does not reach into it is left out.
const QRect* g_drawArea = nullptr;

bool Reaches(const QRect& bounds)
{
    return !g_drawArea || bounds.intersects(*g_drawArea);
}

}  // namespace

bool ReachesDrawArea(const QRect& bounds)
{
    return Reaches(bounds);
}

namespace {

// A surface of the course surface's size that the drawing of part of the
// picture goes to, so that nothing outside the part is drawn twice.
SmoothSurface* g_partSurface = nullptr;

SmoothSurface* PartSurface(const SmoothSurface* course)
{
    if (g_partSurface && (g_partSurface->width != course->width || g_partSurface->height != course->height)) {
        DestroySmoothSurface(g_partSurface);
        g_partSurface = nullptr;
    }
    if (!g_partSurface)
        g_partSurface = CreateSmoothSurface(course->width, course->height);
    return g_partSurface;
}

// What the background layer was last drawn from. The layer is marked stale
// by many commands (the Hide switches, for one) that leave all of this as
// it was: then drawing it again would give the same pixels.
struct BackgroundInputs {
    int32_t width, height, fieldWidth, grass;
    int32_t length, courseWidth, grid;
    float scale;
    int32_t thinWidth, headSize, labelSize, gridLabelLift, labelPad, lineWidth;
};

BackgroundInputs CurrentBackgroundInputs(const CoursePicture& picture, const SmoothSurface* layer)
{
    const CVelmoraApp& app = *theApp;
    BackgroundInputs in;
    std::memset(&in, 0, sizeof in);
    in.width = layer->width;
    in.height = layer->height;
    in.fieldWidth = app.m_layout.fieldWidth;
    in.grass = app.m_bGrassBackground == 1;
    in.length = app.m_course.length;
    in.courseWidth = app.m_course.width;
    in.grid = app.m_course.grid;
    in.scale = app.m_fScale;
    in.thinWidth = picture.thinWidth;
    in.headSize = picture.headSize;
    in.labelSize = picture.labelSize;
    in.gridLabelLift = picture.gridLabelLift;
    in.labelPad = picture.labelPad;
    in.lineWidth = picture.lineWidth;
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
struct KeptLayer {
    SmoothSurface* surface = nullptr;
    bool valid = false;
    std::vector<unsigned char> inputs;
};

struct KeptLayers {
    KeptLayer entries[2];
    int newest = 0;
    std::vector<unsigned char> seen[2];  // inputs of the last two drawn anew
    int seenNext = 0;
};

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

// Compared byte for byte: no padding.
static_assert(sizeof(BackgroundInputs) == 14 * 4, "BackgroundInputs has no padding");

uint64_t g_backgroundGeneration = 0;
bool g_backgroundKnown = false;
BackgroundInputs g_backgroundInputs;
KeptLayers g_itemsLayers;
KeptLayers g_pathsLayers;

// Everything the elements are drawn from (the drawing pass, not the hit
// pass): the background's pixels, sizes, colours, layer and marks, and the
// elements themselves.
std::vector<unsigned char> ItemsInputs(const CoursePicture& picture, const SmoothSurface* course)
{
    const CVelmoraApp& app = *theApp;
    std::vector<unsigned char> in;
    in.reserve(64 + sizeof(CourseItem) * static_cast<size_t>(std::clamp<int32_t>(app.m_nItems, 0, kMaxItems)));
    AppendValue(in, g_backgroundGeneration);
    AppendValue(in, course->width);
    AppendValue(in, course->height);
    AppendValue(in, app.m_layout.fieldWidth);
    AppendValue(in, app.m_fScale);
    for (int32_t v : {picture.thinWidth, picture.lineWidth, picture.headSize, picture.labelSize, picture.labelPad})
        AppendValue(in, v);
    for (uint32_t c : {picture.colourBlack, picture.colourRed, picture.colourBlue, picture.colourWhite,
                       picture.colourTunnel})
        AppendValue(in, c);
    for (int32_t v : {app.m_nDesignLayer, app.m_bPlaceNumbers, app.m_bPrinting, app.m_bGrassBackground,
                      CourseInFeet(app.m_course) ? 1 : 0, picture.ctrlMulti})
        AppendValue(in, v);
    // The readout of an element being turned or sized; the hit test's other
    // findings change nothing drawn.
    const bool readout = picture.buttonDown == 1 && (picture.hitMode == HitTurn || picture.hitMode == HitSize);
    const CourseItem* hit = picture.hitElement;
    const int32_t hitIndex =
        !hit ? -1 : hit >= app.m_items && hit < app.m_items + kMaxItems ? int32_t(hit - app.m_items) : -2;
    AppendValue(in, readout ? picture.hitMode : int32_t(HitNone));
    AppendValue(in, readout ? hitIndex : -1);
    const int32_t count = std::clamp<int32_t>(app.m_nItems, 0, kMaxItems);
    AppendValue(in, count);
    AppendBytes(in, app.m_items, sizeof(CourseItem) * static_cast<size_t>(count));
    return in;
}

// Everything the numbers and paths are drawn from, beyond the elements'
// inputs: the switches, which paths they hide, the placed numbers and the
// segments (not the measured lengths, which only the readout shows). A bend
// point being dragged is never kept.
std::vector<unsigned char> PathsInputs(const std::vector<unsigned char>& items)
{
    const CVelmoraApp& app = *theApp;
    std::vector<unsigned char> in = items;
    in.reserve(items.size() + 64 + sizeof app.m_numbers + kPathCount * offsetof(CoursePath, length));
    // Which paths show their numbers and segments: the Hide switches spare
    // the current path in Path Design; otherwise the current path draws as
    // any other.
    const bool pathDesign = app.m_nDesignLayer == PathDesign;
    for (int k = 0; k < kPathCount; ++k) {
        const bool current = k == app.m_nPathSlot && pathDesign;
        AppendValue(in, int32_t(app.m_bHideNumbers == 0 || current));
        AppendValue(in, int32_t(app.m_bHidePaths == 0 || current));
    }
    AppendValue(in, app.m_bHideDistances);
    for (int k = 0; k < kPathCount; ++k)
        for (int j = 0; j < kMaxNumbers; ++j) {
            // Only placed numbers are drawn; a preview moves an unplaced one.
            const NumberMarker& m = app.m_numbers[k][j];
            AppendValue(in, m.placed == 1 ? m : NumberMarker{});
        }
    for (int k = 0; k < kPathCount; ++k)
        AppendBytes(in, &app.m_paths[k], offsetof(CoursePath, length));
    return in;
}

// The kept layer drawn from these inputs, at the course surface's size, or
// null.
const SmoothSurface* Find(KeptLayers& kept, const std::vector<unsigned char>& inputs, const SmoothSurface* course)
{
    for (int i = 0; i < 2; ++i) {
        const KeptLayer& e = kept.entries[i];
        if (e.valid && e.surface && e.surface->width == course->width && e.surface->height == course->height &&
            e.inputs == inputs) {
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
void DrawItemsOfPicture(CoursePicture& picture, const QRect* area)
{
    CVelmoraApp& app = *theApp;
    SurfacePass pass(app.m_pCourseSurface);
    for (int i = 0; i < app.m_nItems && i < kMaxItems; ++i)
        if (app.m_items[i].kind == KindTunnel && (!area || Reaches(ItemDrawBounds(i, picture))))
            DrawItem(i, picture);
    for (int i = 0; i < app.m_nItems && i < kMaxItems; ++i)
        if (app.m_items[i].kind != KindTunnel && (!area || Reaches(ItemDrawBounds(i, picture))))
            DrawItem(i, picture);
}

// The numbers and segments of each path.
void DrawPathsOfPicture(CoursePicture& picture, bool hitPass, const QRect* area)
{
    CVelmoraApp& app = *theApp;
    SurfacePass pass(app.m_pCourseSurface);
    const bool pathDesign = app.m_nDesignLayer == PathDesign;
    for (int k = 0; k < kPathCount; ++k) {
        const bool current = k == app.m_nPathSlot && pathDesign;
        if (app.m_bHideNumbers == 0 || current)
            for (int j = 0; j < kMaxNumbers; ++j)
                if (app.m_numbers[k][j].placed == 1 && (!area || Reaches(MarkerDrawBounds(k, j))))
                    DrawNumberMarker(picture, j, k, hitPass);
        const CoursePath& path = app.m_paths[k];
        if ((app.m_bHidePaths == 0 || current) && path.segmentCount > 0)
            for (int s = 0; s < path.segmentCount && s < kMaxSegments; ++s)
                if (!area || Reaches(SegmentDrawBounds(picture, path.segments[s])))
                    DrawSegment(k, picture, s);
    }
}

// The segment being drawn, over everything else.
void DrawOpenSegment(CoursePicture& picture)
{
    CVelmoraApp& app = *theApp;
    if (!picture.segInProgress)
        return;
    const int slot = app.m_nPathSlot;
    if (slot >= 0 && slot < kPathCount && app.m_paths[slot].segmentCount < kMaxSegments) {
        SurfacePass pass(app.m_pCourseSurface);
        DrawSegment(slot, picture, app.m_paths[slot].segmentCount);
    }
}

}  // namespace

void ForgetPictureLayers()
{
    g_backgroundKnown = false;
    Forget(g_itemsLayers);
    Forget(g_pathsLayers);
}

void DrawCoursePicture(CoursePicture& picture, bool copyToScreen)
{
    CVelmoraApp& app = *theApp;
    SmoothSurface* course = app.m_pCourseSurface;
    const int F = app.m_layout.fieldWidth;
    SetPictureSizes(picture, course ? course->width : F, F);
    SetColourScheme(picture, app.m_bGrassBackground == 1);
    if (!course)
        return;

    SmoothSurface*& layer = picture.backgroundLayer;
    if (layer && (layer->width != course->width || layer->height != course->height)) {
        DestroySmoothSurface(layer);
        layer = nullptr;
    }
    if (!layer) {
        layer = CreateSmoothSurface(course->width, course->height);
        picture.backgroundStale = 1;
        g_backgroundKnown = false;
    }
    if (picture.backgroundStale) {
        const BackgroundInputs inputs = CurrentBackgroundInputs(picture, layer);
        if (!g_backgroundKnown || std::memcmp(&inputs, &g_backgroundInputs, sizeof inputs) != 0) {
            RebuildBackground(picture, layer);
            ++g_backgroundGeneration;
            g_backgroundInputs = inputs;
            g_backgroundKnown = layer->bits != nullptr;
        }
        picture.backgroundStale = 0;
    }

    // Exports and printouts draw at their own sizes and marks, and a bend
    // point being dragged moves as its segment is drawn: never kept.
    const bool keep = layer->bits && course->bits && !picture.outputPicture && !app.m_bPrinting;
    const bool keepPaths = keep && !(picture.hitMode == HitBendPoint && picture.dragging == 1);
    picture.hitPass = 0;
    std::vector<unsigned char> items = keep ? ItemsInputs(picture, course) : std::vector<unsigned char>{};
    const SmoothSurface* keptItems = keep ? Find(g_itemsLayers, items, course) : nullptr;
    if (keptItems) {
        FollowAllAnchoredEnds();  // as drawing the elements would
        std::vector<unsigned char> paths = keepPaths ? PathsInputs(items) : std::vector<unsigned char>{};
        const SmoothSurface* keptPaths = keepPaths ? Find(g_pathsLayers, paths, course) : nullptr;
        if (keptPaths) {
            CopySurface(course, keptPaths);
        } else {
            CopySurface(course, keptItems);
            DrawPathsOfPicture(picture, false, nullptr);
            if (keepPaths)
                Keep(g_pathsLayers, std::move(paths), course);
        }
    } else {
        if (layer->bits && course->bits)
            CopySurface(course, layer);
        DrawItemsOfPicture(picture, nullptr);
        if (keep)
            Keep(g_itemsLayers, items, course);
        DrawPathsOfPicture(picture, false, nullptr);
        if (keepPaths)
            Keep(g_pathsLayers, PathsInputs(items), course);
    }
    DrawOpenSegment(picture);
    UpdatePathLength(picture, app.m_nPathSlot);
    ShowPathLength();

    if (copyToScreen) {
        const ViewLayout& l = app.m_layout;
        CopyRegion(course, app.m_pWindowBuffer, l.fieldLeft, l.fieldTop, l.fieldWidth, l.fieldHeight, 0, 0);
        CopyToScreen(l.fieldLeft, l.fieldTop, l.fieldWidth, l.fieldHeight);
    }
}

void DrawOutputPicture(CoursePicture& picture)
{
    picture.outputPicture = 1;
    DrawCoursePicture(picture, false);
    picture.outputPicture = 0;
}

void DrawAllItems(bool hitPass, CoursePicture& picture)
{
    picture.hitPass = hitPass ? 1 : 0;
    const QRect* area = hitPass ? nullptr : g_drawArea;
    DrawItemsOfPicture(picture, area);
    DrawPathsOfPicture(picture, hitPass, area);
    DrawOpenSegment(picture);
}

void FollowAnchoredEnds(int index, CoursePicture& picture)
{
    CVelmoraApp& app = *theApp;
    SmoothSurface* course = app.m_pCourseSurface;
    if (!course || index < 0 || index >= app.m_nItems)
        return;
    // Drawing the element puts the ends back; it draws on the spare surface,
    // whose pixels outside a part being drawn are never used.
    app.m_pCourseSurface = PartSurface(course);
    const int32_t hitPass = picture.hitPass;
    picture.hitPass = 0;
    DrawItem(index, picture);
    picture.hitPass = hitPass;
    app.m_pCourseSurface = course;
}

void RedrawCourseArea(CoursePicture& picture, const QRect& area)
{
    CVelmoraApp& app = *theApp;
    SmoothSurface* course = app.m_pCourseSurface;
    const SmoothSurface* layer = picture.backgroundLayer;
    if (!course || !course->bits || !layer || !layer->bits || picture.backgroundStale ||
        layer->width != course->width || layer->height != course->height) {
        DrawCoursePicture(picture, true);
        return;
    }
    const QRect part = area.intersected(QRect(0, 0, course->width, course->height));
    if (part.isEmpty()) {
        UpdatePathLength(picture, app.m_nPathSlot);
        ShowPathLength();
        return;
    }
    const int F = app.m_layout.fieldWidth;
    SetPictureSizes(picture, course->width, F);
    SetColourScheme(picture, app.m_bGrassBackground == 1);

    // The part is drawn from the background up on the spare surface, with
    // everything that reaches into it, then copied into the picture.
    SmoothSurface* spare = PartSurface(course);
    if (!spare || !spare->bits) {
        DrawCoursePicture(picture, true);
        return;
    }
    CopyRegion(layer, spare, part.x(), part.y(), part.width(), part.height(), part.x(), part.y());
    app.m_pCourseSurface = spare;
    g_drawArea = &part;
    DrawAllItems(false, picture);
    g_drawArea = nullptr;
    app.m_pCourseSurface = course;
    CopyRegion(spare, course, part.x(), part.y(), part.width(), part.height(), part.x(), part.y());
    course->labelX = spare->labelX;
    course->labelY = spare->labelY;

    UpdatePathLength(picture, app.m_nPathSlot);
    ShowPathLength();

    const ViewLayout& l = app.m_layout;
    const QRect shown = part.intersected(QRect(0, 0, l.fieldWidth, l.fieldHeight));
    if (shown.isEmpty())
        return;
    CopyRegion(course, app.m_pWindowBuffer, l.fieldLeft + shown.x(), l.fieldTop + shown.y(), shown.width(),
               shown.height(), shown.x(), shown.y());
    CopyToScreen(l.fieldLeft + shown.x(), l.fieldTop + shown.y(), shown.width(), shown.height());
}
