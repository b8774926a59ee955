#include "app/win32/PAVOLINEApp.h"

#include "app/Resources.h"
#include "app/win32/AboutDlg.h"
#include "app/win32/OptionsMenu.h"
#include "frame/win32/FrameResources.h"
#include "platform/MessageText.h"
#include "platform/win32/DialogLayout.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"
#include "settings/Settings.h"
#include "settings/win32/PrefDlg.h"
#include "settings/win32/SaveFailureBox.h"

#include <commctrl.h>

#include <cstdio>

namespace {

void ShowError(const std::string& text)
{
    std::fprintf(stderr, "quorvande: %s\n", text.c_str());
    ShowMessageBox(nullptr, Widen(text), Widen(kAppTitle), MB_OK | MB_ICONERROR);
}

// Where the installer writes the start at sign-in, under the product's
// name: the menu's option and the installer's choice are one value.
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

} // namespace

CPAVOLINEApp::CPAVOLINEApp()
    : m_frame([this](int command) { m_commands.OnCommand(command); }, [this](HMENU menu) { InsertOptions(menu, m_commands); })
{}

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
    m_commands.LoadOptions();
    m_frame.View().ShowHours([this] { return m_commands.CurrentOptions().On(Setting::Hour24); });
    ShowWindow(m_frame.Window(), SW_SHOW);
    UpdateWindow(m_frame.Window());
    return true;
}

int CPAVOLINEApp::Run()
{
    HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, so comparing with 0 ends the loop on
    // both; a plain truth test would go on after -1.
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
    // Posted, not sent, so this call returns before the window handles the close.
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

void CPAVOLINEApp::OnResetView()
{
    m_frame.View().ResetCamera();
}

void CPAVOLINEApp::SaveOption(SettingValue value)
{
    if (std::string reason; !SaveSettings({&value, 1}, &reason)) {
        m_commands.OnOptionNotSaved();
        ShowSaveFailure(m_frame.Window(), reason);
    }
}

// Asks only whether a string value of this name exists; its text is not compared, so an entry with
// another path counts too.
bool CPAVOLINEApp::StartsAtSignIn() const
{
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, Widen(kAppTitle).c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

bool CPAVOLINEApp::SetStartAtSignIn(bool start, std::string* reason)
{
    const std::wstring name = Widen(kAppTitle);
    LSTATUS status = ERROR_SUCCESS;
    if (start) {
        // As the installer writes it: the program's path, quoted.
        std::wstring path(MAX_PATH, L'\0');
        path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
        const std::wstring command = L"\"" + path + L"\"";
        status = RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, name.c_str(), REG_SZ, command.c_str(),
                                 static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    } else {
        status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, name.c_str());
        if (status == ERROR_FILE_NOT_FOUND)
            status = ERROR_SUCCESS;
    }
    if (status == ERROR_SUCCESS)
        return true;
    *reason =
        "HKEY_CURRENT_USER\\" + Narrow(kRunKey) + "\\" + kAppTitle + ": " + SystemErrorText(static_cast<DWORD>(status));
    return false;
}

void CPAVOLINEApp::TellFailure(const std::string& text)
{
    ShowMessageBox(m_frame.Window(), Widen(text), Widen(kAppTitle), MB_OK | MB_ICONWARNING);
}
