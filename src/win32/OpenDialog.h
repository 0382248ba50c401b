#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace brelvo {

// The dialog in which RUN lets the user pick attribute files: the system's open dialog with the
// design's title and filter, several existing files at once. Choosing files does not move the
// program's working folder.
class OpenDialog {
public:
    // The chosen files as full paths (UTF-8) in the dialog's order, or nothing on cancel. After
    // an OK the next opening starts from the first chosen file.
    std::optional<std::vector<std::string>> Choose(HWND owner);

private:
    std::wstring m_fileName;
};

}  // namespace brelvo
