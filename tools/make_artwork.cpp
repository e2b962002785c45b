// Draws every bitmap and cursor of the program and writes them as PNG files:
// RES/bitmaps/<id>.png and RES/cursors/<id>.png; with ICONS also the desktop
// icon, ICONS/hicolor/<n>x<n>/apps/velmora.png.
//
// Panel icons and the logo are drawn antialiased on a transparent layer and
// then flattened onto the key colours: pure red (255, 0, 0) where nothing is
// drawn, dark red (128, 0, 0) edge pixels where a soft outline meets the
// background (the keyed blit replaces them by the average of the background
// around them), and subject colours that never have green and blue both 0.
//
// Run it through scripts/make-artwork; the build uses the committed PNGs.
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

QString g_out;
int g_failures = 0;

// The middle of the button face: half-covered pixels are mixed with it.
const QColor kFace(94, 111, 145);

// Palette shared by the icons.
const QColor kInk(26, 29, 38);          // near black, never the black edge key
const QColor kOutline(34, 40, 58);
const QColor kWhite(252, 252, 250);
const QColor kPaper(244, 246, 250);
const QColor kObstacleBlue(38, 74, 235);
const QColor kContactRed(222, 44, 44);
const QColor kTunnel(111, 125, 255);
const QColor kTunnelDark(62, 72, 190);

void SaveAs(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path)) {
        std::fprintf(stderr, "make_artwork: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

void Save(const QImage& image, const QString& relative)
{
    SaveAs(image, g_out + QLatin1Char('/') + relative);
}

QImage Layer(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Begin(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// A subject colour must not read as a key: green and blue both 0 is a key.
QRgb SubjectColour(int r, int g, int b)
{
    if (g == 0 && b == 0)
        b = 1;
    return qRgb(r, g, b);
}

// Flattens an antialiased layer onto the key colours.
// alpha >= 200: the subject colour as drawn;
// 110 <= alpha < 200: the subject colour mixed with the button face;
// 30 <= alpha < 110 next to a drawn pixel: a dark red edge pixel;
// anything else: the transparent key.
QImage Flatten(const QImage& layer)
{
    const QImage art = layer.convertToFormat(QImage::Format_ARGB32);
    const int w = art.width();
    const int h = art.height();
    QImage out(w, h, QImage::Format_RGB32);
    std::vector<int> kind(size_t(w) * h, 0);  // 0 key, 1 edge candidate, 2 subject
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(row[x]);
            kind[size_t(y) * w + x] = a >= 110 ? 2 : (a >= 30 ? 1 : 0);
        }
    }
    auto subjectAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && kind[size_t(y) * w + x] == 2;
    };
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x];
            const int a = qAlpha(c);
            const int k = kind[size_t(y) * w + x];
            if (k == 2) {
                if (a >= 200) {
                    dst[x] = SubjectColour(qRed(c), qGreen(c), qBlue(c));
                } else {
                    auto mix = [a](int s, int f) { return (s * a + f * (255 - a) + 127) / 255; };
                    dst[x] = SubjectColour(mix(qRed(c), kFace.red()), mix(qGreen(c), kFace.green()),
                                           mix(qBlue(c), kFace.blue()));
                }
            } else if (k == 1 && (subjectAt(x - 1, y) || subjectAt(x + 1, y) || subjectAt(x, y - 1) ||
                                  subjectAt(x, y + 1))) {
                dst[x] = qRgb(128, 0, 0);
            } else {
                dst[x] = qRgb(255, 0, 0);
            }
        }
    }
    return out;
}

using DrawFn = std::function<void(QPainter&)>;

void Icon(int id, int w, int h, const DrawFn& draw)
{
    QImage layer = Layer(w, h);
    {
        QPainter p(&layer);
        Begin(p);
        draw(p);
    }
    Save(Flatten(layer).convertToFormat(QImage::Format_RGB888),
         QStringLiteral("bitmaps/%1.png").arg(id));
}

QPen Pen(const QColor& c, double width, Qt::PenCapStyle cap = Qt::RoundCap,
         Qt::PenJoinStyle join = Qt::RoundJoin)
{
    QPen pen(c, width);
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    return pen;
}

