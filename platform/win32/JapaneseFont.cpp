#include "platform/win32/JapaneseFont.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Whether `font` has a glyph of its own for every character of `text`
// that is drawn.
bool FontHoldsText(HFONT font, std::wstring_view text)
{
    if (text.empty())
        return true;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<WORD> glyphs(text.size());
    const DWORD done =
        GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    DeleteDC(dc);
    if (done == GDI_ERROR)
        return false;
    // Line breaks and tabs need none.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] == 0xFFFF && text[i] >= L' ')
            return false;
    return true;
}

// The faces Windows gives Japanese menus and dialogs, newest first.
constexpr const wchar_t* kInterfaceFaces[] = {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic",
                                              L"Meiryo",       L"Yu Gothic", L"MS Gothic"};

bool FaceHoldsText(const std::wstring& face, std::wstring_view text)
{
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = DEFAULT_CHARSET;
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    if (font == nullptr)
        return false;
    // Asked for by name, a missing face comes back as another one.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t got[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, got);
    SelectObject(dc, old);
    DeleteDC(dc);
    const bool holds = _wcsicmp(got, face.c_str()) == 0 && FontHoldsText(font, text);
    DeleteObject(font);
    return holds;
}

std::vector<std::wstring> InstalledFaces(BYTE charSet)
{
    std::vector<std::wstring> faces;
    LOGFONTW lf{};
    lf.lfCharSet = charSet;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamiliesExW(
        dc, &lf,
        [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) -> int {
            // Not the faces for vertical writing.
            if (font->lfFaceName[0] != L'@')
                reinterpret_cast<std::vector<std::wstring>*>(list)->emplace_back(font->lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces), 0);
    DeleteDC(dc);
    return faces;
}

// An installed face that holds `text`, as FontForText looks for it; empty
// where none does.
std::wstring FaceHoldingText(std::wstring_view text)
{
    for (const wchar_t* face : kInterfaceFaces)
        if (FaceHoldsText(face, text))
            return face;
    for (const BYTE charSet : {BYTE{SHIFTJIS_CHARSET}, BYTE{DEFAULT_CHARSET}})
        for (const std::wstring& face : InstalledFaces(charSet))
            if (FaceHoldsText(face, text))
                return face;
    return {};
}

} // namespace

HFONT FontForText(HFONT like, std::wstring_view text)
{
    if (like == nullptr)
        like = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (FontHoldsText(like, text))
        return like;
    LOGFONTW lf{};
    GetObjectW(like, sizeof lf, &lf);
    // Looking for the face may go through every installed font: once for
    // a text at a size.
    static std::map<std::wstring, HFONT> made;
    const std::wstring key =
        std::to_wstring(lf.lfHeight) + L" " + std::to_wstring(lf.lfWeight) + L" " + std::wstring(text);
    if (const auto found = made.find(key); found != made.end())
        return found->second != nullptr ? found->second : like;
    HFONT& font = made[key];
    const std::wstring face = FaceHoldingText(text);
    if (!face.empty() && face.size() < LF_FACESIZE) {
        lf.lfCharSet = DEFAULT_CHARSET;
        face.copy(lf.lfFaceName, face.size());
        lf.lfFaceName[face.size()] = L'\0';
        font = CreateFontIndirectW(&lf);
    }
    return font != nullptr ? font : like;
}
