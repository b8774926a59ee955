#pragma once
#include "app/win32/PAVOLINEDoc.h"
#include "frame/win32/MainFrame.h"

#include <string>
#include <vector>

// The application: start-up, the menu's commands, the message loop.
class CPAVOLINEApp {
public:
    CPAVOLINEApp();
    // `args` without the program name. False: the program ends (the reason
    // has been shown).
    bool InitInstance(const std::vector<std::wstring>& args);
    int Run();

private:
    void OnCommand(int command);
    void OnAppAbout();
    void OnAppPreference();

    CPAVOLINEDoc m_doc;
    CMainFrame m_frame;
};
