// The program's bitmaps and cursors: present, the right sizes, the right key
// colours; the grass picture tiles without a seam. Also writes contact sheets
// of the artwork, drawn with the panel's own raster code, to build/artifacts/.
#include "app/VelmoraApp.h"
#include "render/Surface.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

enum class Kind { Icon, Logo, Mask, Strip, Picture };

struct Bitmap {
    int id;
    int width;
    int height;
    Kind kind;
};

// Every bitmap the program loads.
const Bitmap kBitmaps[] = {
    {436, 24, 24, Kind::Icon}, {420, 21, 21, Kind::Icon}, {169, 24, 24, Kind::Icon}, {424, 20, 20, Kind::Icon},
    {238, 25, 25, Kind::Icon}, {438, 30, 21, Kind::Icon}, {437, 20, 18, Kind::Icon}, {430, 21, 21, Kind::Icon},
    {191, 21, 21, Kind::Icon}, {268, 21, 21, Kind::Icon}, {198, 21, 21, Kind::Icon}, {145, 21, 21, Kind::Icon},
    {462, 21, 21, Kind::Icon}, {463, 21, 21, Kind::Icon},
    {397, 30, 20, Kind::Icon}, {404, 30, 20, Kind::Icon}, {406, 30, 20, Kind::Icon}, {408, 30, 20, Kind::Icon},
    {407, 30, 20, Kind::Icon}, {410, 30, 20, Kind::Icon}, {418, 30, 20, Kind::Icon}, {399, 30, 20, Kind::Icon},
    {411, 30, 20, Kind::Icon}, {412, 30, 20, Kind::Icon}, {413, 30, 20, Kind::Icon}, {414, 30, 20, Kind::Icon},
    {448, 30, 18, Kind::Icon}, {423, 20, 20, Kind::Icon}, {441, 20, 20, Kind::Icon}, {442, 20, 20, Kind::Icon},
    {460, 26, 20, Kind::Icon}, {461, 26, 20, Kind::Icon},
    {426, 50, 50, Kind::Logo},  {447, 30, 30, Kind::Picture}, {400, 600, 600, Kind::Picture},
    {156, 10, 10, Kind::Mask},  {202, 10, 10, Kind::Mask},    {203, 10, 10, Kind::Mask},
    {201, 10, 10, Kind::Mask},  {422, 1, 25, Kind::Strip},
};

struct CursorArt {
    int id;
    int hotX;
    int hotY;
};
const CursorArt kCursors[] = {{218, 12, 4}, {222, 15, 9}, {242, 15, 13}, {243, 17, 3}};

