#pragma once

#include <QSize>

class QWidget;

// Lays a dialog out from a template given in dialog units of its font.
// A control whose content needs more room than its cell (another font,
// longer text) grows to fit it, from the same top-left corner.
class CDialogTemplate {
public:
    explicit CDialogTemplate(const QWidget& dialog);
    void Place(QWidget* control, int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

private:
    double m_charWidth;
    double m_fontHeight;
};
