#include "settings/win32/PrefDlg.h"

#include "platform/win32/DialogLayout.h"
#include "settings/CustomColors.h"
#include "settings/Preferences.h"
#include "settings/win32/PrefDlgResources.h"
#include "settings/win32/SaveFailureBox.h"

#include <commdlg.h>

namespace {

CCustomColors g_customColors;

} // namespace

CPrefDlg::~CPrefDlg()
{
    DeleteObject(m_brushSegment);
    DeleteObject(m_brushBoard);
}

INT_PTR CPrefDlg::DoModal(HWND owner)
{
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PREFDLG), owner, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CPrefDlg::DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* dlg = reinterpret_cast<CPrefDlg*>(lParam);
        dlg->m_hDlg = hDlg;
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
    }
    auto* dlg = reinterpret_cast<CPrefDlg*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    return dlg != nullptr ? dlg->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CPrefDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        FitAndCenterDialog(m_hDlg);
        OnInitDialog();
        return TRUE; // the focus goes to the first tab stop, OK
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_BUTTON_SEGCOLOR:
            PickColor(&m_clrSegment, Preferences::FactoryColor(Setting::ColorLC));
            return TRUE;
        case IDC_BUTTON_BOARDCOLOR:
            PickColor(&m_clrBoard, Preferences::FactoryColor(Setting::ColorSubst));
            return TRUE;
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            EndDialog(m_hDlg, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

void CPrefDlg::OnInitDialog()
{
    const Preferences stored = Preferences::Stored();
    m_clrSegment = stored.segment;
    m_clrBoard = stored.board;
    SendDlgItemMessageW(m_hDlg, IDC_CHECK_TASKBAR, BM_SETCHECK, stored.taskbarButton, 0);
    SendDlgItemMessageW(m_hDlg, IDC_CHECK_SHADOW, BM_SETCHECK, stored.shadow, 0);
}

// A swatch is painted in its working colour of the moment, with a brush
// made afresh; the one before it is deleted.
HBRUSH CPrefDlg::OnCtlColor(HDC dc, HWND control)
{
    HBRUSH* brush = nullptr;
    COLORREF color = 0;
    switch (GetDlgCtrlID(control)) {
    case IDC_SWATCH_SEGCOLOR:
        brush = &m_brushSegment;
        color = m_clrSegment;
        break;
    case IDC_SWATCH_BOARDCOLOR:
        brush = &m_brushBoard;
        color = m_clrBoard;
        break;
    default:
        return nullptr; // the dialog's own colours
    }
    SetBkMode(dc, TRANSPARENT);
    DeleteObject(*brush);
    *brush = CreateSolidBrush(color);
    return *brush;
}

// The system's chooser, starting on black with the factory default of the
// colour being edited as the first custom colour.
void CPrefDlg::PickColor(COLORREF* working, COLORREF factoryDefault)
{
    CCustomColors::Colors colors = g_customColors.OfferedFor(factoryDefault);
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = m_hDlg;
    cc.rgbResult = 0;
    cc.lpCustColors = colors.data();
    if (ChooseColorW(&cc))
        *working = cc.rgbResult;
    g_customColors.Keep(colors);
    InvalidateRect(m_hDlg, nullptr, TRUE);
}

// All four values in one save; a failed one keeps the dialog open with
// the user's choices and says why.
void CPrefDlg::OnOK()
{
    const auto checked = [this](int id) { return SendDlgItemMessageW(m_hDlg, id, BM_GETCHECK, 0, 0) != 0; };
    const Preferences chosen{m_clrSegment, m_clrBoard, checked(IDC_CHECK_TASKBAR), checked(IDC_CHECK_SHADOW)};
    std::string reason;
    if (!SaveSettings(chosen.Values(), &reason)) {
        ShowSaveFailure(m_hDlg, reason);
        return;
    }
    EndDialog(m_hDlg, IDOK);
}
