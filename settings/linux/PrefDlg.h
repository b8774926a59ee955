#pragma once

#include "platform/ColorRef.h"

#include <QDialog>

class CColorChooser;
class QCheckBox;
class QFrame;

// The preferences dialog: segment and board colours, the shadow switch and
// the taskbar switch. It edits working copies and writes all four settings
// only on OK; Cancel, Escape and the close box write nothing.
class CPrefDlg : public QDialog {
    Q_OBJECT
public:
    CPrefDlg(QWidget* owner, CColorChooser& chooser);

    COLORREF m_clrSegment = 0;
    COLORREF m_clrBoard = 0;
    QCheckBox* m_chkTaskbar = nullptr;
    QCheckBox* m_chkShadow = nullptr;

    void OnBnClickedSegColor();
    void OnBnClickedBoardColor();
    void accept() override; // OK
    void reject() override; // Cancel, Escape, the close box

private:
    void OnInitDialog();
    void OnCtlColor();
    void PickColor(COLORREF* working, COLORREF factoryDefault);

    CColorChooser& m_chooser;
    QFrame* m_swatchSegment = nullptr;
    QFrame* m_swatchBoard = nullptr;
    bool m_bSaving = false; // OK's save is under way
};
