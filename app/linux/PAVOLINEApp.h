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
// with its view), the commands of the File pop-up and the options of the
// extended menu.
class CPAVOLINEApp : public QApplication, private CAppPort {
    Q_OBJECT
public:
    CPAVOLINEApp(int& argc, char** argv);
    ~CPAVOLINEApp() override;

    // Creates document, frame and view, in that order, and shows the window.
    // False ends the program (the reason has been told).
    bool InitInstance(const CommandLine& commandLine);
    // Should the display go away while the clock runs, the place and size
    // the user chose are stored, and the program ends with its line
    // (CDisplayLoss).
    void WatchDisplay();

    void OnAppAbout() override;
    void OnAppPreference() override;
    void OnAppExit() override;

signals:
    // A save of an option is done (on the saving thread).
    void OptionSaved(bool saved, const QString& reason);

private:
    void OnOptionSaved(bool saved, const QString& reason);
    // The File pop-up; with `extended`, the options before it.
    QMenu* BuildFileMenu(bool extended);
    int RunModal(QDialog& dialog);

    CWindowCore& Window() override;
    void Redraw() override;
    void OnResetView() override;
    void SaveOption(SettingValue value) override;
    bool StartsAtSignIn() const override;
    bool SetStartAtSignIn(bool start, std::string* reason) override;
    void TellFailure(const std::string& text) override;

    CAppCommands m_commands{*this};
    CPAVOLINEDoc m_doc;
    CQtColorChooser m_chooser;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QMenu> m_extendedMenu;
    bool m_starting = true;    // until the window shows
    bool m_terminated = false; // a signal asked the program to end
};
