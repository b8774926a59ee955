#include "app/win32/PAVOLINEApp.h"

#include "app/Resources.h"
#include "app/win32/AboutDlg.h"
#include "frame/win32/FrameResources.h"
#include "platform/MessageText.h"
#include "platform/win32/WideText.h"
#include "settings/Settings.h"
#include "settings/win32/PrefDlg.h"

#include <commctrl.h>

#include <cstdio>

namespace {

void ShowError(const std::string& text)
{
    std::fprintf(stderr, "quorvande: %s\n", text.c_str());
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(kAppTitle).c_str(), MB_OK | MB_ICONERROR);
}

} // namespace

CPAVOLINEApp::CPAVOLINEApp() : m_frame([this](int command) { OnCommand(command); }) {}

bool CPAVOLINEApp::InitInstance(const std::vector<std::wstring>& args)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    SetRegistryKey(kCompany);

    if (args.size() > 1) {
        ShowError("unexpected argument " + Quoted(Narrow(args[1]), 160, Backslash::Keep) +
                  "; the only one is a file to open");
        return false;
    }
    if (args.empty()) {
        m_doc.OnNewDocument();
    } else if (std::string reason; !m_doc.OnOpenDocument(args[0], &reason)) {
        ShowError(Quoted(Narrow(args[0]), 160, Backslash::Keep) + "\n" TEXT_CANNOT_OPEN ": " + reason);
        return false;
    }

    if (!m_frame.Create())
        return false;
    ShowWindow(m_frame.Window(), SW_SHOW);
    UpdateWindow(m_frame.Window());
    return true;
}

int CPAVOLINEApp::Run()
{
    HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorW(m_frame.Window(), accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void CPAVOLINEApp::OnAppExit()
{
    PostMessageW(m_frame.Window(), WM_CLOSE, 0, 0);
}

void CPAVOLINEApp::OnAppAbout()
{
    CAboutDlg().DoModal(m_frame.Window());
}

void CPAVOLINEApp::OnAppPreference()
{
    CPrefDlg dlg;
    if (dlg.DoModal(m_frame.Window()) == IDOK)
        m_frame.View().ReloadColors();
}
