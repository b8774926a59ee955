/*
 * Edits the four preferences in a fixed-size dialog and saves them without stopping this thread's
 * events. Stored values are loaded into working colours and check boxes, and accept() hands a
 * snapshot of them to the saving thread. A nested event loop runs until the save is reported;
 * meanwhile m_bSaving and the disabled dialog keep out a second accept and a reject. accept()
 * closes the dialog only after a reported success.
 */
#include "settings/linux/PrefDlg.h"

#include "platform/linux/DialogTemplate.h"
#include "settings/linux/ColorChooser.h"
#include "settings/linux/SavingThread.h"
#include "settings/Preferences.h"
#include "settings/PrefDlgText.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

namespace {

QColor ToQColor(COLORREF c)
{
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

struct SaveOutcome {
    bool saved = false;
    std::string reason;
};

// Saves on the saving thread and runs this thread's events until the save
// is over. Nullopt when the program is told to end first.
std::optional<SaveOutcome> SaveAsEventsGoOn(std::vector<SettingValue> values)
{
    // Shared with the saving thread, whose report may come after this
    // function has returned.
    const auto outcome = std::make_shared<std::promise<SaveOutcome>>();
    // Taken before the save is queued, since the promise itself then belongs to the callback's
    // side.
    std::future<SaveOutcome> done = outcome->get_future();
    SaveSettingsLater(std::move(values), [outcome](bool saved, const std::string& reason) {
        outcome->set_value({saved, reason});
    });
    // A zero wait only looks at the state, so the event loop is never blocked.
    const auto isDone = [&done] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    QEventLoop loop;
    QTimer look;
    // The callback touches only the shared promise, never this loop, which may be gone by the time
    // it runs. The loop therefore looks for the result itself, every 10 ms.
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (isDone())
            loop.quit();
    });
    look.start(10);
    loop.exec();
    // The loop also ends when the application quits. Calling get() then would block this thread
    // until the save was over.
    if (!isDone())
        return std::nullopt;
    return done.get();
}

} // namespace

CPrefDlg::CPrefDlg(QWidget* owner, CColorChooser& chooser)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_chooser(chooser)
{
    setWindowTitle(QStringLiteral(PREFDLG_CAPTION));
    const CDialogTemplate layout(*this);
    // Created in the order of the tab stops.
    auto* ok = new QPushButton(QStringLiteral(PREFDLG_OK), this);
    ok->setDefault(true);
    layout.Place(ok, PREFDLG_OK_RECT);
    auto* cancel = new QPushButton(QStringLiteral(PREFDLG_CANCEL), this);
    layout.Place(cancel, PREFDLG_CANCEL_RECT);
    auto* segmentButton = new QPushButton(QStringLiteral(PREFDLG_SEGMENT), this);
    layout.Place(segmentButton, PREFDLG_SEGMENT_RECT);
    auto* boardButton = new QPushButton(QStringLiteral(PREFDLG_BOARD), this);
    layout.Place(boardButton, PREFDLG_BOARD_RECT);
    m_chkShadow = new QCheckBox(QStringLiteral(PREFDLG_SHADOW), this);
    layout.Place(m_chkShadow, PREFDLG_SHADOW_RECT);
    m_chkTaskbar = new QCheckBox(QStringLiteral(PREFDLG_TASKBAR), this);
    layout.Place(m_chkTaskbar, PREFDLG_TASKBAR_RECT);
    m_swatchSegment = new QFrame(this);
    layout.Place(m_swatchSegment, PREFDLG_SEGMENT_SWATCH_RECT);
    m_swatchBoard = new QFrame(this);
    layout.Place(m_swatchBoard, PREFDLG_BOARD_SWATCH_RECT);
    for (QFrame* swatch : {m_swatchSegment, m_swatchBoard}) {
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        swatch->setAutoFillBackground(true);
    }
    auto* note = new QLabel(QStringLiteral(PREFDLG_NOTE), this);
    note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout.Place(note, PREFDLG_NOTE_RECT);

    // The template's size is a minimum. A control reaching past it enlarges the dialog: a bottom()
    // of 215 asks for a height of 223, which leaves 7 pixels free below, as bottom() is y + height
    // - 1.
    const QSize size = layout.Size(PREFDLG_SIZE);
    int right = size.width(), bottom = size.height();
    for (QWidget* w : findChildren<QWidget*>()) {
        right = std::max(right, w->geometry().right() + 8);
        bottom = std::max(bottom, w->geometry().bottom() + 8);
    }
    setFixedSize(right, bottom);

    connect(ok, &QPushButton::clicked, this, &CPrefDlg::accept);
    // reject() is virtual, so Cancel still lands in the override below and is ignored during a
    // save.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(segmentButton, &QPushButton::clicked, this, &CPrefDlg::OnBnClickedSegColor);
    connect(boardButton, &QPushButton::clicked, this, &CPrefDlg::OnBnClickedBoardColor);

    // Comes after the controls are created, because it sets the check boxes and paints the
    // swatches.
    OnInitDialog();
    ok->setFocus();
}

