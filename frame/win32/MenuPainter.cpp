/*
 * Draws pop-up menus in a substitute font when the system's menu font does not suit their texts.
 * Take gathers the texts of the whole menu tree, asks for a font that fits and, only if that is
 * another font, turns the items owner-drawn, each pointing to its own Item. While the menu is
 * open, OnMessage measures and paints from those Items and answers typed letters. Take comes
 * before the menu opens, Release after it has closed, since the menu holds bare pointers into
 * m_items.
 */
#include "frame/win32/MenuPainter.h"

#include "platform/win32/JapaneseFont.h"

#include <algorithm>
#include <cwctype>

namespace {

// Asks twice: without a buffer the first call yields the length without the terminator, and the
// second copies into a buffer one longer. The count it returns trims the terminator again, so a
// text of 5 characters gets a buffer of 6 and ends as a string of 5.
std::wstring ItemText(HMENU menu, UINT position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    GetMenuItemInfoW(menu, position, TRUE, &info);
    std::wstring text(info.cch + 1, L'\0');
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    GetMenuItemInfoW(menu, position, TRUE, &info);
    text.resize(info.cch);
    return text;
}

// Appends to one string through every level of pop-ups, so that a single font is chosen for the
// whole tree.
void CollectTexts(HMENU menu, std::wstring* texts)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        *texts += ItemText(menu, static_cast<UINT>(i));
        if (HMENU sub = GetSubMenu(menu, i))
            CollectTexts(sub, texts);
    }
}

// Made at the first call and kept. Take compares this handle with the chosen font, so each call
// must return the same one.
HFONT SystemMenuFont()
{
    static HFONT font = [] {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        return CreateFontIndirectW(&metrics.lfMenuFont);
    }();
    return font;
}

// The mnemonic letter of a text ("&X"), lower case; 0 for none.
wchar_t Mnemonic(const std::wstring& text)
{
    // Stops one short of the end, so a lone '&' at the end names no letter.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return static_cast<wchar_t>(std::towlower(text[i + 1]));
        // "&&" stands for a plain ampersand, so both are skipped: "A&&B&C" gives 'c', not 'b'.
        ++i;
    }
    return 0;
}

// A check mark or a round one in `box`, in the text's colour.
void DrawMark(HDC dc, const RECT& box, bool round, COLORREF color)
{
    // Half the shorter side of the box: 22 by 20 gives 10, hence a dot of radius 3, or a check
    // mark from 5 left to 5 right of the centre.
    const int side = std::min(box.right - box.left, box.bottom - box.top) / 2;
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    if (round) {
        HBRUSH brush = CreateSolidBrush(color);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        const int r = std::max(2, side / 3);
        // The right and bottom edges of the bounding box are exclusive, hence the + 1.
        Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, std::max(1, side / 4), color);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int h = std::max(3, side / 2);
    const POINT mark[] = {{cx - h, cy}, {cx - h / 3, cy + h * 2 / 3}, {cx + h, cy - h * 2 / 3}};
    Polyline(dc, mark, 3);
    // The old pen goes back first: a pen still selected into a device context must not be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

} // namespace

void CMenuPainter::Take(HMENU menu)
{
    std::wstring texts;
    CollectTexts(menu, &texts);
    HFONT font = FontForText(SystemMenuFont(), texts);
    // The same handle means that no substitute was chosen. m_font then stays as it was and the
    // system goes on drawing the items.
    if (font == SystemMenuFont())
        return;
    m_font = font;
    TakeItems(menu);
}

void CMenuPainter::TakeItems(HMENU menu)
{
    // A failed count is -1, so the loop then does nothing.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if (HMENU sub = GetSubMenu(menu, i))
            TakeItems(sub);
        // Separators stay the system's to draw and get no Item.
        if ((info.fType & MFT_SEPARATOR) != 0)
            continue;
        // Each Item has its own allocation because the menu keeps its address: growing m_items
        // moves the pointers, not the Items.
        m_items.push_back(
            std::make_unique<Item>(Item{ItemText(menu, static_cast<UINT>(i)), (info.fType & MFT_RADIOCHECK) != 0}));
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        info.fType = (info.fType & MFT_RADIOCHECK) | MFT_OWNERDRAW;
        info.dwItemData = reinterpret_cast<ULONG_PTR>(m_items.back().get());
        SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    }
}