QImage LoadBitmap(int id)
{
    return QImage(QStringLiteral(":/bitmaps/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

QImage LoadCursor(int id)
{
    return QImage(QStringLiteral(":/cursors/%1.png").arg(id)).convertToFormat(QImage::Format_ARGB32);
}

bool IsKey(QRgb c) { return qGreen(c) == 0 && qBlue(c) == 0; }
bool IsTransparentKey(QRgb c) { return IsKey(c) && qRed(c) == 255; }
bool IsEdgeKey(QRgb c) { return IsKey(c) && qRed(c) < 255; }

// True when `p` looks like the transparent key mixed with the neighbouring
// subject colour `q` (between 20 % and 90 % key): an antialiasing fringe that
// would show as a pink seam on the button face.
bool LooksLikeKeyBlend(QRgb p, QRgb q)
{
    for (int step = 20; step <= 90; ++step) {
        const double t = step / 100.0;
        const double r = t * 255 + (1 - t) * qRed(q);
        const double g = (1 - t) * qGreen(q);
        const double b = (1 - t) * qBlue(q);
        const double error = std::max({std::abs(r - qRed(p)), std::abs(g - qGreen(p)), std::abs(b - qBlue(p))});
        if (error <= 8)
            return true;
    }
    return false;
}

// ------------------------------------------------------------ presence and size

TEST(Artwork, EveryBitmapExistsWithItsSize)
{
    for (const Bitmap& b : kBitmaps) {
        SCOPED_TRACE(b.id);
        const QImage image = LoadBitmap(b.id);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), b.width);
        EXPECT_EQ(image.height(), b.height);
    }
    // Nothing under the bitmaps prefix that the program does not load.
    const QStringList files = QDir(QStringLiteral(":/bitmaps")).entryList(QDir::Files);
    EXPECT_EQ(files.size(), int(std::size(kBitmaps))) << files.join(QLatin1Char(' ')).toStdString();
}

TEST(Artwork, BitmapsAreOpaque)
{
    // The program reads three bytes per pixel: an alpha channel would be lost.
    for (const Bitmap& b : kBitmaps) {
        SCOPED_TRACE(b.id);
        const QImage image(QStringLiteral(":/bitmaps/%1.png").arg(b.id));
        EXPECT_FALSE(image.hasAlphaChannel());
    }
}

// ------------------------------------------------------------ keyed icons

TEST(Artwork, IconsUseOnlyLegalKeyColoursAroundTheSubject)
{
    int edgePixels = 0;
    for (const Bitmap& b : kBitmaps) {
        if (b.kind != Kind::Icon && b.kind != Kind::Logo)
            continue;
        SCOPED_TRACE(b.id);
        const QImage image = LoadBitmap(b.id);
        ASSERT_FALSE(image.isNull());
        const int w = image.width();
        const int h = image.height();
        auto at = [&](int x, int y) { return image.pixel(x, y); };
        auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
        int transparent = 0;
        int subject = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = at(x, y);
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                // The outermost ring is background: transparent or an edge.
                if (border)
                    EXPECT_TRUE(IsKey(c)) << "subject on the border at " << x << "," << y;
                const int nx[4] = {x - 1, x + 1, x, x};
                const int ny[4] = {y, y, y - 1, y + 1};
                if (IsTransparentKey(c)) {
                    ++transparent;
                } else if (IsEdgeKey(c)) {
                    ++edgePixels;
                    // Edge pixels sit on an outline: next to a subject pixel.
                    bool touches = false;
                    for (int k = 0; k < 4; ++k)
                        touches = touches || (inside(nx[k], ny[k]) && !IsKey(at(nx[k], ny[k])));
                    EXPECT_TRUE(touches) << "stray edge pixel at " << x << "," << y;
                } else {
                    ++subject;
                    // A subject pixel next to the transparent key is no mix of key red
                    // and its subject neighbours.
                    bool nextToKey = false;
                    for (int k = 0; k < 4; ++k)
                        nextToKey = nextToKey || (inside(nx[k], ny[k]) && IsTransparentKey(at(nx[k], ny[k])));
                    if (!nextToKey)
                        continue;
                    for (int k = 0; k < 4; ++k) {
                        if (!inside(nx[k], ny[k]) || IsKey(at(nx[k], ny[k])))
                            continue;
                        EXPECT_FALSE(LooksLikeKeyBlend(c, at(nx[k], ny[k])))
                            << "reddish fringe at " << x << "," << y << ": " << std::hex << c;
                    }
                }
            }
        }
        // A real picture on a transparent background.
        EXPECT_GT(transparent, w * h / 10);
        EXPECT_GT(subject, w * h / 10);
    }
    // The antialiased outlines are carried by edge pixels.
    EXPECT_GT(edgePixels, 200);
}

