#include "OpenDialog.h"

#include <cderr.h>

#include <stdexcept>

#include "WideText.h"
#include "WindowDesign.h"

namespace brelvo {

namespace {

using Design = WindowDesign::OpenDialog;

// The names GetOpenFileNameW returns: one full path, or a folder followed by names, each ended
// by a null character and the whole by a second one.
std::vector<std::string> ChosenNames(const std::wstring& buffer) {
    std::vector<std::wstring> parts;
    for (std::size_t at = 0; at < buffer.size() && buffer[at] != L'\0';) {
        const std::size_t end = buffer.find(L'\0', at);
        parts.push_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> names;
    if (parts.size() == 1) {
        names.push_back(Utf8Text(parts.front()));
        return names;
    }
    std::wstring folder = parts.empty() ? std::wstring() : parts.front();
    if (!folder.empty() && folder.back() != L'\\') {
        folder += L'\\';
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        names.push_back(Utf8Text(folder + parts[i]));
    }
    return names;
}

// The filter as the dialog takes it: the name shown, then the pattern, each ended by a null
// character, and the whole by a second one.
std::wstring Filter() {
    std::wstring filter = WideText(Design::kFilterName);
    filter += L'\0';
    filter += WideText(Design::kFilterPattern);
    filter += L'\0';
    return filter;
}

}  // namespace

bool OpenDialog::ShowSystemDialog(OPENFILENAMEW& dialog, DWORD& error) {
    if (GetOpenFileNameW(&dialog)) {
        return true;
    }
    error = CommDlgExtendedError();
    return false;
}

std::optional<std::vector<std::string>> OpenDialog::Choose(HWND owner) {
    if (m_fileName.empty()) {
        m_fileName = WideText(Design::kStartFileName);
    }
    const std::wstring suffix = WideText(Design::kDefaultSuffix);
    auto names = Open(owner, Design::kTitle, m_fileName, {}, suffix.c_str());
    if (names) {
        m_fileName = WideText(names->front());
    }
    return names;
}

std::optional<std::vector<std::string>> OpenDialog::ChooseToRestore(HWND owner, const std::string& folder) {
    return Open(owner, WindowDesign::RestoreDialog::kTitle, {}, WideText(folder), nullptr);
}

std::optional<std::vector<std::string>> OpenDialog::Open(HWND owner, const char* title,
                                                         const std::wstring& fileName,
                                                         const std::wstring& folder, const wchar_t* suffix) {
    std::wstring buffer(kChosenNamesBuffer, L'\0');
    buffer.replace(0, fileName.size(), fileName);
    const std::wstring filter = Filter();
    const std::wstring shownTitle = WideText(title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(OPENFILENAMEW);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = shownTitle.c_str();
    dialog.lpstrDefExt = suffix;
    // The folder the program was started in stays its working folder, where RUN finds
    // temp\_temp.atr; the dialog would otherwise move it to the chosen files' folder.
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                   OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    DWORD error = 0;
    if (!m_show(dialog, error)) {
        if (error == FNERR_BUFFERTOOSMALL) {
            throw std::runtime_error(WindowDesign::OpenDialog::kTooManyChosen);
        }
        return std::nullopt;  // cancelled
    }
    std::vector<std::string> names = ChosenNames(buffer);
    if (names.empty()) {
        return std::nullopt;
    }
    return names;
}

}  // namespace brelvo
