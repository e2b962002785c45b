// Drawing primitives: anti-aliased vectors in course units, pixel-exact
// rectangles, text, and the geometry helpers of the editor.
#include "render/Primitives.h"

#include "model/TextField.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;

bool HasPixels(const DibSurface* s)
{
    return s && !s->image.isNull();
}

// The anti-aliased primitives draw through a SurfacePainter made with
// smooth = true: pixel centres lie on whole coordinates, so a 1-pixel line
// at a whole position covers one row.

QColor FromArgb(uint32_t argb)
{
    return QColor::fromRgba(argb);
}

QColor FromBgr(uint32_t colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

QPen CoursePen(uint32_t argb, double width, bool dotted)
{
    QPen pen(FromArgb(argb), std::max(width, 0.0), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (dotted) {
        pen.setStyle(Qt::CustomDashLine);
        pen.setDashPattern({1.0, 1.0});
    }
    return pen;
}

void StrokeCourseLine(const CourseCanvas& c, uint32_t argb, int widthPx, bool dotted, float x1, float y1, float x2,
                      float y2)
{
    SmoothSurface* s = c.surface;
    if (!HasPixels(s))
        return;
    const float k = c.scale;
    SurfacePainter painter(s, true);
    painter->setPen(CoursePen(argb, widthPx, dotted));
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
}

void SetFontRendering(QFont& font)
{
    // The same glyphs on screen, in pictures and in tests: grey-scale
    // anti-aliasing and full hinting whatever the desktop prefers.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
}

int BigEndianU16(const QByteArray& bytes, int offset)
{
    return (static_cast<uchar>(bytes.at(offset)) << 8) | static_cast<uchar>(bytes.at(offset + 1));
}

}  // namespace

void InstallFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("Ariel"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

// ---------------------------------------------------------------------------
// Course primitives.

void DrawCourseLine(const CourseCanvas& c, uint32_t argb, int widthPx, float x1, float y1, float x2, float y2)
{
    StrokeCourseLine(c, argb, widthPx, false, x1, y1, x2, y2);
}

void DrawCourseDottedLine(const CourseCanvas& c, uint32_t argb, int widthPx, float x1, float y1, float x2, float y2)
{
    StrokeCourseLine(c, argb, widthPx, true, x1, y1, x2, y2);
}

void DrawQuadOutline(const CourseCanvas& c, const float points[8], uint32_t argb, int widthPx)
{
    SmoothSurface* s = c.surface;
    if (!HasPixels(s) || !points)
        return;
    const float k = c.scale;
    QPolygonF quad;
    for (int i = 0; i < 4; ++i)
        quad << QPointF(points[2 * i] * k, points[2 * i + 1] * k);
    SurfacePainter painter(s, true);
    painter->setPen(CoursePen(argb, widthPx, false));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(quad);
}

void FillCoursePolygon(const float* points, const CourseCanvas& c, uint32_t argb, int count)
{
    SmoothSurface* s = c.surface;
    if (!HasPixels(s) || !points || count < 3)
        return;
    count = std::min(count, 400);
    const float k = c.scale;
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points[2 * i] * k, points[2 * i + 1] * k);
    SurfacePainter painter(s, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(FromArgb(argb));
    painter->drawPolygon(polygon, Qt::OddEvenFill);
}

void DrawCourseArrow(const CourseCanvas& canvas, uint32_t argb, int widthPx, bool dotted, int headSize, float x1, float y1,
                     float x2, float y2)
{
    SmoothSurface* s = canvas.surface;
    if (!HasPixels(s))
        return;
    if (canvas.printing)
        headSize = 15;
    const float length = 2.0f * float(headSize);
    const float theta = std::atan2(y1 - y2, x1 - x2);
    const float c = std::cos(theta), sn = std::sin(theta);
    const float head[6] = {x2,
                           y2,
                           x2 + length * c - (length / 2) * sn,
                           y2 + length * sn + (length / 2) * c,
                           x2 + length * c + (length / 2) * sn,
                           y2 + length * sn - (length / 2) * c};
    FillCoursePolygon(head, canvas, argb, 3);
    StrokeCourseLine(canvas, argb, widthPx, dotted, x1, y1, x2, y2);
}

void DrawPathPolyline(const CourseCanvas& c, bool dotted, uint32_t argb, int widthPx, int headSize, const PolyPoint* points,
                      int count)
{
    SmoothSurface* s = c.surface;
    if (!s || !points || count < 1)
        return;
    const int m = count / 2;
    if (count % 2 == 0) {
        s->labelX = (points[m - 1].x + points[m].x) * 0.5f;
        s->labelY = (points[m - 1].y + points[m].y) * 0.5f;
    } else {
        s->labelX = points[m].x;
        s->labelY = points[m].y;
    }
    if (count < 2)
        return;  // a single point has no piece to draw
    if (count > 2 && HasPixels(s)) {
        // All pieces but the last in one call: the raster engine draws each
        // line of it by itself, as it draws a line of a call of its own
        // (dashes start anew at each), and the painter's set-up is paid once.
        // While part of the picture is drawn again, a piece that stays
        // outside it (with its width and the anti-aliased edge) is left out.
        const float k = c.scale;
        const int reach = std::max(widthPx, 1) + 2;
        QVarLengthArray<QLineF, 256> pieces;
        pieces.reserve(count - 2);
        for (int i = 1; i <= count - 2; ++i) {
            const QLineF piece(QPointF(points[i - 1].x * k, points[i - 1].y * k),
                               QPointF(points[i].x * k, points[i].y * k));
            const int left = static_cast<int>(std::floor(std::min(piece.x1(), piece.x2()))) - reach;
            const int top = static_cast<int>(std::floor(std::min(piece.y1(), piece.y2()))) - reach;
            const int right = static_cast<int>(std::ceil(std::max(piece.x1(), piece.x2()))) + reach;
            const int bottom = static_cast<int>(std::ceil(std::max(piece.y1(), piece.y2()))) + reach;
            if (Reaches(c, QRect(QPoint(left, top), QPoint(right, bottom))))
                pieces.append(piece);
        }
        if (!pieces.isEmpty()) {
            SurfacePainter painter(s, true);
            painter->setPen(CoursePen(argb, widthPx, dotted));
            painter->setBrush(Qt::NoBrush);
            painter->drawLines(pieces.constData(), int(pieces.size()));
        }
    }
    const int e = count - 1;
    DrawCourseArrow(c, argb, widthPx, dotted, headSize, points[e - 1].x, points[e - 1].y, points[e].x, points[e].y);
}

void DrawTube(const CourseCanvas& c, int widthPx, const float points[10], uint32_t fillArgb, uint32_t outlineArgb)
{
    SmoothSurface* s = c.surface;
    if (!HasPixels(s) || !points)
        return;
    const float k = c.scale;
    QPointF p[5];
    for (int i = 0; i < 5; ++i)
        p[i] = QPointF(points[2 * i] * k, points[2 * i + 1] * k);
    // Cardinal spline of tension 0.5 as cubic Bezier pieces, the end points
    // repeated beyond both ends.
    const double t = 0.5 / 3.0;
    QPainterPath path(p[0]);
    for (int i = 0; i < 4; ++i) {
        const QPointF& before = p[std::max(i - 1, 0)];
        const QPointF& after = p[std::min(i + 2, 4)];
        path.cubicTo(p[i] + t * (p[i + 1] - before), p[i + 1] - t * (after - p[i]), p[i + 1]);
    }
    SurfacePainter painter(s, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(CoursePen(outlineArgb, widthPx, false));
    painter->drawPath(path);
    painter->setPen(CoursePen(fillArgb, widthPx - 2, false));
    painter->drawPath(path);
}

void DrawCourseEllipse(const CourseCanvas& c, uint32_t argb, int penWidthPx, float left, float top, float width,
                       float height)
{
    SmoothSurface* s = c.surface;
    if (!HasPixels(s))
        return;
    const float k = c.scale;
    SurfacePainter painter(s, true);
    painter->setPen(CoursePen(argb, penWidthPx, false));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRectF(left * k, top * k, width * k, height * k));
}

void FillCourseEllipse(const CourseCanvas& c, uint32_t argb, float left, float top, float width, float height)
{
    SmoothSurface* s = c.surface;
    if (!HasPixels(s))
        return;
    const float k = c.scale;
    SurfacePainter painter(s, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(FromArgb(argb));
    painter->drawEllipse(QRectF(left * k, top * k, width * k, height * k));
}

void DrawHandleMarker(const CourseCanvas& c, uint32_t argb, float x, float y, bool withBar)
{
    SmoothSurface* s = c.surface;
    if (!HasPixels(s))
        return;
    const float k = c.scale;
    const float X = x * k - 4;
    const float Y = y * k - 4;
    SurfacePainter painter(s, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(FromArgb(argb));
    painter->drawEllipse(QRectF(X, Y, 9, 9));
    if (withBar) {
        painter->setPen(CoursePen(argb, 1, false));
        painter->drawLine(QPointF(X - 4, Y + 4), QPointF(X + 12, Y + 4));
    }
}

// ---------------------------------------------------------------------------
// Pixel primitives.

void DrawPixelEllipse(SmoothSurface* s, uint32_t argb, int left, int top, int width, int height)
{
    if (!HasPixels(s))
        return;
    SurfacePainter painter(s, true);
    painter->setPen(CoursePen(argb, 1, false));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRectF(left, top, width, height));
}

void FillPixelEllipse(SmoothSurface* s, uint32_t argb, int left, int top, int width, int height)
{
    if (!HasPixels(s))
        return;
    SurfacePainter painter(s, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(FromArgb(argb));
    painter->drawEllipse(QRectF(left, top, width, height));
}

QFont LabelFont(int size, bool bold)
{
    QFont font(QStringLiteral("Ariel"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(size, 1));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    SetFontRendering(font);
    return font;
}

int MeasureLabel(const DibSurface* s, const QString& text, bool bold, int size)
{
    return MeasureSurfaceText(s, size, bold, text);
}

void DrawLabel(DibSurface* s, int x, int y, const QString& text, uint32_t colour, bool bold, int size)
{
    DrawSurfaceText(s, size, bold, colour, x, y, text);
}

void OutlineRect(DibSurface* s, uint32_t colour, int left, int top, int width, int height)
{
    OutlineRectOnDc(s, colour, 1, left, top, width, height);
}

void FillRect(DibSurface* s, uint32_t colour, int left, int top, int width, int height)
{
    FillPixels(s, colour, left, top, left + width, top + height);
}

void ClearToWhite(DibSurface* s, int right, int bottom)
{
    FillRectNoOutline(s, 0xFFFFFF, 0, 0, right, bottom);
}

void OutlineRectOnDc(DibSurface* s, uint32_t colour, int penWidth, int left, int top, int width, int height)
{
    if (!HasPixels(s) || width <= 0 || height <= 0)
        return;
    // The 1-pixel border runs over left..left+width-1 and top..top+height-1;
    // a wider pen adds penWidth/2 pixels outwards and the rest inwards.
    const int pen = std::max(penWidth, 1);
    const int out = pen / 2;
    const int in = pen - 1 - out;
    const int ox0 = left - out, oy0 = top - out;
    const int ox1 = left + width + out, oy1 = top + height + out;  // exclusive
    const int ix0 = left + in + 1, iy0 = top + in + 1;
    const int ix1 = left + width - 1 - in, iy1 = top + height - 1 - in;  // exclusive
    if (ix1 <= ix0 || iy1 <= iy0) {
        FillPixels(s, colour, ox0, oy0, ox1, oy1);
        return;
    }
    FillPixels(s, colour, ox0, oy0, ox1, iy0);  // top band
    FillPixels(s, colour, ox0, iy1, ox1, oy1);  // bottom band
    FillPixels(s, colour, ox0, iy0, ix0, iy1);  // left band
    FillPixels(s, colour, ix1, iy0, ox1, iy1);  // right band
}

void FillRectOnDc(DibSurface* s, uint32_t colour, int left, int top, int width, int height)
{
    FillRect(s, colour, left, top, width, height);
}

void DrawEmptyTextIcon(ImageBank& bank, DibSurface* s, int x, int y)
{
    if (!HasPixels(s))
        return;
    ImageBuffer icon;
    LoadImageBuffer(bank, 447, icon);
    if (icon.image.isNull())
        return;
    DibSurface source;
    source.image = icon.image;
    source.width = icon.width;
    source.height = icon.height;
    source.stride = icon.stride;
    CopyRegion(&source, s, x, y, icon.width, icon.height, 0, 0);
}

QRect DrawFontText(uint32_t colour, DibSurface* s, bool draw, int x, int y, const char* utf8Text,
                   const LOGFONT& font)
{
    const QString text = utf8Text ? TextWithQtLineBreaks(QString::fromUtf8(utf8Text)) : QString();
    const QFont qfont = FontFromLogFont(font);
    const QRect start(x, y, 100, 100);
    const QRect measured = TextBoundingRect(HasPixels(s) ? &s->image : nullptr, qfont, start, kTextFlags, text);
    // Room for slanted or overhanging glyphs at the right, from the
    // character height.
    const int height = font.lfHeight > 0 ? qfont.pixelSize() : std::abs(font.lfHeight);
    const int extra = font.lfItalic ? height / 2 : height / 10;
    const QRect box(x, y, std::max(measured.right() + 1 - x, 0) + extra, std::max(measured.bottom() + 1 - y, 0));
    if (draw && HasPixels(s)) {
        SurfacePainter painter(s, false);
        painter->setFont(qfont);
        painter->setPen(FromBgr(colour));
        painter->setBrush(Qt::NoBrush);
        DrawTextTopLeft(*painter, box, text);
    }
    return box;
}

int EmPixelsForCellHeight(const QFont& font, int cellHeight)
{
    // The cell is the font's Windows ascent plus descent (OS/2 table); a font
    // without them falls back to the horizontal header's ascender and
    // descender, then to the metrics Qt gives.
    QFont probe = font;
    probe.setPixelSize(100);
    const QRawFont raw = QRawFont::fromFont(probe);
    const double unitsPerEm = raw.isValid() ? raw.unitsPerEm() : 0;
    double cell = 0;
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    if (os2.size() >= 78)
        cell = BigEndianU16(os2, 74) + BigEndianU16(os2, 76);
    if (cell <= 0) {
        const QByteArray hhea = raw.isValid() ? raw.fontTable("hhea") : QByteArray();
        if (hhea.size() >= 8)
            cell = static_cast<int16_t>(BigEndianU16(hhea, 4)) - static_cast<int16_t>(BigEndianU16(hhea, 6));
    }
    double em = 0;
    if (cell > 0 && unitsPerEm > 0) {
        em = cellHeight * unitsPerEm / cell;
    } else {
        const QFontMetricsF metrics(probe);
        const double probeCell = metrics.ascent() + metrics.descent();
        em = probeCell > 0 ? cellHeight * 100.0 / probeCell : cellHeight;
    }
    return static_cast<int>(std::clamp(std::round(em), 1.0, 1.0e6));
}

QFont FontFromLogFont(const LOGFONT& lf)
{
    QFont font;
    const std::string_view face = HeldText(lf.lfFaceName, sizeof lf.lfFaceName);
    const QString family = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    if (!family.isEmpty())
        font.setFamily(family);
    // A negative height is the character (em) height; 0 asks for the usual
    // size.
    const int height = lf.lfHeight == 0 ? 16 : std::abs(lf.lfHeight);
    font.setPixelSize(height);
    const int weight = lf.lfWeight <= 0 ? 400 : std::min(lf.lfWeight, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // A positive height is the cell height: the em size follows from it.
    if (lf.lfHeight > 0)
        font.setPixelSize(EmPixelsForCellHeight(font, lf.lfHeight));
    SetFontRendering(font);
    return font;
}

LOGFONT LogFontFromFont(const QFont& font, const LOGFONT& base)
{
    LOGFONT lf = base;
    int pixels = font.pixelSize();
    if (pixels <= 0)
        pixels = int(std::lround(font.pointSizeF() * 96.0 / 72.0));
    lf.lfHeight = -std::max(pixels, 1);
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    SetHeldText(font.family().toStdString(), lf.lfFaceName, sizeof lf.lfFaceName);
    return lf;
}

// ---------------------------------------------------------------------------
// Geometry and text helpers.

bool PointInQuad(const float corners[8], float x, float y)
{
    bool inside = false;
    for (int i = 0; i < 4; ++i) {
        const int earlier = (i + 3) % 4;  // edges (3,0), (0,1), (1,2), (2,3)
        const float ax = corners[2 * i], ay = corners[2 * i + 1];
        const float bx = corners[2 * earlier], by = corners[2 * earlier + 1];
        if (ay <= y && y < by && (y - ay) * (bx - ax) > (by - ay) * (x - ax))
            inside = !inside;
        else if (by <= y && y < ay && (y - ay) * (bx - ax) < (by - ay) * (x - ax))
            inside = !inside;
    }
    return inside;
}

void RotateAbout(float& x, float& y, int degrees, float cx, float cy)
{
    const double r = degrees * kPi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    const double dx = x - cx, dy = y - cy;
    x = float(cx + c * dx - s * dy);
    y = float(cy + c * dy + s * dx);
}

int PointerAngle(float cx, float cy, float px, float py)
{
    if (px == cx)
        return py > cy ? 180 : 0;
    if (py == cy)
        return px > cx ? 90 : 270;
    int base;
    float u, v;
    if (py < cy && px > cx) {
        base = 0;
        u = px - cx;
        v = cy - py;
    } else if (py > cy && px > cx) {
        base = 90;
        u = py - cy;
        v = px - cx;
    } else if (py > cy && px < cx) {
        base = 180;
        u = cx - px;
        v = py - cy;
    } else {
        base = 270;
        u = cy - py;
        v = cx - px;
    }
    if (u + v > 0)
        return base + int(90.0f * u / (u + v));
    return base;
}

std::string FormatTwoDecimals(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}