TEST(Artwork, IconsStayOnTheButtonFaceAndClearOfTheLabel)
{
    // Icons sit at (left + 5, top + 2) on 24-pixel faces: rows 22 and below
    // would cover the bottom edge. On the wide buttons the label starts at
    // left + 30, so their icons keep to columns below 25.
    const int wide[] = {436, 420, 169, 424, 238, 438, 437, 430, 191, 268, 198, 145, 462, 463, 423, 441, 442};
    for (const Bitmap& b : kBitmaps) {
        if (b.kind != Kind::Icon)
            continue;
        SCOPED_TRACE(b.id);
        const bool onWide = std::find(std::begin(wide), std::end(wide), b.id) != std::end(wide);
        const QImage image = LoadBitmap(b.id);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (IsTransparentKey(image.pixel(x, y)))
                    continue;
                EXPECT_LE(y, 21) << x << "," << y;
                if (onWide)
                    EXPECT_LE(x, 24) << x << "," << y;
            }
    }
}

TEST(Artwork, KeyBlendDetectorSeesAFringe)
{
    // The detector above must recognise what it is looking for.
    const QRgb subject = qRgb(250, 250, 250);
    EXPECT_TRUE(LooksLikeKeyBlend(qRgb(252, 125, 125), subject));   // half key, half white
    EXPECT_TRUE(LooksLikeKeyBlend(qRgb(180, 60, 120), qRgb(120, 100, 200)));
    EXPECT_FALSE(LooksLikeKeyBlend(qRgb(200, 200, 200), subject));  // a grey shade of white
    EXPECT_FALSE(LooksLikeKeyBlend(qRgb(116, 12, 18), qRgb(226, 34, 36)));  // dark rim of a red shape
}

TEST(Artwork, EmptyTextTileIsALightCardWithRedGreenAndBlueLetters)
{
    // The tile is copied as it is, without keys: its background is what shows.
    const QImage tile = LoadBitmap(447);
    ASSERT_EQ(tile.size(), QSize(30, 30));
    int light = 0, red = 0, green = 0, blue = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const QRgb c = tile.pixel(x, y);
            EXPECT_FALSE(IsTransparentKey(c)) << x << "," << y;
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            if (std::min({r, g, b}) > 200)
                ++light;
            red += r > g + 80 && r > b + 80;
            green += g > r + 60 && g > b + 60;
            blue += b > r + 80 && b > g + 40;
        }
    EXPECT_GT(light, 30 * 30 / 2);
    EXPECT_GT(red, 8);
    EXPECT_GT(green, 8);
    EXPECT_GT(blue, 8);
}

// ------------------------------------------------------------ masks and strip

TEST(Artwork, CornerMasksHoldTheShadeOfTheStraightEdges)
{
    struct Probe {
        int id;
        int x;
        int y;
        int factor;  // byte 0, or -1 for the transparent key
    };
    const Probe probes[] = {
        // Top left: darker inwards on both sides.
        {156, 9, 0, 125}, {156, 9, 4, 25}, {156, 0, 9, 125}, {156, 4, 9, 25},
        {156, 0, 0, -1},  {156, 9, 5, -1}, {156, 9, 9, -1},
        // Top right: the top darkens, the right side lightens.
        {202, 0, 0, 125}, {202, 0, 4, 25}, {202, 9, 9, 125}, {202, 5, 9, 225},
        {202, 9, 0, -1},  {202, 0, 9, -1},
        // Bottom left: the left side darkens, the bottom lightens.
        {203, 0, 0, 125}, {203, 4, 0, 25}, {203, 9, 9, 125}, {203, 9, 5, 225},
        {203, 0, 9, -1},  {203, 9, 0, -1},
        // Bottom right: lighter inwards on both sides.
        {201, 9, 0, 125}, {201, 5, 0, 225}, {201, 0, 9, 125}, {201, 0, 5, 225},
        {201, 9, 9, -1},  {201, 0, 0, -1},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.id << " at " << p.x << "," << p.y);
        const QRgb c = LoadBitmap(p.id).pixel(p.x, p.y);
        if (p.factor < 0) {
            EXPECT_EQ(c & 0xFFFFFF, 0xFF0000u);
        } else {
            EXPECT_NE(qRed(c), 255);
            EXPECT_EQ(qBlue(c), p.factor);
        }
    }
    // Every stamped pixel carries a factor between the lightest and darkest edge.
    for (int id : {156, 201, 202, 203}) {
        const QImage mask = LoadBitmap(id);
        int stamped = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const QRgb c = mask.pixel(x, y);
                if (qRed(c) == 255) {
                    EXPECT_EQ(c & 0xFFFFFF, 0xFF0000u) << id;
                    continue;
                }
                ++stamped;
                EXPECT_GE(qBlue(c), 25) << id;
                EXPECT_LE(qBlue(c), 225) << id;
            }
        // A quarter ring five pixels deep.
        EXPECT_GT(stamped, 35) << id;
        EXPECT_LT(stamped, 65) << id;
    }
}

