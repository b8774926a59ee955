#include "settings/ColorChooser.h"

#include <QColorDialog>

#include <array>

namespace {

constexpr int kCustomColors = 16;

// What Qt read from its own settings at start: given back before Qt writes
// them there again, so other programs keep theirs and ours leave no trace.
std::array<QColor, kCustomColors> g_qtCustomColors;

} // namespace

CQtColorChooser::CQtColorChooser()
{
    for (int i = 0; i < kCustomColors; ++i) {
        g_qtCustomColors[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
        QColorDialog::setCustomColor(i, Qt::white);
    }
}

CQtColorChooser::~CQtColorChooser()
{
    for (int i = 0; i < kCustomColors; ++i)
        QColorDialog::setCustomColor(i, g_qtCustomColors[static_cast<std::size_t>(i)]);
}

std::optional<COLORREF> CQtColorChooser::Choose(QWidget* owner, COLORREF factoryDefault)
{
    QColorDialog::setCustomColor(0, QColor(GetRValue(factoryDefault), GetGValue(factoryDefault), GetBValue(factoryDefault)));
    QColorDialog dialog(Qt::black, owner);
    // Qt's own dialog: a desktop's native one may have no custom colours.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor c = dialog.selectedColor();
    return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}
