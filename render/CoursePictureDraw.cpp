// The whole course picture: sizes and colours for the surface, the cached
// field background with its grid, and the fixed order of everything drawn
// (and hit-tested) on it.
#include "app/VelmoraApp.h"
#include "editor/Editor.h"
#include "render/CoursePicture.h"
#include "render/PictureUtil.h"
#include "render/Primitives.h"
#include "render/Surface.h"

#include <QPainter>
#include <QString>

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
    QPainter painter(&layer->image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(left, top, width, height),
                     QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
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
    for (int64_t t = 0; t < app.m_course.length; t += g) {
        const int x = static_cast<int>(t * app.m_fScale);
        if (x > W + 100)
            break;  // the rest lies beyond the picture
        if (t > 0) {
            const QString text = QString::number(t / 100);
            const int w = MeasureLabel(layer, text, false, picture.labelSize);
            DrawLabel(layer, x - w / 2, 0, text, figureColour, false, picture.labelSize);
        }
        FillGridLine(layer, lineColour, x - before, picture.headSize, thick, H - picture.headSize);
    }
    for (int64_t t = 0; t < app.m_course.width; t += g) {
        const int y = static_cast<int>(t * app.m_fScale);
        if (y > H + 100)
            break;
        int w = 0;
        if (t > 0) {
            const QString text = QString::number(t / 100);
            DrawLabel(layer, picture.lineWidth, y - picture.gridLabelLift, text, figureColour, false,
                      picture.labelSize);
            w = MeasureLabel(layer, text, false, picture.labelSize);
        }
        const int start = picture.labelPad + 2 * w;
        FillGridLine(layer, lineColour, start, y - before, W - start, thick);
    }
}

}  // namespace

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
    }
    if (picture.backgroundStale) {
        RebuildBackground(picture, layer);
        picture.backgroundStale = 0;
    }
    if (layer->bits && course->bits)
        CopySurface(course, layer);

    DrawAllItems(false, picture);
    UpdatePathLength(picture, app.m_nPathSlot);
    ShowPathLength();

    if (copyToScreen) {
        const ViewLayout& l = app.m_layout;
        CopyRegion(course, app.m_pWindowBuffer, l.fieldLeft, l.fieldTop, l.fieldWidth, l.fieldHeight, 0, 0);
        CopyToScreen(l.fieldLeft, l.fieldTop, l.fieldWidth, l.fieldHeight);
    }
}

void DrawAllItems(bool hitPass, CoursePicture& picture)
{
    CVelmoraApp& app = *theApp;
    picture.hitPass = hitPass ? 1 : 0;
    for (int i = 0; i < app.m_nItems && i < kMaxItems; ++i)
        if (app.m_items[i].kind == KindTunnel)
            DrawItem(i, picture);
    for (int i = 0; i < app.m_nItems && i < kMaxItems; ++i)
        if (app.m_items[i].kind != KindTunnel)
            DrawItem(i, picture);

    const bool pathDesign = app.m_nDesignLayer == PathDesign;
    for (int k = 0; k < kPathCount; ++k) {
        const bool current = k == app.m_nPathSlot && pathDesign;
        if (app.m_bHideNumbers == 0 || current)
            for (int j = 0; j < kMaxNumbers; ++j)
                if (app.m_numbers[k][j].placed == 1)
                    DrawNumberMarker(picture, j, k, hitPass);
        const CoursePath& path = app.m_paths[k];
        if ((app.m_bHidePaths == 0 || current) && path.segmentCount > 0)
            for (int s = 0; s < path.segmentCount && s < kMaxSegments; ++s)
                DrawSegment(k, picture, s);
    }
    if (picture.segInProgress) {
        const int slot = app.m_nPathSlot;
        if (slot >= 0 && slot < kPathCount && app.m_paths[slot].segmentCount < kMaxSegments)
            DrawSegment(slot, picture, app.m_paths[slot].segmentCount);
    }
}