TEST(Artwork, ButtonStripRunsFromDarkToLightSlateBlue)
{
    const QImage strip = LoadBitmap(422);
    ASSERT_EQ(strip.height(), 25);
    EXPECT_EQ(strip.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(strip.pixel(0, 24) & 0xFFFFFF, 0xFF0000u);
    for (int row : {1, 2, 3})
        EXPECT_EQ(strip.pixel(0, row) & 0xFFFFFF, qRgb(76, 95, 130) & 0xFFFFFF) << row;
    for (int row : {21, 22, 23})
        EXPECT_EQ(strip.pixel(0, row) & 0xFFFFFF, qRgb(112, 127, 160) & 0xFFFFFF) << row;
    for (int row = 2; row <= 23; ++row) {
        const QRgb a = strip.pixel(0, row - 1);
        const QRgb b = strip.pixel(0, row);
        EXPECT_GE(qRed(b), qRed(a)) << row;
        EXPECT_GE(qGreen(b), qGreen(a)) << row;
        EXPECT_GE(qBlue(b), qBlue(a)) << row;
    }
}

// ------------------------------------------------------------ grass

// Mean absolute difference (all three components) between two columns or rows.
double LineDifference(const QImage& image, bool columns, int a, int b)
{
    const int n = columns ? image.height() : image.width();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const QRgb p = columns ? image.pixel(a, i) : image.pixel(i, a);
        const QRgb q = columns ? image.pixel(b, i) : image.pixel(i, b);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
    return sum / n;
}

TEST(Artwork, GrassTilesWithoutASeam)
{
    const QImage grass = LoadBitmap(400);
    ASSERT_EQ(grass.width(), 600);
    ASSERT_EQ(grass.height(), 600);
    for (bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        // How much neighbouring lines inside the picture differ, typically.
        std::vector<double> interior;
        for (int i = 0; i + 1 < 600; ++i)
            interior.push_back(LineDifference(grass, columns, i, i + 1));
        double mean = 0;
        for (double d : interior)
            mean += d;
        mean /= interior.size();
        double variance = 0;
        for (double d : interior)
            variance += (d - mean) * (d - mean);
        const double sd = std::sqrt(variance / interior.size());
        const double limit = mean + 3 * sd;
        // The last line continues into the first one like any two neighbours...
        EXPECT_LE(LineDifference(grass, columns, 599, 0), limit);
        // ...while unrelated lines, as a seam would be, differ clearly more.
        EXPECT_GT(LineDifference(grass, columns, 150, 450), limit);
        // A texture, not a flat colour.
        EXPECT_GT(mean, 6.0);
    }
    // Green.
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 600; x += 7) {
            const QRgb c = grass.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    EXPECT_GT(g, 1.3 * r);
    EXPECT_GT(g, 1.8 * b);
}

// ------------------------------------------------------------ cursors

TEST(Artwork, CursorsAreOutlinedShapesOnTransparency)
{
    for (const CursorArt& c : kCursors) {
        SCOPED_TRACE(c.id);
        const QImage image = LoadCursor(c.id);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_TRUE(QImage(QStringLiteral(":/cursors/%1.png").arg(c.id)).hasAlphaChannel());
        int clear = 0, dark = 0, white = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 0)
                    ++clear;
                else if (qAlpha(p) == 255 && qGray(p) < 60)
                    ++dark;
                else if (qAlpha(p) == 255 && qGray(p) > 235)
                    ++white;
            }
        EXPECT_GT(clear, 400);
        EXPECT_GT(dark, 20);   // the dark outline or body
        EXPECT_GT(white, 30);  // the white rim that shows it on grass and dark lines
        // The hot spot lies on the shape (within a pixel).
        bool onShape = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                onShape = onShape || qAlpha(image.pixel(c.hotX + dx, c.hotY + dy)) == 255;
        EXPECT_TRUE(onShape);
        // Nothing touches the image border, so the rim is complete.
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(qAlpha(image.pixel(i, 0)), 0);
            EXPECT_EQ(qAlpha(image.pixel(i, 31)), 0);
            EXPECT_EQ(qAlpha(image.pixel(0, i)), 0);
            EXPECT_EQ(qAlpha(image.pixel(31, i)), 0);
        }
    }
    const QImage blank = LoadCursor(110);
    ASSERT_FALSE(blank.isNull());
    EXPECT_EQ(blank.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(qAlpha(blank.pixel(x, y)), 0) << x << "," << y;
}

