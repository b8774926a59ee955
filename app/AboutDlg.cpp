/*
 * Lays out a dialog by hand: cells given in dialog units become pixels through the average
 * character width and height of the dialog's font, then give way where the real contents need more
 * room. The order matters, since each step reads geometry set before it: icon, texts, the button
 * to their right, and last the dialog's own fixed size.
 */
#include "app/AboutDlg.h"

#include "app/IconArt.h"
#include "app/Resources.h"
#include "platform/DialogUnits.h"

#include <QFontMetricsF>

#include <algorithm>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    const QFontMetricsF metrics(font());
    const double charWidth = metrics.averageCharWidth();
    const double height = metrics.height();
    const auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        const PixelRect r = DialogUnitsToPixels(x, y, cx, cy, charWidth, height);
        w->setGeometry(r.x, r.y, r.width, r.height);
    };

    // The 48-pixel icon is larger than its cell in small fonts: the texts
    // then move right to keep clear of it.
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(DrawClockIcon(48)));
    place(icon, 11, 17, 20, 20);
    icon->resize(48, 48);
    // The right edge of a QRect is its last column inside, so 1 reaches the first free one and 8
    // is the gap: an icon at x = 20 ends at 67 and the texts start at 76 or beyond.
    const int textLeft = icon->geometry().right() + 1 + 8;
    auto* version = new QLabel(QString::fromUtf8(kVersionLine), this);
    version->setTextFormat(Qt::PlainText);
    place(version, 40, 10, 119, 8);
    auto* rights = new QLabel(QString::fromUtf8(kRightsLine), this);
    rights->setTextFormat(Qt::PlainText);
    place(rights, 40, 25, 119, 8);
    for (QLabel* text : {version, rights}) {
        text->move(std::max(text->x(), textLeft), text->y());
        // A text wider than its cell grows the label instead of being cut off; the button's place
        // below depends on this final width.
        text->resize(std::max(text->width(), text->sizeHint().width()), std::max(text->height(), text->sizeHint().height()));
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    place(ok, 178, 7, 50, 16);
    ok->move(std::max(ok->x(), std::max(version->geometry().right(), rights->geometry().right()) + 12), ok->y());
    const PixelRect size = DialogUnitsToPixels(0, 0, 235, 55, charWidth, height);
    setFixedSize(std::max(size.width, ok->geometry().right() + 12), std::max(size.height, icon->geometry().bottom() + 12));
    ok->setFocus();
}
