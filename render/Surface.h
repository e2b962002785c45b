// Offscreen raster surfaces, decoded bitmaps, the image bank and the raster
// operations that work on pixel bytes directly.
//
// Pixels: QImage Format_RGB32, four bytes per pixel in memory (blue, green,
// red, 0xFF), rows top-down, stride = width * 4. Colours passed as uint32_t
// are 0x00BBGGRR (red in the low byte) unless a name says ARGB.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <functional>
#include <unordered_map>

class ImageBank;
class SurfacePass;
struct ViewLayout;

struct DibSurface {
    QImage image;            // null image: no pixels, every operation does nothing
    int width = 0;
    int height = 0;
    int stride = 0;          // bytes per row
    uchar* bits = nullptr;   // image.bits(), or null
    SurfacePass* pass = nullptr;  // the drawing pass in progress on the surface, or null
    // The point of the picture that pixel (0, 0) shows. Every drawing and
    // pixel operation takes picture coordinates and subtracts it, so that a
    // surface the size of the window shows any part of a larger (zoomed)
    // picture. Surfaces that show a whole picture keep it at (0, 0).
    int originX = 0;
    int originY = 0;
};

// The anti-aliased course surface: the same pixel store plus the middle of
// the last polyline drawn by DrawPathPolyline (course units).
struct SmoothSurface : DibSurface {
    float labelX = 0;
    float labelY = 0;
};

// A bitmap resource decoded into memory (same pixel layout).
struct ImageBuffer {
    QImage image;
    int width = 0;
    int height = 0;
    int stride = 0;
    uchar* bits = nullptr;
};

// One painter kept open on a surface for a whole drawing pass, so that the
// many primitives drawn meanwhile need not each begin and end one of their
// own (beginning a painter costs more than drawing a short line). The
// primitives take it through SurfacePainter. While a pass lasts the
// surface's image must not be copied or given to another painter; reading
// and writing its pixel bytes is fine, as the painter draws straight into
// them. A pass on a surface that already has one does nothing.
class SurfacePass {
public:
    explicit SurfacePass(DibSurface* s);
    ~SurfacePass();
    SurfacePass(const SurfacePass&) = delete;
    SurfacePass& operator=(const SurfacePass&) = delete;

private:
    friend class SurfacePainter;
    DibSurface* m_surface = nullptr;  // null when the pass did nothing
    QPainter m_painter;
    QPainter::RenderHints m_freshHints;  // the render hints of the painter as begun
};

// The painter one primitive draws with on a surface that has pixels: the
// pass's painter when a pass is open, else a painter of its own that ends
// with it. Either way it starts in the state of a freshly begun painter,
// as far as the primitives ever change it (render hints, transform), with
// anti-aliasing and the half-pixel shift of the smooth primitives when
// `smooth` is set. Each primitive sets the pen, brush and font it uses.
class SurfacePainter {
public:
    SurfacePainter(DibSurface* s, bool smooth);
    ~SurfacePainter();
    SurfacePainter(const SurfacePainter&) = delete;
    SurfacePainter& operator=(const SurfacePainter&) = delete;
    QPainter& operator*() { return *m_painter; }
    QPainter* operator->() { return m_painter; }

private:
    QPainter m_own;
    QPainter* m_painter = &m_own;
};

// Sets the surface's origin (see DibSurface::originX); nothing without a surface.
void SetSurfaceOrigin(DibSurface* s, int x, int y);

// Surfaces. A width or height of 0 or less becomes 2.
DibSurface* CreateDibSurface(int width, int height);
void DestroyDibSurface(DibSurface* s);
SmoothSurface* CreateSmoothSurface(int width, int height);
void DestroySmoothSurface(SmoothSurface* s);

// Pixel coordinates below are the surface's picture coordinates: the
// origin is subtracted before the pixel bytes are addressed.
// Pixel (x, y) of a surface; false outside or without pixels.
bool GetPixelRgb(const DibSurface* s, int x, int y, int& red, int& green, int& blue);
// Sets pixel (x, y); nothing outside or without pixels.
void SetPixelRgb(DibSurface* s, int x, int y, int red, int green, int blue);

// Writes `colour` (0x00BBGGRR) to the pixels x0 <= x < x1, y0 <= y < y1 that
// lie inside the surface.
void FillPixels(DibSurface* s, uint32_t colour, int x0, int y0, int x1, int y1);
// Fills left <= x < left + width - 1, top <= y < top + height - 1.
void FillRectNoOutline(DibSurface* s, uint32_t colour, int left, int top, int width, int height);

