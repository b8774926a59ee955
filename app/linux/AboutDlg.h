#pragma once

#include <QDialog>

// The About box: the icon, the version line, the rights line and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* owner);
};
