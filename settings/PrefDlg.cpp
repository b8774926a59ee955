/*
 * Lets the user edit two colours and two on/off settings in a fixed-size dialog. The constructor
 * creates and places the controls, then loads the stored values into two working colours and the
 * check boxes. A colour button changes only its working colour, after which both swatches are
 * repainted from the working pair. The settings are written only in accept(), so cancelling simply
 * drops the edits.
 */
#include "settings/PrefDlg.h"

#include "platform/DialogUnits.h"
#include "settings/ColorChooser.h"
#include "settings/ProfileStore.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// A COLORREF holds red in its lowest byte, the reverse of Qt's packed order, so the channels go
// over one by one: 9226400 is 0x8CC8A0, giving red 160, green 200, blue 140.
QColor ToQColor(COLORREF c)
{
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

} // namespace

CPrefDlg::CPrefDlg(QWidget* owner, CColorChooser& chooser)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_chooser(chooser)
{
    setWindowTitle(QStringLiteral("環境設定"));
    // Dialog units scale with the font, so the dialog's own font is measured before anything is
    // placed.
    const QFontMetricsF metrics(font());
    const double charWidth = metrics.averageCharWidth();
    const double height = metrics.height();
    const auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        const PixelRect r = DialogUnitsToPixels(x, y, cx, cy, charWidth, height);
        w->setGeometry(r.x, r.y, r.width, r.height);
    };
    // Created in the order of the tab stops.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    place(ok, 128, 7, 50, 14);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    place(cancel, 128, 24, 50, 14);
    auto* segmentButton = new QPushButton(QStringLiteral("セグメントカラー"), this);
    place(segmentButton, 39, 10, 50, 14);
    auto* boardButton = new QPushButton(QStringLiteral("基板カラー"), this);
    place(boardButton, 39, 30, 50, 14);
    m_chkShadow = new QCheckBox(QStringLiteral("シャドウ付き"), this);
    place(m_chkShadow, 18, 52, 100, 10);
    m_chkTaskbar = new QCheckBox(QStringLiteral("ツールバーボタンを表示*"), this);
    place(m_chkTaskbar, 18, 65, 100, 10);
    m_swatchSegment = new QFrame(this);
    place(m_swatchSegment, 18, 10, 16, 14);
    m_swatchBoard = new QFrame(this);
    place(m_swatchBoard, 18, 30, 16, 14);
    for (QFrame* swatch : {m_swatchSegment, m_swatchBoard}) {
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Without this the frame would not paint the Window colour that OnCtlColor() sets.
        swatch->setAutoFillBackground(true);
    }
    auto* note = new QLabel(QStringLiteral("*アプリケーション再起動後に有効となります"), this);
    note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(note, 42, 84, 135, 12);

    // Texts wider than the template's cells (fonts differ) get their room.
    for (QWidget* w : std::initializer_list<QWidget*>{ok, cancel, segmentButton, boardButton, m_chkShadow, m_chkTaskbar, note})
        w->resize(std::max(w->width(), w->sizeHint().width()), std::max(w->height(), w->sizeHint().height()));
    // The template's size is a minimum, and controls that grew above can push it out. right() is x
    // + width - 1, so a control at x 200, 100 wide, gives 299 + 8 = 307 and leaves 7 pixels free
    // beside it.
    const PixelRect size = DialogUnitsToPixels(0, 0, 186, 103, charWidth, height);
    int right = size.width, bottom = size.height;
    for (QWidget* w : findChildren<QWidget*>()) {
        right = std::max(right, w->geometry().right() + 8);
        bottom = std::max(bottom, w->geometry().bottom() + 8);
    }
    setFixedSize(right, bottom);

    connect(ok, &QPushButton::clicked, this, &CPrefDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(segmentButton, &QPushButton::clicked, this, &CPrefDlg::OnBnClickedSegColor);
    connect(boardButton, &QPushButton::clicked, this, &CPrefDlg::OnBnClickedBoardColor);

    // Needs the check boxes and swatches to exist already.
    OnInitDialog();
    ok->setFocus();
}

void CPrefDlg::OnInitDialog()
{
    m_clrSegment = static_cast<COLORREF>(ReadSetting(Setting::ColorLC));
    m_clrBoard = static_cast<COLORREF>(ReadSetting(Setting::ColorSubst));
    m_chkTaskbar->setChecked(ReadSetting(Setting::NoToolWindow) != 0);
    m_chkShadow->setChecked(ReadSetting(Setting::Shadow) != 0);
    OnCtlColor();
}

void CPrefDlg::OnCtlColor()
{
    const std::pair<QFrame*, COLORREF> swatches[] = {{m_swatchSegment, m_clrSegment}, {m_swatchBoard, m_clrBoard}};
    for (const auto& [swatch, color] : swatches) {
        // Copied from the swatch so that only the Window role changes.
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, ToQColor(color));
        swatch->setPalette(palette);
    }
}

void CPrefDlg::PickColor(COLORREF* working, COLORREF factoryDefault)
{
    // Cancelling gives nullopt and leaves the working colour as it was.
    if (const auto chosen = m_chooser.Choose(this, factoryDefault))
        *working = *chosen;
    OnCtlColor();
}

void CPrefDlg::OnBnClickedSegColor()
{
    // The default is only offered in the chooser; the working colour changes only if the user
    // accepts one.
    PickColor(&m_clrSegment, static_cast<COLORREF>(DefOf(Setting::ColorLC).defaultValue));
}

void CPrefDlg::OnBnClickedBoardColor()
{
    PickColor(&m_clrBoard, static_cast<COLORREF>(DefOf(Setting::ColorSubst).defaultValue));
}

void CPrefDlg::accept()
{
    // All four values go in one call, changed or not, so they share a single save.
    SaveSettings({{Setting::ColorLC, static_cast<int>(m_clrSegment)},
                  {Setting::ColorSubst, static_cast<int>(m_clrBoard)},
                  {Setting::NoToolWindow, m_chkTaskbar->isChecked() ? 1 : 0},
                  {Setting::Shadow, m_chkShadow->isChecked() ? 1 : 0}});
    QDialog::accept();
}
