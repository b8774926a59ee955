#include "settings/linux/ColorChooser.h"

#include <QColorDialog>

#include <array>

namespace {

constexpr int kCustomColors = 16;
using Palette = std::array<QColor, kCustomColors>;

// Qt keeps its dialog's custom colours in one set per process and writes
// them into its own settings whenever a dialog closes, to offer them to
// every Qt program at its next start. Ours live only as long as the
// program: Qt's dialog sees them while it is open, and Qt's own set (as it
// read them at start) is what it writes back.
Palette g_ours;
Palette g_qts;

Palette Current()
{
    Palette p;
    for (int i = 0; i < kCustomColors; ++i)
        p[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
    return p;
}

void Install(const Palette& p)
{
    for (int i = 0; i < kCustomColors; ++i)
        QColorDialog::setCustomColor(i, p[static_cast<std::size_t>(i)]);
}

} // namespace

CQtColorChooser::CQtColorChooser()
{
    g_qts = Current();
    g_ours.fill(Qt::white);
    Install(g_ours);
}

CQtColorChooser::~CQtColorChooser()
{
    Install(g_qts);
}

std::optional<COLORREF> CQtColorChooser::Choose(QWidget* owner, COLORREF factoryDefault)
{
    g_ours[0] = QColor(GetRValue(factoryDefault), GetGValue(factoryDefault), GetBValue(factoryDefault));
    Install(g_ours);
    std::optional<COLORREF> chosen;
    {
        QColorDialog dialog(Qt::black, owner);
        // Qt's own dialog: a desktop's native one may have no custom colours.
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (dialog.exec() == QDialog::Accepted) {
            const QColor c = dialog.selectedColor();
            chosen = RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue()));
        }
        g_ours = Current(); // what the user added, kept for this run
        Install(g_qts);     // what the closing dialog writes to Qt's settings
    }
    Install(g_ours);
    return chosen;
}
