#include <windows.h>

#include <io.h>

#include <string>

#include "StandardStream.h"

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
        return std::fwrite(text.data(), 1, text.size(), m_stream) == text.size() &&
               std::fflush(m_stream) == 0;
    }
    // A console shows bytes in its own code page, which is seldom UTF-8 (Japanese Windows: 932);
    // as wide characters the text shows right whatever the code page and font.
    std::fflush(m_stream);
    if (text.empty()) {
        return true;
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

}  // namespace brelvo
