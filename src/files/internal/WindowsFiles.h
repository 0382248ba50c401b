#pragma once

#include <windows.h>

#include <string>
#include <type_traits>

// What the Windows implementation files of the file layer share.
namespace brelvo::WindowsFiles {

// The full path as Windows takes it: Wine fails renames with relative paths (error 267).
std::wstring FullPath(const std::string& path);

// A virus scanner, the search indexer or Explorer's preview holds a file for a moment, and a
// rename, a delete or an open fails meanwhile with a sharing violation or access denied. A step
// that meets such a failure is tried again with growing pauses, about a second in all, before
// it fails. Step returns a BOOL, or a HANDLE that is INVALID_HANDLE_VALUE on failure.
bool IsTransient(DWORD error);
template <typename Step>
auto Retrying(Step step) {
    for (DWORD pause = 15;; pause *= 2) {
        const auto result = step();
        const DWORD error = GetLastError();
        bool failed = false;
        if constexpr (std::is_same_v<decltype(result), const HANDLE>) {
            failed = result == INVALID_HANDLE_VALUE;
        } else {
            failed = result == 0;
        }
        if (!failed || pause > 480 || !IsTransient(error)) {
            SetLastError(error);
            return result;
        }
        Sleep(pause);
    }
}

// Gives the open file the name, replacing what stood there in one step, read-only or not.
void RenameByHandle(HANDLE file, const std::string& name);

}  // namespace brelvo::WindowsFiles
