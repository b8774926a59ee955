/*
 * Builds a dialog from the rectangles in the shared texts header, placed by a CDialogTemplate,
 * then shifts what the icon would cover. The controls are placed first and moved afterwards,
 * because each move reads the final geometry of its left neighbour; the dialog's size comes last.
 */
#include "app/linux/AboutDlg.h"

#include "app/linux/IconArt.h"
#include "app/Resources.h"
#include "platform/linux/DialogTemplate.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

CAboutDlg::CAboutDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    const CDialogTemplate layout(*this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(DrawClockIcon(48)));
    layout.Place(icon, ABOUT_ICON_RECT);
    auto* version = new QLabel(QString::fromUtf8(kVersionLine), this);
    version->setTextFormat(Qt::PlainText);
    layout.Place(version, ABOUT_VERSION_RECT);
    auto* rights = new QLabel(QString::fromUtf8(kRightsLine), this);
    rights->setTextFormat(Qt::PlainText);
    layout.Place(rights, ABOUT_RIGHTS_RECT);
    auto* ok = new QPushButton(QStringLiteral(TEXT_OK), this);
    ok->setDefault(true);
    layout.Place(ok, ABOUT_OK_RECT);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The 48-pixel icon is wider than its cell in small fonts: the texts,
    // and the button after them, move right to keep clear of it.
    const int textLeft = icon->geometry().right() + 9;
    // The gap of 9 counts from the icon's last column, which leaves 8 free pixels: if that column
    // is 67, the texts start at 76 or beyond.
    for (QLabel* text : {version, rights})
        text->move(std::max(text->x(), textLeft), text->y());
    // The further of the two right edges counts, read after the texts have moved.
    ok->move(std::max(ok->x(), std::max(version->geometry().right(), rights->geometry().right()) + 12), ok->y());

    const QSize size = layout.Size(ABOUT_SIZE);
    // The template's size is the least; the box grows to keep 12 pixels beside the button and
    // below the icon.
    setFixedSize(std::max(size.width(), ok->geometry().right() + 12),
                 std::max(size.height(), icon->geometry().bottom() + 12));
    ok->setFocus();
}
