#pragma once

#include <windows.h>

#include <string>

namespace brelvo {

// The program's error box: a stop icon, the program's title, the text and OK, with the
// program's icon on its frame.
class ErrorBox {
public:
    // Shows the box owned by `owner`, so that it stands above it, and returns when the user has
    // confirmed it. With a window to keep in sight, the box stands clear of it (and above it,
    // topmost, when it is not the owner); otherwise where the system centres it.
    static void Show(HWND owner, const std::string& text, HWND keepInSight = nullptr);
};

}  // namespace brelvo