void CPrefDlg::OnInitDialog()
{
    const Preferences stored = Preferences::Stored();
    m_clrSegment = stored.segment;
    m_clrBoard = stored.board;
    m_chkTaskbar->setChecked(stored.taskbarButton);
    m_chkShadow->setChecked(stored.shadow);
    OnCtlColor();
}

void CPrefDlg::OnCtlColor()
{
    // Both swatches are repainted each time, so callers need not say which colour changed.
    const std::pair<QFrame*, COLORREF> swatches[] = {{m_swatchSegment, m_clrSegment}, {m_swatchBoard, m_clrBoard}};
    for (const auto& [swatch, color] : swatches) {
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, ToQColor(color));
        swatch->setPalette(palette);
    }
}

void CPrefDlg::PickColor(COLORREF* working, COLORREF factoryDefault)
{
    // On cancel the working colour stays; an accepted colour is still unsaved until OK.
    if (const auto chosen = m_chooser.Choose(this, factoryDefault))
        *working = *chosen;
    OnCtlColor();
}

void CPrefDlg::OnBnClickedSegColor()
{
    PickColor(&m_clrSegment, Preferences::FactoryColor(Setting::ColorLC));
}

void CPrefDlg::OnBnClickedBoardColor()
{
    PickColor(&m_clrBoard, Preferences::FactoryColor(Setting::ColorSubst));
}

void CPrefDlg::accept()
{
    // Events run during the save, so accept() can be entered again before the first call returns;
    // that second call must not queue another save.
    if (m_bSaving)
        return;
    // The save may wait for another running copy's; the clock goes on
    // meanwhile, and the dialog waits, greyed.
    m_bSaving = true;
    setEnabled(false);
    // The fields are filled by position, and swapping the two check boxes would still compile:
    // taskbarButton comes before shadow. The values are copied here, so the saving thread never
    // reads a widget.
    const auto values =
        Preferences{m_clrSegment, m_clrBoard, m_chkTaskbar->isChecked(), m_chkShadow->isChecked()}.Values();
    const std::optional<SaveOutcome> outcome = SaveAsEventsGoOn({values.begin(), values.end()});
    // Undone before the outcome is looked at, so that on every path the dialog can be used or
    // closed again.
    setEnabled(true);
    m_bSaving = false;
    if (!outcome)
        return; // the program is ending; it finishes the save first
    // A failed save keeps the dialog open with the user's choices, says
    // why, and leaves it to the user to try again or cancel.
    if (!outcome->saved) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(SaveFailureText(outcome->reason)));
        return;
    }
    QDialog::accept();
}

// Escape and the window's close button arrive here as well as Cancel. Ignoring them during a save
// keeps the dialog open until accept() has the outcome.
void CPrefDlg::reject()
{
    if (!m_bSaving)
        QDialog::reject();
}
