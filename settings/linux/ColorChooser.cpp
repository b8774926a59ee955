#include "settings/linux/ColorChooser.h"

#include "settings/CustomColors.h"

#include <QColorDialog>

#include <array>

namespace {

using Palette = std::array<QColor, CCustomColors::kCount>;

// Qt keeps its dialog's custom colours in one set per process and writes
// them into its own settings whenever a dialog closes, to offer them to
// every Qt program at its next start. Ours live only as long as the
// program: Qt's dialog sees them while it is open, and Qt's own set (as it
// read them at start) is what it writes back.
CCustomColors g_ours;
Palette g_qts;

Palette Current()
{
    Palette p;
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = QColorDialog::customColor(static_cast<int>(i));
    return p;
}

void Install(const Palette& p)
{
    for (std::size_t i = 0; i < p.size(); ++i)
        QColorDialog::setCustomColor(static_cast<int>(i), p[i]);
}

Palette FromColorRefs(const CCustomColors::Colors& colors)
{
    Palette p;
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = QColor(GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]));
    return p;
}

CCustomColors::Colors ToColorRefs(const Palette& p)
{
    CCustomColors::Colors colors{};
    for (std::size_t i = 0; i < p.size(); ++i)
        colors[i] = RGB(static_cast<std::uint8_t>(p[i].red()), static_cast<std::uint8_t>(p[i].green()),
                        static_cast<std::uint8_t>(p[i].blue()));
    return colors;
}

} // namespace

CQtColorChooser::CQtColorChooser()
{
    g_qts = Current();
    g_ours = CCustomColors();
    Install(FromColorRefs(g_ours.Kept()));
}

CQtColorChooser::~CQtColorChooser()
{
    Install(g_qts);
}

std::optional<COLORREF> CQtColorChooser::Choose(QWidget* owner, COLORREF factoryDefault)
{
    Install(FromColorRefs(g_ours.OfferedFor(factoryDefault)));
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
        g_ours.Keep(ToColorRefs(Current())); // what the user added, kept for this run
        Install(g_qts);                      // what the closing dialog writes to Qt's settings
    }
    Install(FromColorRefs(g_ours.Kept()));
    return chosen;
}