// Label text in the "Ariel" face, top left at (x, y), lines at line breaks.
// Texts keep CR LF line breaks; Qt breaks lines at "\n" only.
QString TextWithQtLineBreaks(const QString& text);
void DrawSurfaceText(DibSurface* s, int size, bool bold, uint32_t colour, int x, int y, const QString& text);
int MeasureSurfaceText(const DibSurface* s, int size, bool bold, const QString& text);
// Draws `text` with the painter's font and pen exactly as
// painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text)
// does, from a layout of the text kept for the run: shaping a text costs
// more than drawing its glyphs, and every paint draws the same texts.
void DrawTextTopLeft(QPainter& painter, const QRect& box, const QString& text);
// QFontMetrics(font, device).boundingRect(start, flags, text) (no device when
// `device` is null), remembered for the run: laying a text out costs far
// more than looking the box up, and every paint measures the same texts.
QRect TextBoundingRect(const QPaintDevice* device, const QFont& font, const QRect& start, int flags,
                       const QString& text);

// The whole pixel store, top-aligned, whatever the origins.
void CopySurface(DibSurface* dst, const DibSurface* src);
void CopySmoothToDib(DibSurface* dst, const SmoothSurface* src);
void CopyRegion(const DibSurface* src, DibSurface* dst, int dx, int dy, int width, int height, int sx, int sy);

// Keyed blit of an icon: pure red is transparent, other key pixels (green and
// blue 0, red below 255) are edges averaged from the background.
void BlitKeyed(DibSurface* s, const ImageBuffer* image, int x, int y, bool highlight, bool opaque);
// The icon of a resource, decoded once and kept in the bank.
void BlitKeyedResource(ImageBank& bank, int resourceId, DibSurface* s, int x, int y, bool highlight, bool opaque);

void DrawGradientFrame(DibSurface* s, uint32_t outerColour, uint32_t innerColour, int left, int top, int right,
                       int bottom);
// Builds the window background buffer for the layout: black around the
// gradient frame that runs from the window edge colour to the field edge
// colour, and the field backdrop.
void PaintWindowBackground(DibSurface* background, const ViewLayout& layout, uint32_t windowEdge, uint32_t fieldEdge);

void ShadePixel(DibSurface* s, int x, int y, int factor);
void ShadeRow(DibSurface* s, int x0, int x1, int y, int factor);
void ShadeColumn(DibSurface* s, int x, int y0, int y1, int factor);
void LightenRect(DibSurface* s, int left, int top, int columns, int rows);
void StampShadeMask(DibSurface* s, const ImageBuffer* mask, int x, int y);
void DrawBevelBox(const ImageBank& bank, DibSurface* s, int left, int top, int width, int height);
void DrawButtonBar(const ImageBank& bank, DibSurface* s, int x, int y, int width, int rows, bool pressed, bool hot);
// Tiles the picture from (0, 0) up to (columns, rows), the image's corner at
// the picture's (0, 0).
void TileImage(DibSurface* s, const ImageBuffer* image, int columns, int rows);

// Loads ":/bitmaps/<id>.png" into `out`; sizes outside 1..10000 give no pixels.
void LoadImageBuffer(ImageBank& bank, int resourceId, ImageBuffer& out);
// The same for a picture file, and for a picture already in memory. The
// pixels are allocated through the bank (AllocPixels) and freed with `out`.
void LoadImageBufferFromFile(ImageBank& bank, const QString& path, ImageBuffer& out);
void ImageBufferFromImage(ImageBank& bank, const QImage& source, ImageBuffer& out);

// Bitmaps the drawing code needs all the time, the custom colours of the
// colour pickers, and the remembered state of the file dialogs and printer.
class ImageBank {
public:
    ImageBank();
    ~ImageBank();
    ImageBank(const ImageBank&) = delete;
    ImageBank& operator=(const ImageBank&) = delete;

    void LoadBitmaps();
    void FreeBitmaps();

    // Heap allocation that reports "Out of memory" once per run on failure.
    void* AllocPixels(size_t bytes);
    // The once-per-run report, for callers whose own allocation failed.
    void ReportOutOfMemory();

    int32_t m_bOutOfMemoryShown = 0;
    ImageBuffer* m_pCornerTopLeft = nullptr;      // 156
    ImageBuffer* m_pCornerTopRight = nullptr;     // 202
    ImageBuffer* m_pCornerBottomLeft = nullptr;   // 203
    ImageBuffer* m_pCornerBottomRight = nullptr;  // 201
    ImageBuffer* m_pButtonStrip = nullptr;        // 422
    ImageBuffer* m_pGrass = nullptr;              // 400
    uint32_t m_customColors[16];
    // Icons decoded for BlitKeyedResource, by resource number.
    std::unordered_map<int, ImageBuffer> m_icons;

    // File dialogs and export choice.
    QString m_szOpenPath;
    QString m_szOutputPath;
    int32_t m_nLastSaveFilterIndex = 0;
    int32_t m_bExportPdf = 0;

    // Printer set-up of one print command.
    int32_t m_nPageWidth = 0;
    int32_t m_nPageHeight = 0;
};

// Test hook: when set, AllocPixels asks it before allocating and fails the
// allocation when it returns true.
extern std::function<bool(size_t)> g_failAllocation;
