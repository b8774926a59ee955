#include "settings/win32/SaveFailureBox.h"

#include "platform/MessageText.h"
#include "platform/win32/WideText.h"
#include "settings/PrefDlgText.h"
#include "settings/Settings.h"

void ShowSaveFailure(HWND owner, const std::string& reason)
{
    const std::string text = SETTINGS_SAVE_FAILED "\n" + Quoted(SettingsFileName(), 160, Backslash::Keep) + "\n" + reason;
    MessageBoxW(owner, Widen(text).c_str(), L"QUORVANDE", MB_OK | MB_ICONWARNING);
}
