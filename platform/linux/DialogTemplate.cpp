/*
 * Takes two measures of the dialog's font when constructed and turns template rectangles into
 * pixels with them; a font set on the dialog later needs a new object.
 */
#include "platform/linux/DialogTemplate.h"

#include "platform/DialogUnits.h"

#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>

CDialogTemplate::CDialogTemplate(const QWidget& dialog)
{
    const QFontMetricsF metrics(dialog.font());
    m_charWidth = metrics.averageCharWidth();
    m_fontHeight = metrics.height();
}

void CDialogTemplate::Place(QWidget* control, int x, int y, int width, int height) const
{
    const PixelRect r = DialogUnitsToPixels(x, y, width, height, m_charWidth, m_fontHeight);
    const QSize hint = control->sizeHint();
    // Each side is compared by itself: a cell of 80 by 20 pixels with a hint of 95 by 18 becomes
    // 95 by 20.
    control->setGeometry(r.x, r.y, std::max(r.width, hint.width()), std::max(r.height, hint.height()));
}

QSize CDialogTemplate::Size(int width, int height) const
{
    const PixelRect r = DialogUnitsToPixels(0, 0, width, height, m_charWidth, m_fontHeight);
    return {r.width, r.height};
}
