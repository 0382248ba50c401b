#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brelvo {

// The dialog in which RUN lets the user pick attribute files: the system's open dialog with the
// design's title and filter, several existing files at once; and the restore dialog, the same
// with its own title, in which the menu's undo lets the user pick those to put back from their
// backups. Choosing files does not move the program's working folder.
class OpenDialog {
public:
    // Shows the dialog as described and fills its buffer; true on OK, else false with the
    // dialog's error (0 on cancel). The system's dialog unless a test gives another.
    using Show = std::function<bool(OPENFILENAMEW& dialog, DWORD& error)>;

    explicit OpenDialog(Show show = ShowSystemDialog) : m_show(std::move(show)) {}

    // The chosen files as full paths (UTF-8) in the dialog's order, or nothing on cancel. After
    // an OK the next opening starts from the first chosen file. A choice too long even for the
    // dialog's large buffer raises a failure that says so.
    std::optional<std::vector<std::string>> Choose(HWND owner);
    // The same in the restore dialog, opened in the folder given (UTF-8); the choice is not
    // remembered.
    std::optional<std::vector<std::string>> ChooseToRestore(HWND owner, const std::string& folder);

    // The buffer the dialog fills with the chosen names, in characters: thousands of files of a
    // deep folder (64 K characters, the old limit, hold about 5,000 names of 12 characters).
    static constexpr std::size_t kChosenNamesBuffer = std::size_t{1} << 20;

private:
    static bool ShowSystemDialog(OPENFILENAMEW& dialog, DWORD& error);
    // Shows a dialog with this title, starting from the file name or in the folder given.
    std::optional<std::vector<std::string>> Open(HWND owner, const char* title, const std::wstring& fileName,
                                                 const std::wstring& folder, const wchar_t* suffix);

    Show m_show;
    std::wstring m_fileName;
};

}  // namespace brelvo
