#include "app/AboutDlg.h"

#include "app/IconArt.h"
#include "app/Resources.h"
#include "platform/DialogUnits.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    const QFontMetricsF metrics(font());
    const double charWidth = metrics.averageCharWidth();
    const double height = metrics.height();
    const auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        const PixelRect r = DialogUnitsToPixels(x, y, cx, cy, charWidth, height);
        w->setGeometry(r.x, r.y, r.width, r.height);
    };

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(DrawClockIcon(48)));
    place(icon, 11, 17, 20, 20);
    icon->setMinimumSize(48, 48);
    auto* version = new QLabel(QString::fromUtf8(kVersionLine), this);
    version->setTextFormat(Qt::PlainText);
    place(version, 40, 10, 119, 8);
    auto* rights = new QLabel(QString::fromUtf8(kRightsLine), this);
    rights->setTextFormat(Qt::PlainText);
    place(rights, 40, 25, 119, 8);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    place(ok, 178, 7, 50, 16);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    const PixelRect size = DialogUnitsToPixels(0, 0, 235, 55, charWidth, height);
    setFixedSize(size.width, std::max(size.height, 17 + 48 + 8));
    ok->setFocus();
}