// ------------------------------------------------------------ contact sheets

QString ArtifactPath(const QString& name)
{
    const QString dir = QStringLiteral(VELMORA_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// Writes the picture as it is and enlarged (pixels kept square) for judging.
void SaveSheet(const QImage& sheet, const QString& name, int zoom)
{
    ASSERT_TRUE(sheet.save(ArtifactPath(name + QStringLiteral(".png"))));
    ASSERT_TRUE(sheet.scaled(sheet.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(ArtifactPath(name + QStringLiteral("-x%1.png").arg(zoom))));
}

// The label beside the icon on the wide buttons.
QString WideLabel(int id)
{
    switch (id) {
    case 436: return QStringLiteral("Setup");
    case 420: return QStringLiteral("Green Backgr.");
    case 169: return QStringLiteral("New Design");
    case 424: return QStringLiteral("Delete Path");
    case 238: return QStringLiteral("Delete Selected");
    case 438: return QStringLiteral("Edit Text");
    case 437: return QStringLiteral("Hide Numbers");
    case 430: return QStringLiteral("Hide Distances");
    case 191: return QStringLiteral("Open");
    case 268: return QStringLiteral("Save");
    case 198: return QStringLiteral("Print");
    case 145: return QStringLiteral("Help");
    case 462: return QStringLiteral("Course Check");
    case 463: return QStringLiteral("Course Sheet");
    case 423: return QStringLiteral("Black Solid");
    case 441: return QStringLiteral("Black Dash");
    case 442: return QStringLiteral("White Dash");
    default: return QString();
    }
}

// A button drawn the way the panel draws it: face, icon, label.
void DrawSampleButton(DibSurface* s, int id, int left, int top, bool hovered, bool pressed, bool enabled)
{
    const QString label = WideLabel(id);
    const int width = label.isEmpty() ? 36 : 130;
    const int t = pressed ? top + 2 : top;
    DrawButtonBar(theApp->m_bank, s, left, t, width, 24, pressed, hovered);
    BlitKeyedResource(theApp->m_bank, id, s, left + 5, t + 2, hovered, enabled);
    if (!label.isEmpty())
        DrawSurfaceText(s, 13, false, enabled ? 0xFFFFFF : 0xA0A0A0, left + 30, t + 4, label);
}

TEST(ArtworkSheet, PanelIconsOnTheirButtons)
{
    CVelmoraApp app;
    app.m_bank.LoadBitmaps();
    // One row per icon: normal, hovered, pressed, disabled, disabled and hovered.
    std::vector<int> icons;
    for (const Bitmap& b : kBitmaps)
        if (b.kind == Kind::Icon)
            icons.push_back(b.id);
    const int cell = 140;
    DibSurface* s = CreateDibSurface(5 * cell + 6, int(icons.size()) * 30 + 8);
    s->image.fill(QColor(110, 128, 166));
    const struct {
        bool hovered, pressed, enabled;
    } states[5] = {{false, false, true}, {true, false, true}, {false, true, true}, {false, false, false},
                   {true, false, false}};
    for (size_t i = 0; i < icons.size(); ++i)
        for (int k = 0; k < 5; ++k)
            DrawSampleButton(s, icons[i], 4 + k * cell, 4 + int(i) * 30, states[k].hovered, states[k].pressed,
                             states[k].enabled);
    SaveSheet(s->image, QStringLiteral("icons"), 4);
    DestroyDibSurface(s);
}

TEST(ArtworkSheet, WindowCornerWithLogoButtonsFieldAndCursors)
{
    CVelmoraApp app;
    app.m_bank.LoadBitmaps();
    const int w = 560, h = 330, fieldLeft = 150, fieldTop = 55, fieldWidth = 390, fieldHeight = 260;
    DibSurface* s = CreateDibSurface(w, h);
    s->image.fill(Qt::black);
    // Background, logo and version as the window draws them.
    DrawGradientFrame(s, 0x7D5A46, 0xC8AAA0, fieldLeft, fieldTop, fieldLeft + fieldWidth, fieldTop + fieldHeight);
    BlitKeyedResource(theApp->m_bank, 426, s, 25, 5, false, true);
    DrawSurfaceText(s, 13, false, 0x80FFFF, 85, 25, QStringLiteral("V.2.1."));
    // Side column and part of the top row.
    const int side[] = {436, 420, 169, 424, 238, 438};
    for (int k = 0; k < 6; ++k)
        DrawSampleButton(s, side[k], 8, 75 + k * 30, k == 2, k == 1, k != 4);
    const int top[] = {397, 404, 406, 408, 407, 410, 418};
    for (int k = 0; k < 7; ++k)
        DrawSampleButton(s, top[k], fieldLeft + 114 + k * 42, 20, k == 3, false, true);
    // The field: grass, the sunken frame, the empty text tile, cursors.
    SmoothSurface* field = CreateSmoothSurface(fieldWidth, fieldHeight);
    TileImage(field, app.m_bank.m_pGrass, fieldWidth, fieldHeight);
    CopyRegion(field, s, fieldLeft, fieldTop, fieldWidth, fieldHeight, 0, 0);
    DestroySmoothSurface(field);
    DrawBevelBox(theApp->m_bank, s, fieldLeft - 6, fieldTop - 6, fieldWidth + 12, fieldHeight + 12);
    {
        QPainter p(&s->image);
        p.fillRect(QRect(fieldLeft + 20, fieldTop + 150, 230, 90), Qt::white);
        p.drawImage(fieldLeft + 30, fieldTop + 160, LoadBitmap(447));
        for (int k = 0; k < 5; ++k) {
            const int id = k < 4 ? kCursors[k].id : 110;
            p.drawImage(QPoint(fieldLeft + 30 + k * 44, fieldTop + 40), LoadCursor(id));
            p.drawImage(QPoint(fieldLeft + 70 + k * 36, fieldTop + 200), LoadCursor(id));
        }
    }
    SaveSheet(s->image, QStringLiteral("artwork"), 2);
    DestroyDibSurface(s);
}

TEST(ArtworkSheet, GrassCornerWhereFourTilesMeet)
{
    const QImage grass = LoadBitmap(400);
    QImage tiled(1200, 1200, QImage::Format_RGB32);
    {
        QPainter p(&tiled);
        for (int ty = 0; ty < 2; ++ty)
            for (int tx = 0; tx < 2; ++tx)
                p.drawImage(tx * 600, ty * 600, grass);
    }
    SaveSheet(tiled.copy(600 - 120, 600 - 120, 240, 240), QStringLiteral("grass-seam"), 2);
}

}  // namespace
