#pragma once
#include <windows.h>

// The preferences dialog, resource 130: works on copies of the two colours
// and the two switches, and writes all four only on OK.
class CPrefDlg {
public:
    CPrefDlg() = default;
    ~CPrefDlg();
    CPrefDlg(const CPrefDlg&) = delete;
    CPrefDlg& operator=(const CPrefDlg&) = delete;
    // IDOK once the four values are stored, IDCANCEL otherwise.
    INT_PTR DoModal(HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog();
    HBRUSH OnCtlColor(HDC dc, HWND control);
    void PickColor(COLORREF* working, COLORREF factoryDefault);
    void OnOK();

    HWND m_hDlg = nullptr;
    HBRUSH m_brushSegment = nullptr;
    HBRUSH m_brushBoard = nullptr;
    COLORREF m_clrSegment = 0;
    COLORREF m_clrBoard = 0;
};
