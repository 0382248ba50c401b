#include "ScaledDesign.h"

#include <cmath>

#include "WindowDc.h"

namespace brelvo {

namespace {

// The designed face first; it is optional on Windows outside Japan, where every Windows 10 and
// 11 has the other two.
constexpr const wchar_t* kFaces[] = {L"ＭＳ Ｐゴシック", L"Yu Gothic UI", L"Meiryo UI"};

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceExists(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

HFONT DesignFont(int pixels) {
    const wchar_t* face = kFaces[0];
    for (const wchar_t* candidate : kFaces) {
        if (FaceExists(candidate)) {
            face = candidate;
            break;
        }
    }
    LOGFONTW font{};
    font.lfHeight = -pixels;  // character height, as designed
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = face == kFaces[0] ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace

ScaledDesign::ScaledDesign(UINT dpi, int designTextHeight) : m_dpi(dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI) {
    const int characterHeight = MulDiv(designTextHeight, static_cast<int>(m_dpi), USER_DEFAULT_SCREEN_DPI);
    m_font = DesignFont(characterHeight);
    // A stand-in face or another design font may set text taller than the character height.
    const int textHeight = WindowDc(nullptr, m_font).TextHeight();
    m_scale = static_cast<double>(textHeight > 0 ? textHeight : characterHeight) / designTextHeight;
}

ScaledDesign::~ScaledDesign() {
    DeleteObject(m_font);
}

int ScaledDesign::Scaled(int designPixels) const {
    return static_cast<int>(std::lround(designPixels * m_scale));
}

RECT ScaledDesign::Scaled(const WindowDesign::Rect& rect) const {
    return {Scaled(rect.left), Scaled(rect.top), Scaled(rect.left) + Scaled(rect.width),
            Scaled(rect.top) + Scaled(rect.height)};
}

RECT ScaledDesign::Scaled(const WindowDesign::Rect& outer, const WindowDesign::Rect& inner) const {
    return Scaled({outer.left + inner.left, outer.top + inner.top, inner.width, inner.height});
}

SIZE ScaledDesign::OuterSize(HWND window, int clientWidth, int clientHeight) const {
    RECT outer{0, 0, Scaled(clientWidth), Scaled(clientHeight)};
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), m_dpi);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace brelvo
