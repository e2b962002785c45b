// Surfaces and the raster operations that read and write their pixel bytes.
// A pixel is four bytes: blue, green, red, 0xFF. Raster code only ever writes
// bytes 0 to 2. Operations over runs of pixels handle a pixel as one 32-bit
// word (blue in its low byte, as Format_RGB32 defines it) and keep its top
// byte as it is.
#include "render/Surface.h"

#include "render/PixelAccess.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// The pixel memory of surfaces. Resizing the window destroys the window's
// and the field's surfaces and makes them anew at every step, and memory
// fresh from the system costs a page fault per page at its first use
// (measured: about 14 ms for the surfaces of a 1920 x 1080 window, more than
// all the drawing in them). So the memory of the last two surfaces destroyed
// is kept for the next ones (the window's two buffers are destroyed before
// they are made again), and a surface's memory is an eighth larger than it
// needs, so that a window growing a few pixels at a time still fits in it.
class PixelStores {
public:
    struct Store {
        uchar* bytes;
        size_t capacity;
    };

    // Memory for at least `bytes`, or null when there is none.
    Store* Take(size_t bytes)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            auto best = m_kept.end();
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
                if ((*it)->capacity >= bytes && (best == m_kept.end() || (*it)->capacity < (*best)->capacity))
                    best = it;
            if (best != m_kept.end()) {
                Store* store = *best;
                m_kept.erase(best);
                return store;
            }
        }
        const size_t capacity = bytes + bytes / 8;
        auto* memory = static_cast<uchar*>(std::malloc(capacity));
        return memory ? new Store{memory, capacity} : nullptr;
    }

    void Give(Store* store)
    {
        Store* dropped = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_kept.push_back(store);
            if (m_kept.size() > 2) {
                dropped = m_kept.front();
                m_kept.erase(m_kept.begin());
            }
        }
        if (dropped) {
            std::free(dropped->bytes);
            delete dropped;
        }
    }

private:
    std::mutex m_lock;
    std::vector<Store*> m_kept;  // oldest first
};

PixelStores& Stores()
{
    static auto& stores = *new PixelStores;  // images may outlive every static object: never destroyed
    return stores;
}

void ReturnStore(void* store)
{
    Stores().Give(static_cast<PixelStores::Store*>(store));
}

template <typename SurfaceType>
SurfaceType* CreateSurface(int width, int height)
{
    auto* s = new SurfaceType;
    if (width <= 0)
        width = 2;
    if (height <= 0)
        height = 2;
    s->width = width;
    s->height = height;
    s->stride = width * 4;
    QImage image;
    if (PixelStores::Store* store = Stores().Take(size_t(width) * 4 * size_t(height))) {
        image = QImage(store->bytes, width, height, qsizetype(width) * 4, QImage::Format_RGB32, ReturnStore, store);
        if (image.isNull())
            Stores().Give(store);  // an image refused takes no memory
    }
    if (!image.isNull()) {
        s->image = std::move(image);  // no second reference: bits() must not copy the pixels
        s->bits = s->image.bits();
        s->stride = int(s->image.bytesPerLine());
        // A fresh surface is black, with the fourth bytes at 0xFF.
        ClearUpperVectorHalves();
        for (int y = 0; y < height; ++y) {
            uint32_t* row = RowWords(s->bits, size_t(s->stride), y);
            for (int x = 0; x < width; ++x)
                row[x] = 0xFF000000u;
        }
    }
    return s;
}

}  // namespace

void SetSurfaceOrigin(DibSurface* s, int x, int y)
{
    if (!s)
        return;
    s->originX = x;
    s->originY = y;
}

SurfacePass::SurfacePass(DibSurface* s)
{
    if (!s || s->image.isNull() || s->pass || !m_painter.begin(&s->image))
        return;
    m_surface = s;
    m_freshHints = m_painter.renderHints();
    s->pass = this;
    s->bits = s->image.bits();
}

SurfacePass::~SurfacePass()
{
    if (!m_surface)
        return;
    m_surface->pass = nullptr;
    m_painter.end();
}

SurfacePainter::SurfacePainter(DibSurface* s, bool smooth)
{
    if (!s->pass) {
        m_own.begin(&s->image);
        s->bits = s->image.bits();
        if (smooth) {
            m_own.setRenderHint(QPainter::Antialiasing, true);
            m_own.translate(0.5 - s->originX, 0.5 - s->originY);
        } else if (s->originX != 0 || s->originY != 0) {
            m_own.translate(-s->originX, -s->originY);
        }
        return;
    }
    // The pass's painter, brought back to what a fresh one would be. Only
    // what differs is set: every change costs the paint engine an update.
    SurfacePass& pass = *s->pass;
    m_painter = &pass.m_painter;
    QPainter& p = *m_painter;
    const QPainter::RenderHints wanted = smooth ? pass.m_freshHints | QPainter::Antialiasing : pass.m_freshHints;
    const QPainter::RenderHints extra = p.renderHints() & ~wanted;
    if (extra)
        p.setRenderHints(extra, false);
    const QPainter::RenderHints missing = wanted & ~p.renderHints();
    if (missing)
        p.setRenderHints(missing, true);
    // The only transform a primitive sets is the half-pixel shift, always
    // onto a fresh (identity) transform; the surface's origin shifts both.
    const QTransform& t = p.transform();
    const double dx = (smooth ? 0.5 : 0.0) - s->originX;
    const double dy = (smooth ? 0.5 : 0.0) - s->originY;
    const bool placed = dx == 0 && dy == 0 ? t.isIdentity()
                                           : t.type() == QTransform::TxTranslate && t.dx() == dx && t.dy() == dy;
    if (!placed) {
        p.resetTransform();
        if (dx != 0 || dy != 0)
            p.translate(dx, dy);
    }
}

