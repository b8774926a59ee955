#pragma once
#include "app/AppCommands.h"
#include "app/win32/PAVOLINEDoc.h"
#include "frame/win32/MainFrame.h"

#include <string>
#include <vector>

// The application: start-up, the menu's commands, the message loop.
class CPAVOLINEApp final : public CAppCommands {
public:
    CPAVOLINEApp();
    // `args` without the program name. False: the program ends (the reason
    // has been shown).
    bool InitInstance(const std::vector<std::wstring>& args);
    int Run();

private:
    void OnAppAbout() override;
    void OnAppPreference() override;
    void OnAppExit() override;

    CPAVOLINEDoc m_doc;
    CMainFrame m_frame;
};
