// The course as vectors: every row of the shape tables, the path curves and
// their labels, the numbers and the texts drawn with QPainter in course
// units, so that a PDF or a printer gets lines and text, not pixels.
#include "render/VectorCourse.h"

#include "model/TextField.h"
#include "render/CoursePicture.h"
#include "render/Primitives.h"
#include "render/Shapes.h"
#include "render/Surface.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kLabelSize = 11;     // dots, as the window's labels
constexpr int kLabelPad = 3;
constexpr int kLineWidth = 2;
constexpr int kThinWidth = 1;
constexpr int kMarkerFigure = 12;
constexpr int kPrintedHeadSize = 15;   // course units, as printed pictures draw arrow heads

QColor Argb(uint32_t argb)
{
    return QColor::fromRgba(argb);
}

QColor Bgr(uint32_t colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// The colours of the shape slots, as the window's picture has them.
uint32_t SlotColour(int slot, bool grass)
{
    switch (slot) {
    case 1: return grass ? 0xFFFF0000 : 0xFF606060;
    case 2: return grass ? 0xFF0000FF : 0xFF606060;
    case 3: return grass ? 0xFFFFFFFF : 0xFFC0C0C0;
    case 4: return grass ? 0xFF6F7DFF : 0xFFA0A0A0;
    default: return 0xFF000000;
    }
}

class Drawer {
public:
    Drawer(QPainter& painter, const CourseModel& design, ImageBank& bank, CoursePicture& picture,
           SplineBuffer& spline, const VectorCourseStyle& style)
        : m_p(painter), m_design(design), m_bank(bank), m_picture(picture), m_spline(spline), m_style(style),
          m_feet(CourseInFeet(design.m_course))
    {
    }

    void Field();
    void Border();
    void Item(const CourseItem& e);
    void Text(const CourseItem& e);
    void Segment(int slot, const PathSegment& g);
    void Marker(int slot, int index, const NumberMarker& marker);

private:
    QPen Pen(uint32_t argb, float width, bool dotted = false) const
    {
        QPen pen(Argb(argb), std::max(width, 0.0f), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (dotted) {
            pen.setStyle(Qt::CustomDashLine);
            pen.setDashPattern({1.0, 1.0});
        }
        return pen;
    }
    float Dots(float n) const { return n * m_style.dot; }
    void Line(uint32_t argb, float width, float x1, float y1, float x2, float y2, bool dotted = false)
    {
        m_p.setPen(Pen(argb, width, dotted));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void Fill(uint32_t argb, const float* xy, int count)
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPointF(xy[2 * i], xy[2 * i + 1]);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(Argb(argb));
        m_p.drawPolygon(polygon, Qt::OddEvenFill);
    }
    void Arrow(uint32_t argb, float width, bool dotted, float x1, float y1, float x2, float y2)
    {
        const float length = 2.0f * float(kPrintedHeadSize);
        const float theta = std::atan2(y1 - y2, x1 - x2);
        const float c = std::cos(theta), s = std::sin(theta);
        const float head[6] = {x2, y2, x2 + length * c - (length / 2) * s, y2 + length * s + (length / 2) * c,
                               x2 + length * c + (length / 2) * s, y2 + length * s - (length / 2) * c};
        Fill(argb, head, 3);
        Line(argb, width, x1, y1, x2, y2, dotted);
    }
    // A label box: text in the label font, `size` dots high, centred on (x, y).
    void LabelBox(float x, float y, const QString& text, bool bold, uint32_t fill, uint32_t outline, uint32_t ink);

    QPainter& m_p;
    const CourseModel& m_design;
    ImageBank& m_bank;
    CoursePicture& m_picture;
    SplineBuffer& m_spline;
    const VectorCourseStyle& m_style;
    const bool m_feet;
};

void Drawer::Field()
{
    const CourseSettings& course = m_design.m_course;
    const QRectF field(0, 0, course.length, course.width);
    m_p.fillRect(field, Qt::white);
    if (m_style.grass && m_bank.m_pGrass && !m_bank.m_pGrass->image.isNull()) {
        // The texture at the size it has in the window, one pixel a dot.
        m_p.save();
        m_p.setClipRect(field, Qt::IntersectClip);
        m_p.scale(m_style.dot, m_style.dot);
        // Tile by tile, the one picture drawn again each time: a PDF holds it
        // once.
        const QImage& tile = m_bank.m_pGrass->image;
        const double right = course.length / m_style.dot, bottom = course.width / m_style.dot;
        for (double y = 0; y < bottom; y += tile.height())
            for (double x = 0; x < right; x += tile.width())
                m_p.drawImage(QPointF(x, y), tile);
        m_p.restore();
    }
    std::vector<int> alongX, alongY;
    GridLinePositions(course, &alongX, &alongY);
    const uint32_t line = m_style.grass ? 0xFFC0C0C0 : 0xFF606060;
    for (const int x : alongX)
        Line(line, Dots(kThinWidth), x, 0, x, course.width);
    for (const int y : alongY)
        Line(line, Dots(kThinWidth), 0, y, course.length, y);
    if (m_style.gridLabels) {
        // The figures in meters (feet) outside the field, above and to the
        // left, where no element covers them.
        QFont font = LabelFont(kLabelSize, false);
        m_p.setFont(font);
        m_p.setPen(Argb(0xFF000000));
        const float size = m_style.gridLabelSize > 0 ? m_style.gridLabelSize / kLabelSize : m_style.dot;
        auto at = [&](float x, float y, int align, const QString& text) {
            m_p.save();
            m_p.translate(x, y);
            m_p.scale(size, size);
            const QRectF box = align & Qt::AlignHCenter ? QRectF(-50, -kLabelSize - kLabelPad - 2, 100, kLabelSize + 2)
                                                        : QRectF(-100 - kLabelPad, -(kLabelSize + 2) / 2.0, 100,
                                                                 kLabelSize + 2);
            m_p.drawText(box, align | Qt::TextDontClip, text);
            m_p.restore();
        };
        at(0, 0, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("0"));
        for (const int x : alongX)
            at(x, 0, Qt::AlignHCenter | Qt::AlignBottom, QString::number(x / 100));
        for (const int y : alongY)
            at(0, y, Qt::AlignRight | Qt::AlignVCenter, QString::number(y / 100));
    }
}

void Drawer::Border()
{
    m_p.setClipping(false);
    m_p.setPen(Pen(0xFF000000, Dots(kLineWidth)));
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(QRectF(0, 0, m_design.m_course.length, m_design.m_course.width));
}

void Drawer::Item(const CourseItem& e)
{
    int rows = 0;
    const ShapeElement* table = ShapeTable(e.kind, e.size, rows);
    if (!table)
        return;
    const float factor = m_feet ? kFeetFactor : 1.0f;
    const uint32_t outline = 0xFF000000;
    for (int i = 0; i < rows; ++i) {
        const ShapeElement& row = table[i];
        float xy[10] = {};
        PlaceShapeRow(e, row, m_feet, xy);
        const uint32_t colour = SlotColour(row.slot, m_style.grass);
        switch (row.type) {
        case ShapeLine: Line(colour, Dots(kLineWidth), xy[0], xy[1], xy[2], xy[3]); break;
        case ShapeOutlineLine: Line(outline, Dots(kLineWidth), xy[0], xy[1], xy[2], xy[3]); break;
        case ShapeFill: Fill(colour, xy, 4); break;
        case ShapeBoard: {
            Fill(colour, xy, 4);
            QPolygonF quad;
            for (int k = 0; k < 4; ++k)
                quad << QPointF(xy[2 * k], xy[2 * k + 1]);
            m_p.setPen(Pen(outline, Dots(kThinWidth)));
            m_p.setBrush(Qt::NoBrush);
            m_p.drawPolygon(quad);
            break;
        }
        case ShapeArrow: Arrow(0xFF000000, Dots(kThinWidth), false, xy[0], xy[1], xy[2], xy[3]); break;
        case ShapeRing: {
            const float d = row.x2 * factor;
            m_p.setPen(Pen(colour, row.y2 * factor));
            m_p.setBrush(Qt::NoBrush);
            m_p.drawEllipse(QRectF(xy[0] - d / 2, xy[1] - d / 2, d, d));
            break;
        }
        case ShapeDisc: {
            const float d = row.x2 * factor;
            m_p.setPen(Qt::NoPen);
            m_p.setBrush(Argb(colour));
            m_p.drawEllipse(QRectF(xy[0] - d / 2, xy[1] - d / 2, d, d));
            break;
        }
        case ShapeTunnel: {
            // The tube as the window draws it: a cardinal spline of tension
            // 0.5 through the five points, outlined, with a disc at each end.
            QPointF p[5];
            for (int k = 0; k < 5; ++k)
                p[k] = QPointF(xy[2 * k], xy[2 * k + 1]);
            const double t = 0.5 / 3.0;
            QPainterPath path(p[0]);
            for (int k = 0; k < 4; ++k) {
                const QPointF& before = p[std::max(k - 1, 0)];
                const QPointF& after = p[std::min(k + 2, 4)];
                path.cubicTo(p[k] + t * (p[k + 1] - before), p[k + 1] - t * (after - p[k]), p[k + 1]);
            }
            const float tube = TunnelTubeWidth(m_feet);
            m_p.setBrush(Qt::NoBrush);
            m_p.setPen(Pen(outline, tube));
            m_p.drawPath(path);
            m_p.setPen(Pen(colour, tube - Dots(2)));
            m_p.drawPath(path);
            const float r = TunnelDiscRadius(m_feet);
            m_p.setPen(Qt::NoPen);
            m_p.setBrush(Argb(0xFF000000));
            m_p.drawEllipse(QRectF(xy[0] - r, xy[1] - r, 2 * r, 2 * r));
            m_p.drawEllipse(QRectF(xy[8] - r, xy[9] - r, 2 * r, 2 * r));
            break;
        }
        default: break;   // handles, hit areas and anchors are for editing
        }
    }
}

void Drawer::Text(const CourseItem& e)
{
    if (e.text[0] == 0)
        return;   // an empty text shows only an icon while editing
    int w = 0, h = 0;
    TextItemBoxSize(nullptr, e, w, h);
    const std::string_view held = HeldText(e.text, sizeof e.text);
    const QString text =
        TextWithQtLineBreaks(QString::fromUtf8(held.data(), static_cast<qsizetype>(held.size())));
    m_p.save();
    m_p.translate(e.x, e.y);
    m_p.scale(m_style.dot, m_style.dot);
    const QRectF box(0, 0, w, h);
    if (e.opaque == 0) {
        m_p.fillRect(box, Bgr(e.backColour));
        m_p.setPen(QPen(Bgr(e.textColour), 1));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(box);
    }
    m_p.setFont(FontFromLogFont(e.font));
    m_p.setPen(Bgr(e.textColour));
    m_p.drawText(QRectF(5, 5, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    m_p.restore();
}

void Drawer::LabelBox(float x, float y, const QString& text, bool bold, uint32_t fill, uint32_t outline,
                      uint32_t ink)
{
    const QFont font = LabelFont(kLabelSize, bold);
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text) + 6;
    const double h = kLabelSize + kLabelPad;
    m_p.save();
    m_p.translate(x, y);
    m_p.scale(m_style.dot, m_style.dot);
    const QRectF box(-w / 2, -h / 2, w, h);
    m_p.fillRect(box, Argb(fill));
    m_p.setPen(QPen(Argb(outline), 1));
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(box);
    m_p.setFont(font);
    m_p.setPen(Argb(ink));
    m_p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
    m_p.restore();
}

void Drawer::Segment(int slot, const PathSegment& g)
{
    if (g.fromItem == -1 || g.toItem == -1)
        return;   // a segment still being drawn is no part of the course
    SegmentGeometry(m_design, nullptr, m_spline, m_picture, g);
    const int count = m_picture.polylineCount;
    if (count < 2)
        return;
    const bool grass = m_style.grass;
    const uint32_t colour = (slot == 1 || slot == 3) ? (grass ? 0xFFFFFFFF : 0xFFC0C0C0) : 0xFF000000;
    const bool dotted = slot == 2 || slot == 3;
    const PolyPoint* points = m_picture.polyline;
    if (count > 2) {
        QPainterPath path(QPointF(points[0].x, points[0].y));
        for (int i = 1; i <= count - 2; ++i)
            path.lineTo(points[i].x, points[i].y);
        m_p.setPen(Pen(colour, Dots(kLineWidth), dotted));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawPath(path);
    }
    Arrow(colour, Dots(kLineWidth), dotted, points[count - 2].x, points[count - 2].y, points[count - 1].x,
          points[count - 1].y);
    if (!m_style.distances)
        return;
    // The label at the middle of the curve's points, as the window puts it.
    const int m = count / 2;
    const float lx = count % 2 == 0 ? (points[m - 1].x + points[m].x) * 0.5f : points[m].x;
    const float ly = count % 2 == 0 ? (points[m - 1].y + points[m].y) * 0.5f : points[m].y;
    const QString text = QString::fromStdString(FormatTwoDecimals(m_picture.segLength / 100));
    LabelBox(lx, ly, text, true, grass ? 0xFFFF0000 : 0xFFFFFFFF, 0xFF000000, grass ? 0xFFFFFFFF : 0xFF000000);
}

void Drawer::Marker(int slot, int index, const NumberMarker& marker)
{
    if (marker.x <= 0 && marker.y <= 0)
        return;
    const bool dark = slot == 0 || slot == 2;
    m_p.save();
    m_p.translate(marker.x, marker.y);
    m_p.scale(m_style.dot, m_style.dot);
    const QRectF box(0, 0, kMarkerWidth, kMarkerHeight);
    m_p.setPen(QPen(Argb(dark ? 0xFFFFFFFF : 0xFF000000), 1));
    m_p.setBrush(Argb(dark ? 0xFF000000 : 0xFFFFFFFF));
    if (slot == 0 || slot == 1)
        m_p.drawRect(box);
    else
        m_p.drawEllipse(box);
    m_p.setFont(LabelFont(kMarkerFigure, true));
    m_p.setPen(Argb(dark ? 0xFFFFFFFF : 0xFF000000));
    m_p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, QString::number(index + 1));
    m_p.restore();
}

}  // namespace

void GridLinePositions(const CourseSettings& course, std::vector<int>* alongX, std::vector<int>* alongY)
{
    alongX->clear();
    alongY->clear();
    const int g = course.grid;
    if (g <= 0)
        return;
    for (int64_t t = g; t < course.length; t += g)
        alongX->push_back(static_cast<int>(t));
    for (int64_t t = g; t < course.width; t += g)
        alongY->push_back(static_cast<int>(t));
}

void DrawVectorCourse(QPainter& painter, const CourseModel& design, ImageBank& bank, CoursePicture& picture,
                      SplineBuffer& spline, const VectorCourseStyle& style)
{
    // The path ends sit on their obstacles' anchor lines, as drawing the
    // window's picture leaves them; the caller's design stays untouched.
    auto placed = std::make_unique<CourseModel>(design);
    PointBuffer points;
    points.bank = &bank;
    FollowAllAnchoredEnds(*placed, points);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    Drawer d(painter, *placed, bank, picture, spline, style);
    d.Field();
    // What lies beyond the field is cut off there, as in the window.
    painter.setClipRect(QRectF(0, 0, placed->m_course.length, placed->m_course.width), Qt::IntersectClip);
    const int items = std::clamp<int>(placed->m_nItems, 0, kMaxItems);
    // Tunnels first: they lie under everything else.
    for (int i = 0; i < items; ++i)
        if (placed->m_items[i].kind == KindTunnel)
            d.Item(placed->m_items[i]);
    for (int i = 0; i < items; ++i) {
        const CourseItem& e = placed->m_items[i];
        if (e.kind == KindText)
            d.Text(e);
        else if (e.kind != KindTunnel)
            d.Item(e);
    }
    for (int k = 0; k < kPathCount; ++k) {
        if (!style.paths[k])
            continue;
        for (int j = 0; j < kMaxNumbers; ++j)
            if (placed->m_numbers[k][j].placed == 1)
                d.Marker(k, j, placed->m_numbers[k][j]);
        const CoursePath& path = placed->m_paths[k];
        for (int s = 0; style.segments && s < path.segmentCount && s < kMaxSegments; ++s)
            d.Segment(k, path.segments[s]);
    }
    d.Border();
    painter.restore();
}