QLinearGradient Vertical(double y0, double y1, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QFont BoldFont(double pixels, const QString& family = QStringLiteral("DejaVu Sans"))
{
    QFont f(family);
    f.setPixelSize(int(std::lround(pixels)));
    f.setBold(true);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// A text outline centred on (cx, cy) by its ink box.
QPainterPath CentredText(const QString& text, const QFont& font, double cx, double cy)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    path.translate(cx - box.center().x(), cy - box.center().y());
    return path;
}

// Tiny digits on a 4 x 7 grid for the distance icon, drawn as crisp squares.
void PixelDigits(QPainter& p, const QString& text, int x, int y, const QColor& c)
{
    static const char* glyph[10][7] = {
        {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
        {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
        {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
        {".##.", "#..#", "...#", "..#.", "...#", "#..#", ".##."},
        {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."},
        {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
        {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},
        {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
        {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
        {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (QChar ch : text) {
        if (ch == QLatin1Char('.')) {
            p.drawRect(x, y + 6, 1, 1);
            x += 2;
            continue;
        }
        const int d = ch.digitValue();
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 4; ++col)
                if (glyph[d][row][col] == '#')
                    p.drawRect(x + col, y + row, 1, 1);
        x += 5;
    }
    p.restore();
}

// ---------------------------------------------------------------- side column

void DrawClipboard(QPainter& p)
{
    // Board.
    QPainterPath board;
    board.addRoundedRect(QRectF(2.5, 3.5, 16, 17.5), 2, 2);
    p.setPen(Pen(QColor(104, 62, 26), 1));
    p.setBrush(Vertical(3, 23, QColor(205, 146, 82), QColor(160, 102, 48)));
    p.drawPath(board);
    // Paper.
    p.setPen(Pen(QColor(150, 156, 170), 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 6.5, 12, 12.5));
    // Lines of text.
    p.setPen(Pen(QColor(170, 178, 196), 1, Qt::FlatCap));
    for (double y : {15, 17})
        p.drawLine(QPointF(6.5, y), QPointF(14, y));
    // Clip.
    p.setPen(Pen(QColor(70, 76, 92), 0.9));
    p.setBrush(Vertical(1, 7, QColor(228, 232, 240), QColor(150, 158, 175)));
    p.drawRoundedRect(QRectF(6.5, 1.5, 8, 5), 1.5, 1.5);
    p.setBrush(QColor(70, 76, 92));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(9.6, 2.2, 1.8, 1.6));
    // Tick.
    p.setPen(Pen(QColor(30, 150, 56), 2.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(6.5, 11);
    tick.lineTo(9, 13.5);
    tick.lineTo(13.5, 8);
    p.drawPath(tick);
    // Pen, leaning on the board's right side.
    p.save();
    p.translate(17.4, 13.6);
    p.rotate(-60);
    // Body along x from -8 (tip) to +9.
    QPainterPath body;
    body.addRoundedRect(QRectF(-3, -1.7, 11, 3.4), 1.2, 1.2);
    p.setPen(Pen(QColor(18, 34, 92), 0.8));
    p.setBrush(Vertical(-2, 2, QColor(90, 140, 245), QColor(30, 62, 170)));
    p.drawPath(body);
    QPainterPath nib;
    nib.moveTo(-3, -1.6);
    nib.lineTo(-8.5, 0);
    nib.lineTo(-3, 1.6);
    nib.closeSubpath();
    p.setBrush(QColor(214, 218, 228));
    p.drawPath(nib);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 170, 60));
    p.drawRect(QRectF(5, -1.6, 1.4, 3.2));
    p.restore();
}

void DrawGrassPatch(QPainter& p)
{
    p.setPen(Pen(kOutline, 1));
    p.setBrush(kWhite);
    p.drawRoundedRect(QRectF(1.5, 1.5, 18, 18), 2.5, 2.5);
    const QRectF lawn(4, 4, 13, 13);
    p.setPen(Pen(QColor(160, 168, 180), 0.8));
    p.setBrush(Vertical(3, 18, QColor(120, 196, 70), QColor(46, 128, 38)));
    p.drawRect(lawn);
    p.save();
    p.setClipRect(lawn.adjusted(0.5, 0.5, -0.5, -0.5));
    QRandomGenerator rng(420);
    for (int i = 0; i < 38; ++i) {
        const double x = 4 + rng.bounded(130) / 10.0;
        const double base = 17.5;
        const double height = 3.5 + rng.bounded(65) / 10.0;
        const double lean = (rng.bounded(40) - 20) / 10.0;
        const bool light = rng.bounded(2) == 0;
        p.setPen(Pen(light ? QColor(170, 232, 110) : QColor(34, 100, 30), 0.9));
        QPainterPath blade;
        blade.moveTo(x, base);
        blade.quadTo(x + lean * 0.3, base - height * 0.6, x + lean, base - height);
        p.drawPath(blade);
    }
    p.restore();
}

void DrawPencil(QPainter& p)
{
    p.translate(12, 12);
    p.rotate(-45);
    p.scale(0.92, 0.92);
    // Along x: tip at -13, eraser end at +12; width 7.
    const double half = 3.4;
    QPainterPath body;
    body.addRect(QRectF(-5.5, -half, 12.5, 2 * half));
    QLinearGradient across(0, -half, 0, half);
    across.setColorAt(0, QColor(255, 222, 92));
    across.setColorAt(0.45, QColor(250, 190, 30));
    across.setColorAt(1, QColor(196, 128, 18));
    p.setPen(Pen(QColor(112, 70, 10), 0.9));
    p.setBrush(across);
    p.drawPath(body);
    p.setPen(Pen(QColor(200, 140, 20), 0.7, Qt::FlatCap));
    p.drawLine(QPointF(-5.5, -1.1), QPointF(7, -1.1));
    p.drawLine(QPointF(-5.5, 1.1), QPointF(7, 1.1));
    // Sharpened wood and lead.
    QPainterPath wood;
    wood.moveTo(-5.5, -half);
    wood.lineTo(-12.5, 0);
    wood.lineTo(-5.5, half);
    wood.closeSubpath();
    p.setPen(Pen(QColor(112, 70, 10), 0.9));
    p.setBrush(QColor(238, 204, 154));
    p.drawPath(wood);
    QPainterPath lead;
    lead.moveTo(-10, -1.1);
    lead.lineTo(-12.7, 0);
    lead.lineTo(-10, 1.1);
    lead.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 48, 56));
    p.drawPath(lead);
    // Ferrule and eraser.
    p.setPen(Pen(QColor(80, 84, 96), 0.8));
    p.setBrush(Vertical(-half, half, QColor(226, 230, 236), QColor(140, 146, 160)));
    p.drawRect(QRectF(7, -half, 2.6, 2 * half));
    p.setPen(Pen(QColor(112, 72, 86), 0.8));
    p.setBrush(Vertical(-half, half, QColor(250, 160, 170), QColor(214, 96, 110)));
    p.drawRoundedRect(QRectF(9.6, -half, 3, 2 * half), 1.2, 1.2);
}

// A winding path ending in an arrow head, fitted into a 20 x 20 icon.
void DrawPathArrow(QPainter& p, const QColor& ink, const QColor& halo, bool dashed)
{
    const QPointF tip(18, 2);
    const QPointF dir(0.6, -0.8);
    const QPointF normal(-dir.y(), dir.x());
    const QPointF back = tip - dir * 6.6;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back + normal * 4);
    head.lineTo(back - normal * 4);
    head.closeSubpath();

    QPainterPath line;
    line.moveTo(3.2, 16.6);
    line.cubicTo(9.5, 17.6, 3.2, 10.6, 9, 10.2);
    line.cubicTo(12.6, 9.9, 13, 9.8, back.x() + dir.x() * 0.8, back.y() + dir.y() * 0.8);

    if (halo.alpha() > 0) {
        p.setPen(Pen(halo, 4.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        p.setPen(Pen(halo, 1.8));
        p.setBrush(halo);
        p.drawPath(head);
    }
    QPen pen = Pen(ink, 2.5, dashed ? Qt::FlatCap : Qt::RoundCap);
    if (dashed)
        pen.setDashPattern({1.7, 0.9});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.setPen(Pen(ink, 0.6));
    p.setBrush(ink);
    p.drawPath(head);
}

void DrawRedCross(QPainter& p)
{
    QPainterPathStroker stroker;
    stroker.setWidth(5.2);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath a;
    a.moveTo(4.6, 4.4);
    a.lineTo(19.4, 17.8);
    QPainterPath b;
    b.moveTo(19.4, 4.4);
    b.lineTo(4.6, 17.8);
    const QPainterPath cross = stroker.createStroke(a).united(stroker.createStroke(b)).simplified();
    p.setPen(Pen(QColor(116, 12, 18), 1.2));
    QLinearGradient g(0, 1, 0, 21);
    g.setColorAt(0, QColor(255, 104, 96));
    g.setColorAt(0.5, QColor(226, 34, 36));
    g.setColorAt(1, QColor(170, 18, 24));
    p.setBrush(g);
    p.drawPath(cross);
    // A soft shine along the upper arm edges.
    p.setPen(Pen(QColor(255, 190, 180, 150), 0.9));
    p.drawLine(QPointF(5.8, 2.8), QPointF(11.5, 8.3));
    p.drawLine(QPointF(18.2, 2.8), QPointF(12.5, 8.3));
}

// Red A, green B, blue C side by side in the band x0 .. x0 + w, centred on h / 2.
void DrawLetters(QPainter& p, double x0, double w, double h, double size, const QString& family)
{
    const QFont font = BoldFont(size, family);
    const QString letters[3] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QColor colours[3] = {QColor(226, 40, 40), QColor(30, 156, 60), QColor(36, 88, 226)};
    const double step = w / 3.0;
    for (int i = 0; i < 3; ++i) {
        const double cx = x0 + step * (i + 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawPath(CentredText(letters[i], font, cx, h / 2));
    }
}

// The letters on a small white card. They keep to the left 24 pixels: on the
// wide "Edit Text" button the label starts right after them.
void DrawTextCard(QPainter& p)
{
    p.setPen(Pen(kOutline, 1));
    p.setBrush(Vertical(3, 18, QColor(255, 255, 255), QColor(228, 233, 242)));
    p.drawRoundedRect(QRectF(1.5, 2.5, 22, 16), 2.5, 2.5);
    DrawLetters(p, 3, 19, 21, 10, QStringLiteral("Liberation Sans"));
}

void DrawNumberBox(QPainter& p)
{
    p.setPen(Pen(kOutline, 1));
    p.setBrush(Vertical(0, 18, QColor(255, 255, 255), QColor(222, 228, 238)));
    p.drawRoundedRect(QRectF(2.5, 1.5, 15, 15), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(CentredText(QStringLiteral("1"), BoldFont(13), 10, 9));
}

void DrawDistance(QPainter& p)
{
    p.setPen(Pen(kOutline, 1));
    p.setBrush(Vertical(0, 21, QColor(255, 255, 255), QColor(224, 230, 240)));
    p.drawRoundedRect(QRectF(1.5, 1.5, 18, 18), 2.5, 2.5);
    PixelDigits(p, QStringLiteral("6.78"), 3, 4, kInk);
    // A measuring arrow under the figure.
    const QColor arrow(200, 40, 40);
    p.setPen(Pen(arrow, 1.2, Qt::FlatCap));
    p.drawLine(QPointF(6, 14.5), QPointF(15, 14.5));
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    QPainterPath left;
    left.moveTo(3.6, 14.5);
    left.lineTo(7, 12.3);
    left.lineTo(7, 16.7);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(17.4, 14.5);
    right.lineTo(14, 12.3);
    right.lineTo(14, 16.7);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
}

void DrawFolder(QPainter& p)
{
    const QColor edge(132, 88, 14);
    // Back of the folder with its tab.
    QPainterPath back;
    back.moveTo(1.5, 4.5);
    back.lineTo(7.5, 4.5);
    back.lineTo(9, 6.5);
    back.lineTo(17.5, 6.5);
    back.lineTo(17.5, 18.5);
    back.lineTo(1.5, 18.5);
    back.closeSubpath();
    p.setPen(Pen(edge, 1));
    p.setBrush(Vertical(4, 18, QColor(232, 178, 52), QColor(196, 136, 30)));
    p.drawPath(back);
    // A sheet of paper inside.
    p.setPen(Pen(QColor(160, 164, 176), 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 8, 11.5, 8));
    // Front flap, opened towards the viewer.
    QPainterPath front;
    front.moveTo(4.5, 10.5);
    front.lineTo(19.5, 10.5);
    front.lineTo(17.5, 18.5);
    front.lineTo(1.5, 18.5);
    front.closeSubpath();
    p.setPen(Pen(edge, 1));
    p.setBrush(Vertical(10, 18, QColor(255, 224, 112), QColor(244, 186, 54)));
    p.drawPath(front);
}

void DrawFloppy(QPainter& p)
{
    QPainterPath body;
    body.moveTo(1.5, 2.5);
    body.lineTo(16.5, 2.5);
    body.lineTo(19.5, 5.5);
    body.lineTo(19.5, 18.5);
    body.quadTo(19.5, 19.5, 18.5, 19.5);
    body.lineTo(2.5, 19.5);
    body.quadTo(1.5, 19.5, 1.5, 18.5);
    body.closeSubpath();
    p.setPen(Pen(QColor(16, 26, 64), 1));
    p.setBrush(Vertical(2, 20, QColor(64, 104, 196), QColor(30, 56, 130)));
    p.drawPath(body);
    // Metal shutter with its window.
    p.setPen(Pen(QColor(70, 76, 92), 0.8));
    p.setBrush(Vertical(2, 9, QColor(236, 238, 244), QColor(166, 172, 186)));
    p.drawRect(QRectF(5.5, 2.5, 9.5, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 46, 66));
    p.drawRect(QRectF(11.3, 3.6, 2.2, 3.8));
    // Label.
    p.setPen(Pen(QColor(120, 126, 146), 0.8));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(4.5, 11.5, 12, 8), 1, 1);
    p.setPen(Pen(QColor(226, 60, 60), 1, Qt::FlatCap));
    p.drawLine(QPointF(6, 13.5), QPointF(15, 13.5));
    p.setPen(Pen(QColor(170, 178, 196), 0.8, Qt::FlatCap));
    p.drawLine(QPointF(6, 15.8), QPointF(15, 15.8));
    p.drawLine(QPointF(6, 17.6), QPointF(13, 17.6));
}

void DrawPrinter(QPainter& p)
{
    const QColor edge(44, 48, 62);
    // Paper going in at the back.
    p.setPen(Pen(QColor(130, 136, 150), 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 1.5, 10, 7));
    // Body.
    p.setPen(Pen(edge, 1));
    p.setBrush(Vertical(7, 16, QColor(226, 230, 238), QColor(150, 156, 172)));
    p.drawRoundedRect(QRectF(1.5, 7.5, 18, 8.5), 1.8, 1.8);
    // Output slot and printed sheet.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(58, 62, 78));
    p.drawRect(QRectF(4, 13, 13, 1.6));
    p.setPen(Pen(QColor(130, 136, 150), 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 14, 10, 5.5));
    p.setPen(Pen(QColor(150, 158, 178), 0.8, Qt::FlatCap));
    p.drawLine(QPointF(7, 16.2), QPointF(14, 16.2));
    p.drawLine(QPointF(7, 18), QPointF(12, 18));
    // Power light.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 220, 90));
    p.drawEllipse(QRectF(15.6, 9.2, 2.2, 2.2));
}

void DrawQuestion(QPainter& p)
{
    QRadialGradient g(8, 7, 13);
    g.setColorAt(0, QColor(110, 176, 255));
    g.setColorAt(1, QColor(22, 80, 188));
    p.setPen(Pen(QColor(14, 42, 110), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 18, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawPath(CentredText(QStringLiteral("?"), BoldFont(14), 10.6, 10.6));
}

// Course Check: a stopwatch with a green tick, drawn on a 22-pixel grid and
// scaled in so that the outer ring of the icon stays background.
void DrawStopwatch(QPainter& p)
{
    p.translate(1.0, 0.8);
    p.scale(0.85, 0.85);
    // Crown and side button.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(58, 62, 78));
    p.drawRect(QRectF(7.2, 0.6, 5, 2.2));
    p.drawRect(QRectF(8.8, 2.4, 1.8, 2));
    p.save();
    p.translate(15.6, 4.6);
    p.rotate(45);
    p.drawRect(QRectF(-1, -1.4, 2, 2.8));
    p.restore();
    // Case and dial.
    QRadialGradient g(8, 9, 10);
    g.setColorAt(0, kWhite);
    g.setColorAt(1, QColor(206, 212, 226));
    p.setPen(Pen(kOutline, 1.6));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.8, 3.6, 15.8, 15.8));
    // Quarter marks and the hand.
    p.setPen(Pen(kInk, 1.1, Qt::FlatCap));
    const QPointF c(9.7, 11.5);
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2;
        p.drawLine(c + QPointF(5.6 * std::sin(a), -5.6 * std::cos(a)), c + QPointF(4.2 * std::sin(a), -4.2 * std::cos(a)));
    }
    p.setPen(Pen(kContactRed, 1.4));
    p.drawLine(c, c + QPointF(3.4, -3.4));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(c, 1.2, 1.2);
    // The tick, over the lower right of the case.
    p.setPen(Pen(QColor(16, 70, 24), 4.2));
    p.drawPolyline(QPolygonF({QPointF(11.4, 16.2), QPointF(14.2, 19.0), QPointF(19.4, 12.4)}));
    p.setPen(Pen(QColor(60, 220, 90), 2.2));
    p.drawPolyline(QPolygonF({QPointF(11.4, 16.2), QPointF(14.2, 19.0), QPointF(19.4, 12.4)}));
}

// A page with a corner folded over: a small course of a jump, a tunnel and
// the path between them, drawn to scale beside its figures.
void DrawCourseSheet(QPainter& p)
{
    const QPolygonF page({QPointF(3.5, 1.5), QPointF(13.5, 1.5), QPointF(17.5, 5.5), QPointF(17.5, 19.5),
                          QPointF(3.5, 19.5)});
    p.setPen(Pen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawPolygon(page);
    p.setBrush(QColor(206, 212, 226));
    p.drawPolygon(QPolygonF({QPointF(13.5, 1.5), QPointF(13.5, 5.5), QPointF(17.5, 5.5)}));
    // Grid of the field.
    p.setPen(Pen(QColor(170, 178, 196), 0.6, Qt::FlatCap));
    for (const double x : {7.5, 11.5})
        p.drawLine(QPointF(x, 7), QPointF(x, 14.5));
    p.drawLine(QPointF(5, 10.8), QPointF(15.5, 10.8));
    // A jump, the path and a tunnel.
    p.setPen(Pen(kObstacleBlue, 1.6, Qt::FlatCap));
    p.drawLine(QPointF(5.6, 8.2), QPointF(8.6, 8.2));
    p.setPen(Pen(kTunnelDark, 2.4, Qt::RoundCap));
    p.drawLine(QPointF(12.2, 13.2), QPointF(15.2, 11.2));
    p.setPen(Pen(kInk, 0.9, Qt::FlatCap));
    QPainterPath run(QPointF(7.1, 9.2));
    run.cubicTo(QPointF(7.8, 13.6), QPointF(10.5, 14.2), QPointF(12.2, 12.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(run);
    // Lines of figures at the foot of the page.
    p.setPen(Pen(QColor(120, 128, 146), 0.9, Qt::FlatCap));
    p.drawLine(QPointF(5.5, 16.4), QPointF(15.5, 16.4));
    p.drawLine(QPointF(5.5, 18.0), QPointF(12.5, 18.0));
}

// ---------------------------------------------------------------- top row

// A jump wing seen from above: a solid blue block with a dark rim.
void Wing(QPainter& p, const QRectF& r)
{
    p.setPen(Pen(QColor(14, 26, 96), 1, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Vertical(r.top(), r.bottom(), QColor(90, 124, 255), QColor(26, 56, 204)));
    p.drawRect(r);
}

// A bar striped in blue and white, `segments` stripes long.
void StripedBar(QPainter& p, double x0, double x1, double yc, double thickness, int segments)
{
    const QRectF bar(x0, yc - thickness / 2, x1 - x0, thickness);
    p.setPen(Pen(kOutline, 1, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kWhite);
    p.drawRect(bar);
    p.setPen(Qt::NoPen);
    p.setBrush(kObstacleBlue);
    const double step = (x1 - x0) / segments;
    for (int i = 0; i < segments; i += 2)
        p.drawRect(QRectF(x0 + i * step, bar.top() + 0.5, step, thickness - 1));
}

void DrawJump(QPainter& p)
{
    StripedBar(p, 6, 24, 10, 4, 5);
    Wing(p, QRectF(1.5, 2.5, 5, 15));
    Wing(p, QRectF(23.5, 2.5, 5, 15));
}

void DrawOxer(QPainter& p)
{
    StripedBar(p, 8, 22, 6.5, 3, 5);
    StripedBar(p, 8, 22, 13.5, 3, 5);
    for (double x : {1.5, 5.0, 21.5, 25.0})
        Wing(p, QRectF(x, 1.5, 3.5, 17));
}

void DrawWall(QPainter& p)
{
    // Wall blocks in red and white, between two red pillars.
    const QRectF wall(5.5, 6.5, 19, 7);
    p.setPen(Pen(kOutline, 1, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kWhite);
    p.drawRect(wall);
    p.setPen(Qt::NoPen);
    p.setBrush(kContactRed);
    for (int i = 0; i < 5; ++i) {
        const double x = 6 + i * 3.8;
        p.drawRect(QRectF(x, i % 2 ? 7 : 10, 3.8, 3));
    }
    p.setPen(Pen(QColor(150, 150, 160), 0.6, Qt::FlatCap));
    p.drawLine(QPointF(6, 10), QPointF(24, 10));
    auto pillar = [&](double x) {
        p.setPen(Pen(QColor(96, 14, 14), 1, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Vertical(3, 17, QColor(250, 92, 80), QColor(176, 26, 26)));
        p.drawRect(QRectF(x, 3.5, 6, 13));
        p.setPen(Pen(QColor(255, 170, 160), 0.8));
        p.drawLine(QPointF(x + 1.5, 5.5), QPointF(x + 4.5, 5.5));
    };
    pillar(1.5);
    pillar(22.5);
}

void DrawLongJump(QPainter& p)
{
    // Five boards, seen from the side, each higher than the one before.
    const double base = 17.5;
    for (int i = 0; i < 5; ++i) {
        const double height = 3 + i * 2.6;
        const QRectF board(2.5 + i * 5.4, base - height, 4.2, height);
        p.setPen(Pen(kOutline, 1, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Vertical(board.top(), base, QColor(255, 255, 255), QColor(206, 212, 226)));
        p.drawRect(board);
        p.setPen(Pen(kContactRed, 1.2, Qt::FlatCap));
        p.drawLine(QPointF(board.left() + 0.7, board.top() + 1.4), QPointF(board.right() - 0.7, board.top() + 1.4));
    }
    p.setPen(Pen(kOutline, 1.2, Qt::FlatCap));
    p.drawLine(QPointF(1, 18.2), QPointF(29, 18.2));
}

void DrawTyre(QPainter& p)
{
    // Frame bar from wing to wing, the tyre hanging in the middle.
    p.setPen(Pen(kOutline, 1, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kWhite);
    p.drawRect(QRectF(5, 9, 4, 2.5));
    p.drawRect(QRectF(21, 9, 4, 2.5));
    const QPointF c(15, 10);
    p.setPen(Pen(kOutline, 5.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 6.6, 6.6);
    QConicalGradient band(c, 90);
    band.setColorAt(0, QColor(255, 206, 40));
    band.setColorAt(0.25, QColor(235, 60, 50));
    band.setColorAt(0.5, QColor(255, 206, 40));
    band.setColorAt(0.75, QColor(235, 60, 50));
    band.setColorAt(1, QColor(255, 206, 40));
    p.setPen(QPen(QBrush(band), 3.2));
    p.drawEllipse(c, 6.6, 6.6);
    Wing(p, QRectF(1.5, 2.5, 4, 15));
    Wing(p, QRectF(24.5, 2.5, 4, 15));
}

void DrawWeave(QPainter& p)
{
    p.setPen(Pen(kInk, 2, Qt::FlatCap));
    p.drawLine(QPointF(2, 10), QPointF(28, 10));
    for (int i = 0; i < 5; ++i) {
        const QPointF c(3.8 + i * 5.6, 10);
        p.setPen(Pen(kOutline, 1));
        QRadialGradient shine(c - QPointF(0.8, 0.8), 3);
        shine.setColorAt(0, QColor(255, 255, 255));
        shine.setColorAt(1, QColor(196, 204, 222));
        p.setBrush(shine);
        p.drawEllipse(c, 2.5, 2.5);
    }
}

void DrawTunnel(QPainter& p)
{
    QPainterPath spine;
    spine.moveTo(5, 15);
    spine.cubicTo(7, 1.5, 23, 1.5, 25, 15);
    QPainterPathStroker stroker;
    stroker.setWidth(7);
    stroker.setCapStyle(Qt::FlatCap);
    const QPainterPath tube = stroker.createStroke(spine).simplified();
    p.setPen(Pen(QColor(28, 34, 110), 1));
    p.setBrush(kTunnel);
    p.drawPath(tube);
    // Hoops across the tube.
    p.save();
    p.setClipPath(tube);
    p.setPen(Pen(kTunnelDark, 0.9, Qt::FlatCap));
    for (int i = 1; i < 8; ++i) {
        const double t = i / 8.0;
        const QPointF at = spine.pointAtPercent(t);
        const double angle = spine.angleAtPercent(t) * kPi / 180.0;
        const QPointF n(std::sin(angle), std::cos(angle));
        p.drawLine(at - n * 4, at + n * 4);
    }
    p.setPen(Pen(QColor(190, 198, 255), 1, Qt::FlatCap));
    QPainterPath shine;
    shine.moveTo(7, 13);
    shine.cubicTo(9, 4.5, 21, 4.5, 23, 13);
    p.drawPath(shine.translated(0, -1.3));
    p.restore();
    // Openings.
    p.setPen(Pen(QColor(28, 34, 110), 1));
    p.setBrush(QColor(36, 40, 96));
    p.drawEllipse(QPointF(5, 16), 3.6, 1.8);
    p.drawEllipse(QPointF(25, 16), 3.6, 1.8);
}

void DrawChute(QPainter& p)
{
    // Cloth chute trailing to the right, with folds.
    QPainterPath cloth;
    cloth.moveTo(9, 4.5);
    cloth.cubicTo(17, 4.5, 22, 6.5, 28.5, 7.5);
    cloth.lineTo(28.5, 12.5);
    cloth.cubicTo(22, 13.5, 17, 15.5, 9, 15.5);
    cloth.closeSubpath();
    p.setPen(Pen(QColor(40, 50, 120), 1));
    p.setBrush(Vertical(4, 16, QColor(178, 188, 255), QColor(120, 134, 236)));
    p.drawPath(cloth);
    p.setPen(Pen(QColor(96, 108, 214), 0.8));
    p.drawLine(QPointF(14, 7), QPointF(27.5, 9.5));
    p.drawLine(QPointF(14, 13), QPointF(27.5, 10.8));
    // Barrel at the entry.
    p.setPen(Pen(QColor(28, 34, 110), 1));
    p.setBrush(Vertical(2, 18, QColor(140, 150, 255), QColor(72, 84, 216)));
    p.drawRoundedRect(QRectF(2.5, 2.5, 9, 15), 1.5, 1.5);
    p.setPen(Pen(kTunnelDark, 0.9, Qt::FlatCap));
    for (double x : {5.5, 8.5})
        p.drawLine(QPointF(x, 3), QPointF(x, 17));
    p.setPen(Pen(QColor(28, 34, 110), 1));
    p.setBrush(QColor(36, 40, 96));
    p.drawEllipse(QPointF(3.2, 10), 1.7, 7);
}

// A plank seen from above with red contact zones at both ends.
void Plank(QPainter& p, const QRectF& r, double zone)
{
    p.setPen(Pen(kOutline, 1, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Vertical(r.top(), r.bottom(), QColor(255, 255, 255), QColor(212, 218, 232)));
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kContactRed);
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, zone, r.height() - 1));
    p.drawRect(QRectF(r.right() - 0.5 - zone, r.top() + 0.5, zone, r.height() - 1));
}

void SupportMark(QPainter& p, double x, double y0, double y1)
{
    p.setPen(Pen(kInk, 2, Qt::FlatCap));
    p.drawLine(QPointF(x, y0), QPointF(x, y1));
}

void DrawWalk(QPainter& p)
{
    Plank(p, QRectF(1.5, 7.5, 27, 5), 5);
    SupportMark(p, 10.5, 4.5, 15.5);
    SupportMark(p, 19.5, 4.5, 15.5);
}

void DrawRamp(QPainter& p)
{
    auto board = [&](bool left) {
        QPainterPath b;
        const double outer = left ? 1.5 : 28.5;
        b.moveTo(outer, 1.5);
        b.lineTo(15, 6.5);
        b.lineTo(15, 13.5);
        b.lineTo(outer, 18.5);
        b.closeSubpath();
        p.setPen(Pen(kOutline, 1, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Vertical(1, 19, QColor(255, 255, 255), QColor(210, 216, 230)));
        p.drawPath(b);
        // Contact zone at the outer end.
        QPainterPath zone;
        const double inner = left ? 6.5 : 23.5;
        const double top = 1.5 + (inner - outer) * (5.0 / (15 - outer));
        zone.moveTo(outer, 1.5);
        zone.lineTo(inner, top);
        zone.lineTo(inner, 20 - top);
        zone.lineTo(outer, 18.5);
        zone.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kContactRed);
        p.drawPath(zone.intersected(b));
        p.setPen(Pen(kOutline, 1, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(b);
    };
    board(true);
    board(false);
    SupportMark(p, 15, 5.5, 14.5);
}

void DrawSeeSaw(QPainter& p)
{
    Plank(p, QRectF(1.5, 7.5, 27, 5), 5);
    p.setPen(Pen(kInk, 2.4, Qt::FlatCap));
    p.drawLine(QPointF(15, 3.5), QPointF(15, 16.5));
}

void DrawTable(QPainter& p)
{
    p.setPen(Pen(kOutline, 1, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Vertical(1, 19, QColor(255, 255, 255), QColor(206, 212, 226)));
    p.drawRect(QRectF(6.5, 1.5, 17, 17));
    p.setPen(Pen(QColor(180, 188, 206), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8.5, 3.5, 13, 13));
}

void DrawNumberPlacement(QPainter& p)
{
    // Marker "1" in a box.
    p.setPen(Pen(kOutline, 1));
    p.setBrush(Vertical(0, 18, QColor(255, 255, 255), QColor(222, 228, 238)));
    p.drawRoundedRect(QRectF(1.5, 1.5, 14, 15), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(CentredText(QStringLiteral("1"), BoldFont(13), 8.5, 9));
    // Down arrow: the next number drops onto the course.
    QPainterPath arrow;
    arrow.moveTo(20.5, 1.5);
    arrow.lineTo(25.5, 1.5);
    arrow.lineTo(25.5, 8.5);
    arrow.lineTo(28.5, 8.5);
    arrow.lineTo(23, 16);
    arrow.lineTo(17.5, 8.5);
    arrow.lineTo(20.5, 8.5);
    arrow.closeSubpath();
    p.setPen(Pen(QColor(20, 90, 30), 1, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Vertical(1, 17, QColor(120, 230, 110), QColor(34, 160, 56)));
    p.drawPath(arrow);
}

// A curved arrow turning back to the left (Undo), or mirrored to the right
// (Redo), in the blue of the obstacles with a dark outline.
void DrawTurnArrow(QPainter& p, bool redo)
{
    // Drawn on a 26 x 20 plan, then fitted inside a one-pixel margin.
    QTransform fit = QTransform().translate(13, 10).scale(0.8, 0.8).translate(-13, -9.6);
    if (redo)
        fit = fit * QTransform(-1, 0, 0, 1, 26, 0);
    p.setTransform(fit);
    // The shaft: from the lower right, up and over, back to the left.
    QPainterPath shaft;
    shaft.moveTo(21.5, 17.5);
    shaft.cubicTo(24.5, 10.5, 20, 4.2, 13, 4.6);
    shaft.lineTo(9.5, 4.8);
    QPainterPathStroker stroker;
    stroker.setWidth(3.6);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath head;
    head.moveTo(2.2, 5.2);
    head.lineTo(10.6, -0.2);
    head.lineTo(10.6, 10.6);
    head.closeSubpath();
    const QPainterPath arrow = stroker.createStroke(shaft).united(head).simplified();
    p.setPen(Pen(QColor(16, 34, 110), 1.1));
    p.setBrush(Vertical(0, 18, QColor(120, 160, 255), kObstacleBlue));
    p.drawPath(arrow);
    p.resetTransform();
}

// ---------------------------------------------------------------- logo and text tile

// A smooth closed curve through the points (Catmull-Rom, as cubic Beziers).
QPainterPath SmoothOutline(const std::vector<QPointF>& pts)
{
    const int n = int(pts.size());
    QPainterPath path;
    path.moveTo(pts[0]);
    for (int i = 0; i < n; ++i) {
        const QPointF& p0 = pts[(i + n - 1) % n];
        const QPointF& p1 = pts[i];
        const QPointF& p2 = pts[(i + 1) % n];
        const QPointF& p3 = pts[(i + 2) % n];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    path.closeSubpath();
    return path;
}

// A dog in full flight, facing right: head forward, ear up, front legs
// reaching, hind legs pushing off, tail streaming.
QPainterPath DogSilhouette()
{
    const std::vector<QPointF> outline = {
        {43.2, 14.2}, {42.6, 13.2}, {40, 12.4},   {37.8, 11.2}, {36.2, 10.2}, {35.6, 10},   {35, 6.6},
        {33.4, 10.6}, {32.2, 12.8}, {29, 15.2},   {22, 15.8},   {17.5, 15.6}, {14.5, 16.2}, {11, 14.4},
        {6.5, 12.2},  {7.4, 13.8},  {11, 16.6},   {13.2, 18},   {12.2, 20},   {10, 22.6},   {5.6, 26},
        {5.4, 27.2},  {7.2, 27.2},  {11.2, 24.4}, {15.2, 22.8}, {19.2, 21.2}, {24, 22.2},   {29.2, 23.6},
        {32.6, 25},   {38.6, 26.2}, {39.8, 25.6}, {39, 24.6},   {34.6, 22.2}, {33.6, 19.6}, {35.4, 16.2},
        {39.6, 15.4}, {42.4, 15.2},
    };
    QPainterPath dog = SmoothOutline(outline);
    // The far legs, a little behind the near ones.
    QPainterPathStroker legs;
    legs.setWidth(2);
    legs.setCapStyle(Qt::RoundCap);
    legs.setJoinStyle(Qt::RoundJoin);
    QPainterPath hind;
    hind.moveTo(15, 21.5);
    hind.quadTo(13, 25, 9.8, 28.8);
    QPainterPath front;
    front.moveTo(31, 22);
    front.quadTo(34, 27.6, 38.6, 28.2);
    dog = dog.united(legs.createStroke(hind)).united(legs.createStroke(front));
    // Into the badge: a little smaller, centred above the jump.
    dog = QTransform().translate(25, 20).scale(0.86, 0.86).translate(-24.3, -18).map(dog);
    return dog.simplified();
}

void DrawLogo(QPainter& p)
{
    const QPointF c(25, 25);
    // Badge: a gold rim around a deep green disc.
    QRadialGradient rim(QPointF(18, 14), 34);
    rim.setColorAt(0, QColor(255, 236, 150));
    rim.setColorAt(1, QColor(196, 140, 30));
    p.setPen(Pen(QColor(90, 60, 12), 1));
    p.setBrush(rim);
    p.drawEllipse(c, 23.5, 23.5);
    QRadialGradient field(QPointF(20, 16), 26);
    field.setColorAt(0, QColor(84, 168, 74));
    field.setColorAt(1, QColor(22, 92, 40));
    p.setPen(Pen(QColor(90, 60, 12), 0.8));
    p.setBrush(field);
    p.drawEllipse(c, 19.5, 19.5);
    // Jump under the dog: blue wings, a red and white bar.
    p.save();
    p.setClipPath([&] { QPainterPath clip; clip.addEllipse(c, 19, 19); return clip; }());
    p.setPen(Pen(QColor(14, 26, 96), 0.8, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(60, 100, 250));
    p.drawRect(QRectF(11.5, 31.5, 3, 10));
    p.drawRect(QRectF(35.5, 31.5, 3, 10));
    p.setPen(Pen(QColor(60, 20, 20), 0.8, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kWhite);
    const QRectF bar(14.5, 34, 21, 2.6);
    p.drawRect(bar);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 40, 40));
    for (int i = 0; i < 5; i += 2)
        p.drawRect(QRectF(bar.left() + 0.4 + i * 4.2, bar.top() + 0.4, 4.2, bar.height() - 0.8));
    // Ground line.
    p.setPen(Pen(QColor(130, 200, 110), 1, Qt::FlatCap));
    p.drawLine(QPointF(6, 42), QPointF(44, 42));
    p.restore();
    // Leaping dog, with a soft dark rim so it stands off the green.
    const QPainterPath dog = DogSilhouette();
    p.setPen(Pen(QColor(10, 40, 20), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(dog);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawPath(dog);
    p.setBrush(QColor(30, 36, 50));
    p.drawEllipse(QTransform().translate(25, 20).scale(0.86, 0.86).translate(-24.3, -18).map(QPointF(38.2, 12.8)), 0.75, 0.75);
}

void EmptyTextTile()
{
    QImage tile(30, 30, QImage::Format_RGB32);
    tile.fill(QColor(208, 214, 226));
    {
        QPainter p(&tile);
        Begin(p);
        p.setPen(Pen(QColor(150, 158, 176), 1));
        p.setBrush(Vertical(0, 30, QColor(255, 255, 255), QColor(236, 240, 247)));
        p.drawRoundedRect(QRectF(0.5, 0.5, 29, 29), 3, 3);
        DrawLetters(p, 2, 26, 18, 12, QStringLiteral("DejaVu Sans"));
        // Two grey lines: the text still to be written.
        p.setPen(Pen(QColor(176, 184, 202), 1.4));
        p.drawLine(QPointF(5, 21.5), QPointF(25, 21.5));
        p.drawLine(QPointF(5, 25), QPointF(18, 25));
    }
    Save(tile.convertToFormat(QImage::Format_RGB888), QStringLiteral("bitmaps/447.png"));
}

// ---------------------------------------------------------------- bank bitmaps

// Corner masks of the sunken box. The corner is a quarter circle of radius
// 9.5 around the pixel (9, 9) of the top left mask (mirrored for the
// others); within 5 pixels of it the shade follows the straight edges:
// 125 at the outer edge, 25 steps inwards, darker on the top and left sides
// and lighter on the bottom and right, blending with the angle between them.
void CornerMask(int id, bool right, bool bottom)
{
    QImage mask(10, 10, QImage::Format_RGB32);
    const double horizontalSide = bottom ? 1.0 : -1.0;  // top edge darkens, bottom lightens
    const double verticalSide = right ? 1.0 : -1.0;     // left edge darkens, right lightens
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const int u = right ? 9 - j : j;
            const int v = bottom ? 9 - i : i;
            const double dx = 9 - u;
            const double dy = 9 - v;
            const double depth = 9.5 - std::hypot(dx, dy);
            if (depth <= 0 || depth >= 5) {
                mask.setPixel(j, i, qRgb(255, 0, 0));
                continue;
            }
            const double w = std::atan2(dx, dy) / (kPi / 2);  // 0 on the top/bottom side, 1 on the left/right side
            const double side = (1 - w) * horizontalSide + w * verticalSide;
            const double steps = std::clamp(depth - 0.5, 0.0, 4.0);
            const int f = int(std::lround(125 + 25 * steps * side));
            mask.setPixel(j, i, qRgb(f, f, f));
        }
    }
    Save(mask.convertToFormat(QImage::Format_RGB888), QStringLiteral("bitmaps/%1.png").arg(id));
}

void ButtonStrip()
{
    QImage strip(1, 25, QImage::Format_RGB32);
    strip.setPixel(0, 0, qRgb(255, 0, 0));
    strip.setPixel(0, 24, qRgb(255, 0, 0));
    for (int row = 1; row <= 23; ++row) {
        const double t = std::clamp((row - 3) / 18.0, 0.0, 1.0);
        auto lerp = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        strip.setPixel(0, row, qRgb(lerp(76, 112), lerp(95, 127), lerp(130, 160)));
    }
    Save(strip.convertToFormat(QImage::Format_RGB888), QStringLiteral("bitmaps/422.png"));
}

// Smooth value noise on a lattice of `cells` x `cells` that wraps around, so
// the noise repeats every `size` pixels.
struct PeriodicNoise {
    int cells;
    double size;
    std::vector<double> lattice;
    PeriodicNoise(int cells_, double size_, quint32 seed) : cells(cells_), size(size_), lattice(size_t(cells_) * cells_)
    {
        QRandomGenerator rng(seed);
        for (double& v : lattice)
            v = rng.generateDouble();
    }
    double at(double x, double y) const
    {
        const double fx = x / size * cells;
        const double fy = y / size * cells;
        const int x0 = int(std::floor(fx));
        const int y0 = int(std::floor(fy));
        auto smooth = [](double t) { return t * t * (3 - 2 * t); };
        const double tx = smooth(fx - x0);
        const double ty = smooth(fy - y0);
        auto v = [&](int i, int j) {
            i = ((i % cells) + cells) % cells;
            j = ((j % cells) + cells) % cells;
            return lattice[size_t(j) * cells + i];
        };
        const double a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * tx;
        const double b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * tx;
        return a + (b - a) * ty;
    }
};

void Grass()
{
    const int n = 600;
    QImage grass(n, n, QImage::Format_RGB32);
    // Ground tone: several octaves of wrapping noise.
    const PeriodicNoise broad(6, n, 11), middle(15, n, 12), fine(40, n, 13), grain(120, n, 14);
    const QColor dark(56, 112, 42), light(98, 156, 62);
    for (int y = 0; y < n; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(grass.scanLine(y));
        for (int x = 0; x < n; ++x) {
            double t = 0.42 * broad.at(x, y) + 0.28 * middle.at(x, y) + 0.18 * fine.at(x, y) +
                       0.12 * grain.at(x, y);
            t = std::clamp((t - 0.5) * 1.6 + 0.5, 0.0, 1.0);
            auto lerp = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
            row[x] = qRgb(lerp(dark.red(), light.red()), lerp(dark.green(), light.green()),
                          lerp(dark.blue(), light.blue()));
        }
    }
    // Blades: short strokes, each drawn again across the edges it crosses so
    // the picture continues seamlessly when tiled.
    QPainter p(&grass);
    Begin(p);
    QRandomGenerator rng(400);
    const PeriodicNoise lean(8, n, 15);
    for (int i = 0; i < 52000; ++i) {
        const double x = rng.generateDouble() * n;
        const double y = rng.generateDouble() * n;
        const double length = 3 + rng.generateDouble() * 6;
        const double angle = (lean.at(x, y) - 0.5) * 1.4 + (rng.generateDouble() - 0.5) * 0.9;
        const QPointF tipOffset(std::sin(angle) * length, -std::cos(angle) * length);
        const double shade = rng.generateDouble();
        QColor c;
        if (shade < 0.42)
            c = QColor(40, 92, 32, 120);
        else if (shade < 0.9)
            c = QColor(112, 172, 70, 110);
        else
            c = QColor(160, 206, 104, 120);
        p.setPen(Pen(c, 0.9 + rng.generateDouble() * 0.5));
        QPainterPath blade;
        blade.moveTo(x, y);
        blade.quadTo(x + tipOffset.x() * 0.2, y + tipOffset.y() * 0.6, x + tipOffset.x(), y + tipOffset.y());
        const QRectF box = blade.boundingRect().adjusted(-2, -2, 2, 2);
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                if (box.translated(ox * n, oy * n).intersects(QRectF(0, 0, n, n)))
                    p.drawPath(blade.translated(ox * n, oy * n));
    }
    p.end();
    Save(grass.convertToFormat(QImage::Format_RGB888), QStringLiteral("bitmaps/400.png"));
}

// ---------------------------------------------------------------- cursors

// Cursor shapes: dark ink with a white rim, on a transparent 32 x 32 image.
void Cursor(int id, const QPainterPath& shape, const QColor& fill, const DrawFn& details = {})
{
    QImage image = Layer(32, 32);
    {
        QPainter p(&image);
        Begin(p);
        p.setPen(Pen(QColor(255, 255, 255), 4.2));
        p.setBrush(QColor(255, 255, 255));
        p.drawPath(shape);
        p.setPen(Pen(QColor(20, 22, 28), 1.2));
        p.setBrush(fill);
        p.drawPath(shape);
        if (details)
            details(p);
    }
    Save(image.convertToFormat(QImage::Format_ARGB32), QStringLiteral("cursors/%1.png").arg(id));
}

QPainterPath RoundedFinger(double x, double top, double bottom, double width)
{
    QPainterPath f;
    f.addRoundedRect(QRectF(x - width / 2, top, width, bottom - top), width / 2, width / 2);
    return f;
}

void PointingHand()
{
    // Index finger up, its tip at (12, 4).
    QPainterPath hand = RoundedFinger(12, 3.2, 17, 4.2);
    hand = hand.united(RoundedFinger(16.2, 11, 19, 4));
    hand = hand.united(RoundedFinger(20.2, 12, 20, 4));
    hand = hand.united(RoundedFinger(24.1, 13.5, 21, 3.8));
    QPainterPath palm;
    palm.moveTo(9.9, 14);
    palm.lineTo(26, 16);
    palm.lineTo(26, 22);
    palm.cubicTo(26, 25, 24, 27.5, 22.5, 28.5);
    palm.lineTo(13, 28.5);
    palm.cubicTo(11, 26, 8, 22, 5.5, 19.5);
    palm.cubicTo(4, 18, 5.5, 15.5, 7.5, 16.5);
    palm.lineTo(10, 18.5);
    palm.closeSubpath();
    hand = hand.united(palm).simplified();
    Cursor(218, hand, QColor(255, 255, 255), [](QPainter& p) {
        p.setPen(Pen(QColor(20, 22, 28), 0.9, Qt::FlatCap));
        for (double x : {14.1, 18.2, 22.2})
            p.drawLine(QPointF(x, 15), QPointF(x, 19));
    });
}

void ClosedHand()
{
    // A fist seen from the back, knuckles up, centred under (15, 9).
    QPainterPath fist;
    for (int i = 0; i < 4; ++i)
        fist = fist.united(RoundedFinger(9.6 + i * 3.8, 8.6, 17, 3.9));
    QPainterPath palm;
    palm.addRoundedRect(QRectF(7.6, 12.5, 16.4, 13.5), 4, 4);
    fist = fist.united(palm);
    QPainterPath thumb;
    thumb.moveTo(7.8, 15);
    thumb.cubicTo(5, 15, 4, 18, 6, 20);
    thumb.lineTo(9, 22);
    thumb.lineTo(9, 15);
    thumb.closeSubpath();
    fist = fist.united(thumb).simplified();
    Cursor(222, fist, QColor(255, 255, 255), [](QPainter& p) {
        p.setPen(Pen(QColor(20, 22, 28), 0.9, Qt::FlatCap));
        for (double x : {11.5, 15.3, 19.1})
            p.drawLine(QPointF(x, 10.5), QPointF(x, 14));
    });
}

void RingCursor()
{
    // A ring around the hot spot (15, 13) with a dot in the middle.
    QImage image = Layer(32, 32);
    {
        QPainter p(&image);
        Begin(p);
        const QPointF c(15.5, 13.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(QColor(255, 255, 255), 5));
        p.drawEllipse(c, 8, 8);
        p.setPen(Pen(QColor(20, 22, 28), 2.2));
        p.drawEllipse(c, 8, 8);
        p.setPen(Pen(QColor(255, 255, 255), 1));
        p.setBrush(QColor(20, 22, 28));
        p.drawEllipse(c, 1.8, 1.8);
    }
    Save(image.convertToFormat(QImage::Format_ARGB32), QStringLiteral("cursors/242.png"));
}

void CurvedArrow()
{
    // Arrow head with its tip at (17, 3), its shaft curving down to the left.
    const QPointF tip(17.5, 3.5);
    QPainterPath shaft;
    shaft.moveTo(19.8, 9.5);
    shaft.cubicTo(19.8, 19, 14, 24, 5, 24.5);
    shaft.lineTo(5, 20);
    shaft.cubicTo(11.5, 19.5, 15.2, 15.5, 15.2, 9.5);
    shaft.closeSubpath();
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(24.5, 10.2);
    arrow.lineTo(10.5, 10.2);
    arrow.closeSubpath();
    arrow = arrow.united(shaft).simplified();
    Cursor(243, arrow, QColor(20, 22, 28));
}

void BlankCursor()
{
    QImage image = Layer(32, 32);
    Save(image.convertToFormat(QImage::Format_ARGB32), QStringLiteral("cursors/110.png"));
}

// The desktop icon: the logo at the usual sizes of the hicolor theme, drawn
// at each size (not scaled from one picture) on a transparent background.
void DesktopIcons(const QString& iconsDir)
{
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image = Layer(size, size);
        {
            QPainter p(&image);
            Begin(p);
            p.scale(size / 50.0, size / 50.0);
            DrawLogo(p);
        }
        SaveAs(image.convertToFormat(QImage::Format_ARGB32),
               QStringLiteral("%1/hicolor/%2x%2/apps/velmora.png").arg(iconsDir).arg(size));
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: velmora_artwork RES_DIR [ICONS_DIR]\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);

    // Side column.
    Icon(436, 24, 24, DrawClipboard);
    Icon(420, 21, 21, DrawGrassPatch);
    Icon(169, 24, 24, DrawPencil);
    Icon(424, 20, 20, [](QPainter& p) { DrawPathArrow(p, kWhite, QColor(30, 38, 62, 150), false); });
    Icon(238, 25, 25, DrawRedCross);
    Icon(438, 30, 21, DrawTextCard);
    Icon(437, 20, 18, DrawNumberBox);
    Icon(430, 21, 21, DrawDistance);
    Icon(191, 21, 21, DrawFolder);
    Icon(268, 21, 21, DrawFloppy);
    Icon(198, 21, 21, DrawPrinter);
    Icon(145, 21, 21, DrawQuestion);
    Icon(462, 21, 21, DrawStopwatch);
    Icon(463, 21, 21, DrawCourseSheet);
    // Top row.
    Icon(397, 30, 20, DrawJump);
    Icon(404, 30, 20, DrawOxer);
    Icon(406, 30, 20, DrawWall);
    Icon(408, 30, 20, DrawLongJump);
    Icon(407, 30, 20, DrawTyre);
    Icon(410, 30, 20, DrawWeave);
    Icon(418, 30, 20, DrawTunnel);
    Icon(399, 30, 20, DrawChute);
    Icon(411, 30, 20, DrawWalk);
    Icon(412, 30, 20, DrawRamp);
    Icon(413, 30, 20, DrawSeeSaw);
    Icon(414, 30, 20, DrawTable);
    Icon(448, 30, 18, DrawNumberPlacement);
    Icon(423, 20, 20, [](QPainter& p) { DrawPathArrow(p, kInk, QColor(0, 0, 0, 0), false); });
    Icon(441, 20, 20, [](QPainter& p) { DrawPathArrow(p, kInk, QColor(0, 0, 0, 0), true); });
    Icon(442, 20, 20, [](QPainter& p) { DrawPathArrow(p, kWhite, QColor(30, 38, 62, 150), true); });
    Icon(460, 26, 20, [](QPainter& p) { DrawTurnArrow(p, false); });
    Icon(461, 26, 20, [](QPainter& p) { DrawTurnArrow(p, true); });
    // Logo, empty text tile, bank bitmaps.
    Icon(426, 50, 50, DrawLogo);
    EmptyTextTile();
    CornerMask(156, false, false);
    CornerMask(202, true, false);
    CornerMask(203, false, true);
    CornerMask(201, true, true);
    ButtonStrip();
    Grass();
    // Cursors.
    PointingHand();
    ClosedHand();
    RingCursor();
    CurvedArrow();
    BlankCursor();
    if (argc == 3)
        DesktopIcons(QString::fromLocal8Bit(argv[2]));
    return g_failures ? 1 : 0;
}
