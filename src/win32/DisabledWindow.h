#pragma once

#include <windows.h>

namespace brelvo {

// A window kept from taking input while a modal dialog or box of the program is up, given back
// the state it had when the object goes, however it goes.
class DisabledWindow {
public:
    explicit DisabledWindow(HWND window)
        : m_window(window), m_wasDisabled(EnableWindow(window, FALSE) != FALSE) {}
    ~DisabledWindow() {
        if (!m_wasDisabled) {
            EnableWindow(m_window, TRUE);
        }
    }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    HWND m_window;
    bool m_wasDisabled;
};

}  // namespace brelvo
