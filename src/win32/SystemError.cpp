#include "SystemError.h"

#include <string>

#include "Owned.h"
#include "WideText.h"

namespace brelvo {

namespace {

std::string SystemText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const Owned<wchar_t*, &LocalFree> allocated(text);
    if (length == 0 || text == nullptr) {
        return "Windows error " + std::to_string(code);
    }
    std::wstring wide(text, length);
    // The system's texts end with a line break (and often a full stop, which the error box adds
    // where it is missing).
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ')) {
        wide.pop_back();
    }
    return Utf8Text(wide);
}

}  // namespace

SystemError::SystemError(DWORD code) : std::runtime_error(SystemText(code)), m_code(code) {}

SystemError SystemError::Last() {
    const DWORD code = GetLastError();
    return SystemError(code != ERROR_SUCCESS ? code : ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace brelvo
