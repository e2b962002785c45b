// Keyed blits of icons: pure red is transparent, the dark red edge pixels
// are averaged from the background.
#include "render/Surface.h"

#include "render/PixelAccess.h"

#include <unordered_map>

void BlitKeyed(DibSurface* s, const ImageBuffer* image, int x, int y, bool highlight, bool opaque)
{
    const uchar* src = ImageBits(image);
    if (!src || !WritableBits(s))
        return;
    x -= s->originX;
    y -= s->originY;
    // The last column and row of the surface are never written.
    const int limitX = s->width - 1;
    const int limitY = s->height - 1;
    const int c0 = std::max(0, -x);
    const int c1 = std::min(image->width, limitX - x);
    const int r0 = std::max(0, -y);
    const int r1 = std::min(image->height, limitY - y);
    if (c1 <= c0 || r1 <= r0)
        return;

    // Colour pass.
    for (int row = r0; row < r1; ++row) {
        const uchar* ip = src + size_t(row) * size_t(image->stride) + 4 * size_t(c0);
        uchar* tp = PixelAt(s, x + c0, y + row);
        for (int col = c0; col < c1; ++col, ip += 4, tp += 4) {
            const int b = ip[0], g = ip[1], r = ip[2];
            if (g == 0 && b == 0)
                continue;  // key pixel
            int nb = b, ng = g, nr = r;
            if (!opaque) {
                int v = (59 * g + 30 * r + 11 * b) / 100;
                if (v < 150)
                    v += 100;
                nb = (v + tp[0]) / 2;
                ng = (v + tp[1]) / 2;
                nr = (v + tp[2]) / 2;
            }
            if (highlight) {
                nb = std::min(nb + 50, 255);
                ng = std::min(ng + 50, 255);
                nr = std::min(nr + 50, 255);
            }
            SetPixel(tp, nr, ng, nb);
        }
    }

    // Edge pass: dark key pixels take the average of their neighbours as the
    // surface is at that moment.
    for (int row = r0; row < r1; ++row) {
        const uchar* ip = src + size_t(row) * size_t(image->stride) + 4 * size_t(c0);
        for (int col = c0; col < c1; ++col, ip += 4) {
            if (ip[0] != 0 || ip[1] != 0 || ip[2] == 255)
                continue;
            const int tx = x + col, ty = y + row;
            static const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            int sumB = 0, sumG = 0, sumR = 0, found = 0;
            for (const auto& step : kSteps) {
                const int nx = tx + step[0], ny = ty + step[1];
                if (!Inside(s, nx, ny))
                    continue;
                const uchar* np = PixelAt(s, nx, ny);
                sumB += np[0];
                sumG += np[1];
                sumR += np[2];
                ++found;
            }
            if (found)
                SetPixel(PixelAt(s, tx, ty), sumR / found, sumG / found, sumB / found);
        }
    }
}

void BlitKeyedResource(ImageBank& bank, int resourceId, DibSurface* s, int x, int y, bool highlight, bool opaque)
{
    if (resourceId == 0 || !WritableBits(s))
        return;
    // The panel draws its icons at every paint: each is decoded once.
    std::unordered_map<int, ImageBuffer>& decoded = bank.m_icons;
    auto found = decoded.find(resourceId);
    if (found == decoded.end()) {
        ImageBuffer image;
        LoadImageBuffer(bank, resourceId, image);
        if (!image.bits) {
            BlitKeyed(s, &image, x, y, highlight, opaque);
            return;
        }
        found = decoded.emplace(resourceId, image).first;
    }
    BlitKeyed(s, &found->second, x, y, highlight, opaque);
}
