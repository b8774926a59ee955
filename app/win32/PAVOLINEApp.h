#pragma once
#include "app/AppCommands.h"
#include "app/win32/PAVOLINEDoc.h"
#include "frame/win32/MainFrame.h"

#include <string>
#include <vector>

// The application: start-up, the menu's commands and the extended menu's
// options, the message loop.
class CPAVOLINEApp final : private CAppPort {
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
    CWindowCore& Window() override { return m_frame.Core(); }
    void Redraw() override { m_frame.View().RenderScene(); }
    void OnResetView() override;
    void SaveOption(SettingValue value) override;
    bool StartsAtSignIn() const override;
    bool SetStartAtSignIn(bool start, std::string* reason) override;
    void TellFailure(const std::string& text) override;

    CAppCommands m_commands{*this};
    CPAVOLINEDoc m_doc;
    CMainFrame m_frame;
};
