#include <windows.h>

#include <io.h>

#include <string>
#include <string_view>

#include "StandardStream.h"
#include "WideText.h"

namespace brelvo {

namespace {

HANDLE HandleOf(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// A console, as opposed to a file or pipe: only a console has a mode.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// Text redirected to a file or a pipe is in the console's code page, as Windows' own tools write
// it and as "type" and PowerShell read it back; without a console, in the system's. That is UTF-8
// where the user chose it (chcp 65001, or the system-wide UTF-8 option); elsewhere a character
// the code page lacks becomes "?".
std::string InCodePage(std::string_view utf8) {
    const UINT console = GetConsoleOutputCP();
    const UINT codePage = console != 0 ? console : GetACP();
    if (codePage == CP_UTF8 || utf8.empty()) {
        return std::string(utf8);
    }
    const std::wstring wide = WideText(utf8);
    const int wideSize = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(codePage, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), wideSize, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace

bool StandardStream::IsTerminal() const {
    return IsConsole(HandleOf(m_stream));
}

int StandardStream::Columns() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(HandleOf(m_stream), &info) == 0) {
        return 80;
    }
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool StandardStream::Write(std::string_view text) {
    const HANDLE handle = HandleOf(m_stream);
    if (!IsConsole(handle)) {
        const std::string bytes = InCodePage(text);
        return std::fwrite(bytes.data(), 1, bytes.size(), m_stream) == bytes.size() &&
               std::fflush(m_stream) == 0;
    }
    // A console shows bytes in its own code page, which is seldom UTF-8 (Japanese Windows: 932);
    // as wide characters the text shows right whatever the code page and font.
    std::fflush(m_stream);
    if (text.empty()) {
        return true;
    }
    const std::wstring wide = WideText(text);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

}  // namespace brelvo
