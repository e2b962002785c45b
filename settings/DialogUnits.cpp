#include "settings/DialogUnits.h"

#include <QFontMetrics>

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_baseX = qMax(4, (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2);
    m_baseY = qMax(8, metrics.height());
}
