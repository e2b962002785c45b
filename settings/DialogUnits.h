// Positions of the dialog templates are in dialog units: a quarter of the
// dialog font's average character width across, an eighth of its height
// down. This maps them onto pixels of the font the dialog really uses.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }
    QRect Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }
    QSize Size(int width, int height) const { return QSize(X(width), Y(height)); }

private:
    int m_baseX;  // average character width, pixels
    int m_baseY;  // character height, pixels
};
