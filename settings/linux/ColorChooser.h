#pragma once

#include "platform/ColorRef.h"

#include <optional>

class QWidget;

// The colour chooser behind the preferences dialog's two colour buttons.
class CColorChooser {
public:
    virtual ~CColorChooser() = default;
    // Runs modally over `owner`, starting on black, with `factoryDefault`
    // offered as the first custom colour. The chosen colour, or nullopt
    // when cancelled.
    virtual std::optional<COLORREF> Choose(QWidget* owner, COLORREF factoryDefault) = 0;

protected:
    CColorChooser() = default;
    CColorChooser(const CColorChooser&) = default;
    CColorChooser& operator=(const CColorChooser&) = default;
};

// Qt's colour dialog. Its sixteen custom colours are one set for the whole
// process: white at start, kept while the program runs, never stored (Qt
// would keep them in its own settings across runs; this chooser does not
// let it).
class CQtColorChooser final : public CColorChooser {
public:
    CQtColorChooser();
    ~CQtColorChooser() override;
    CQtColorChooser(const CQtColorChooser&) = delete;
    CQtColorChooser& operator=(const CQtColorChooser&) = delete;
    std::optional<COLORREF> Choose(QWidget* owner, COLORREF factoryDefault) override;
};
