#include "ScaledDesign.h"

#include "SystemError.h"
#include "WideText.h"
#include "WindowDc.h"

namespace brelvo {

namespace {

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceExists(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The designed face, optional on Windows outside Japan; else the first stand-in there is.
std::wstring DesignFace() {
    const std::wstring designed = WideText(WindowDesign::kFontFace);
    if (FaceExists(designed)) {
        return designed;
    }
    for (const char* standIn : WindowDesign::kWindowsStandIns) {
        std::wstring face = WideText(standIn);
        if (FaceExists(face)) {
            return face;
        }
    }
    return designed;
}

Owned<HFONT, &DeleteObject> DesignFont(int pixels) {
    const std::wstring face = DesignFace();
    LOGFONTW font{};
    font.lfHeight = -pixels;  // character height, as designed
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = face == WideText(WindowDesign::kFontFace) ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    Owned<HFONT, &DeleteObject> created(CreateFontIndirectW(&font));
    if (!created) {
        throw SystemError::Last();
    }
    return created;
}

int CharacterHeight(UINT dpi, int designTextHeight) {
    return MulDiv(designTextHeight, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

// A stand-in face or another design font may set text taller than the character height.
int TextHeight(HFONT font, int characterHeight) {
    const int measured = WindowDc(nullptr, font).TextHeight();
    return measured > 0 ? measured : characterHeight;
}

}  // namespace

ScaledDesign::ScaledDesign(UINT dpi, int designTextHeight)
    : m_dpi(dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI),
      m_font(DesignFont(CharacterHeight(m_dpi, designTextHeight))),
      m_scale(TextHeight(m_font.Get(), CharacterHeight(m_dpi, designTextHeight)), designTextHeight) {}

SIZE ScaledDesign::OuterSize(HWND window, int clientWidth, int clientHeight) const {
    RECT outer{0, 0, Length(clientWidth), Length(clientHeight)};
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), m_dpi);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace brelvo