SurfacePainter::~SurfacePainter()
{
    if (m_painter == &m_own)
        m_own.end();
}

DibSurface* CreateDibSurface(int width, int height)
{
    return CreateSurface<DibSurface>(width, height);
}

void DestroyDibSurface(DibSurface* s)
{
    delete s;
}

SmoothSurface* CreateSmoothSurface(int width, int height)
{
    return CreateSurface<SmoothSurface>(width, height);
}

void DestroySmoothSurface(SmoothSurface* s)
{
    delete s;
}

bool GetPixelRgb(const DibSurface* s, int x, int y, int& red, int& green, int& blue)
{
    const uchar* bits = ReadableBits(s);
    if (bits) {
        x -= s->originX;
        y -= s->originY;
    }
    if (!bits || x < 0 || y < 0 || x >= s->image.width() || y >= s->image.height())
        return false;
    const uchar* p = bits + size_t(y) * size_t(s->image.bytesPerLine()) + 4 * size_t(x);
    blue = p[0];
    green = p[1];
    red = p[2];
    return true;
}

void SetPixelRgb(DibSurface* s, int x, int y, int red, int green, int blue)
{
    if (!s)
        return;
    x -= s->originX;
    y -= s->originY;
    if (x < 0 || y < 0 || x >= s->image.width() || y >= s->image.height())
        return;
    uchar* bits = WritableBits(s);
    if (!bits)
        return;
    uchar* p = bits + size_t(y) * size_t(s->stride) + 4 * size_t(x);
    p[0] = uchar(blue);
    p[1] = uchar(green);
    p[2] = uchar(red);
}

void FillPixels(DibSurface* s, uint32_t colour, int x0, int y0, int x1, int y1)
{
    if (!s || s->image.isNull())
        return;
    s->bits = s->image.bits();
    const size_t stride = size_t(s->image.bytesPerLine());
    x0 -= s->originX;
    x1 -= s->originX;
    y0 -= s->originY;
    y1 -= s->originY;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, s->image.width());
    y1 = std::min(y1, s->image.height());
    if (x1 <= x0)
        return;
    ClearUpperVectorHalves();
    const uint32_t word = PixelWord(colour);
    for (int y = y0; y < y1; ++y)
        FillWords(RowWords(s->bits, stride, y) + x0, x1 - x0, word);
}

void FillRectNoOutline(DibSurface* s, uint32_t colour, int left, int top, int width, int height)
{
    if (!WritableBits(s))
        return;
    FillPixels(s, colour, left, top, left + width - 1, top + height - 1);
}

void CopySurface(DibSurface* dst, const DibSurface* src)
{
    const uchar* from = ReadableBits(src);
    if (!from || !WritableBits(dst))
        return;
    // Top-aligned; a smaller destination only takes what fits.
    const int rows = std::min(src->image.height(), dst->height);
    const size_t srcStride = size_t(src->image.bytesPerLine());
    const size_t bytes = std::min(srcStride, size_t(dst->stride));
    for (int y = 0; y < rows; ++y)
        std::memcpy(dst->bits + size_t(y) * size_t(dst->stride), from + size_t(y) * srcStride, bytes);
}

void CopySmoothToDib(DibSurface* dst, const SmoothSurface* src)
{
    CopySurface(dst, src);
}

void CopyRegion(const DibSurface* src, DibSurface* dst, int dx, int dy, int width, int height, int sx, int sy)
{
    const uchar* from = ReadableBits(src);
    if (!from || !WritableBits(dst))
        return;
    const int srcWidth = src->image.width();
    const int srcHeight = src->image.height();
    const size_t srcStride = size_t(src->image.bytesPerLine());
    dx -= dst->originX;
    dy -= dst->originY;
    sx -= src->originX;
    sy -= src->originY;
    // The destination is clipped as usual; source pixels outside the source
    // are skipped as well rather than read from beyond its buffer.
    int j0 = std::max({0, -dx, -sx});
    int j1 = std::min({width, dst->width - dx, srcWidth - sx});
    if (j1 <= j0)
        return;
    for (int i = 0; i < height; ++i) {
        const int ty = dy + i;
        const int fy = sy + i;
        if (ty < 0 || ty >= dst->height || fy < 0 || fy >= srcHeight)
            continue;
        std::memcpy(PixelAt(dst, dx + j0, ty), from + size_t(fy) * srcStride + 4 * size_t(sx + j0),
                    4 * size_t(j1 - j0));
    }
}

void TileImage(DibSurface* s, const ImageBuffer* image, int columns, int rows)
{
    const uchar* src = ImageBits(image);
    if (!src || !WritableBits(s) || rows <= 0 || image->width <= 0 || image->height <= 0)
        return;
    // Surface pixels from (x0, y0) up to (x1, y1); the image's phase there
    // follows the origin.
    const int x0 = std::max(0, -s->originX);
    const int y0 = std::max(0, -s->originY);
    const int x1 = std::min(columns - s->originX, s->width);
    const int y1 = std::min(rows - s->originY, s->height);
    for (int i = y0; i < y1; ++i) {
        const uchar* srcRow = src + size_t((i + s->originY) % image->height) * size_t(image->stride);
        uchar* dst = PixelAt(s, 0, i);
        // Whole runs of the image row at a time.
        int k = x0;
        int phase = (k + s->originX) % image->width;
        while (k < x1) {
            const int run = std::min(image->width - phase, x1 - k);
            std::memcpy(dst + 4 * size_t(k), srcRow + 4 * size_t(phase), 4 * size_t(run));
            k += run;
            phase = 0;
        }
    }
}