void CMenuPainter::Release()
{
    // With no font OnMessage declines every message, so nothing reads the Items freed next.
    m_font = nullptr;
    m_items.clear();
}

std::optional<LRESULT> CMenuPainter::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (m_font == nullptr)
        return std::nullopt;
    const int check = GetSystemMetrics(SM_CXMENUCHECK);
    switch (message) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Owner-drawn controls send these messages too, and their itemData is not an Item.
        if (measure->CtlType != ODT_MENU)
            return std::nullopt;
        const auto* item = reinterpret_cast<const Item*>(measure->itemData);
        // Measuring comes without a device context, so the screen's is borrowed. It gets its old
        // font back before its release.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, m_font);
        RECT need{0, 0, 0, 0};
        DrawTextW(dc, item->text.c_str(), static_cast<int>(item->text.size()), &need, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        // A column for the mark before the text, room for a pop-up's arrow
        // after it.
        measure->itemWidth = static_cast<UINT>(2 * check + need.right);
        // The taller of text and mark, each with its margin: a text of 16 and a mark of 15 give
        // max(22, 19) = 22.
        measure->itemHeight = static_cast<UINT>(std::max<LONG>(need.bottom + 6, GetSystemMetrics(SM_CYMENUCHECK) + 4));
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlType != ODT_MENU)
            return std::nullopt;
        const auto* item = reinterpret_cast<const Item*>(draw->itemData);
        const bool selected = (draw->itemState & ODS_SELECTED) != 0;
        const bool greyed = (draw->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
        FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
        // Greyed wins over selected: such an item has the highlight behind it but keeps the grey
        // text.
        const COLORREF color = GetSysColor(greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        if ((draw->itemState & ODS_CHECKED) != 0) {
            const RECT box{draw->rcItem.left, draw->rcItem.top, draw->rcItem.left + check + check / 2,
                           draw->rcItem.bottom};
            DrawMark(draw->hDC, box, item->choice, color);
        }
        RECT text = draw->rcItem;
        // The text starts after the mark's box: with a check width of 16 that is 24 of the 32
        // added when measuring, which leaves 8 on the right.
        text.left += check + check / 2;
        HGDIOBJ old = SelectObject(draw->hDC, m_font);
        SetBkMode(draw->hDC, TRANSPARENT);
        SetTextColor(draw->hDC, color);
        // DT_HIDEPREFIX drops the underline of the mnemonic while the '&' itself still goes
        // undrawn.
        DrawTextW(draw->hDC, item->text.c_str(), static_cast<int>(item->text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | ((draw->itemState & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0));
        SelectObject(draw->hDC, old);
        return TRUE;
    }
    case WM_MENUCHAR:
        return OnMenuChar(static_cast<wchar_t>(LOWORD(wParam)), reinterpret_cast<HMENU>(lParam));
    default:
        return std::nullopt;
    }
}

// The system finds no mnemonic in items it does not draw: the typed
// letter chooses the item whose it is, as it would.
LRESULT CMenuPainter::OnMenuChar(wchar_t letter, HMENU menu) const
{
    const auto lower = static_cast<wchar_t>(std::towlower(letter));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if ((info.fType & MFT_OWNERDRAW) == 0 || info.dwItemData == 0)
            continue;
        // The first match in menu order wins where two items share a letter. The result carries
        // its position in the low word and the action in the high word.
        if (Mnemonic(reinterpret_cast<const Item*>(info.dwItemData)->text) == lower)
            return MAKELRESULT(i, MNC_EXECUTE);
    }
    return MAKELRESULT(0, MNC_IGNORE);
}
