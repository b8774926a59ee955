#pragma once

#include "app/AppCommands.h"
#include "app/linux/CommandLine.h"
#include "app/linux/PAVOLINEDoc.h"
#include "settings/linux/ColorChooser.h"

#include <QApplication>

#include <memory>

class CMainFrame;
class CPAVOLINEView;
class QDialog;
class QMenu;

// The application: start-up (settings location, document, main window
// with its view) and the commands of the File pop-up.
class CPAVOLINEApp : public QApplication, public CAppCommands {
    Q_OBJECT
public:
    CPAVOLINEApp(int& argc, char** argv);
    ~CPAVOLINEApp() override;

    // Creates document, frame and view, in that order, and shows the window.
    // False ends the program (the reason has been told).
    bool InitInstance(const CommandLine& commandLine);

    void OnAppAbout() override;
    void OnAppPreference() override;
    void OnAppExit() override;

private:
    QMenu* BuildFileMenu();
    int RunModal(QDialog& dialog);

    CPAVOLINEDoc m_doc;
    CQtColorChooser m_chooser;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QMenu> m_menu;
};
