#include "ProgressWindow.h"

#include <commctrl.h>

#include "WidePath.h"
#include "WindowPlacement.h"

namespace brelvo {

namespace {

constexpr wchar_t kClassName[] = L"BrelvoForm2";
constexpr wchar_t kOwnerClassName[] = L"BrelvoForm2Owner";
using Design = FormLayout::Form2;

void RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof(WNDCLASSEXW);
    form.lpfnWndProc = DefWindowProcW;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    form.lpszClassName = kClassName;
    RegisterClassExW(&form);
    WNDCLASSEXW owner{};
    owner.cbSize = sizeof(WNDCLASSEXW);
    owner.lpfnWndProc = DefWindowProcW;
    owner.hInstance = instance;
    owner.lpszClassName = kOwnerClassName;
    RegisterClassExW(&owner);
}

// The label shows one line: whatever follows a line break is not shown.
std::wstring FirstLine(const std::string& text) {
    return WidePath(text.substr(0, text.find_first_of("\r\n")));
}

RECT FrameOf(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return frame;
}

}  // namespace

ProgressWindow::ProgressWindow(HINSTANCE instance, HWND mainWindow) : m_mainWindow(mainWindow) {
    RegisterClasses(instance);
    // Never shown: owning the progress window keeps it off the taskbar without tying it to the
    // main window, which is minimized while dropped files are converted.
    m_owner =
        CreateWindowExW(0, kOwnerClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    m_window =
        CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kClassName, L"atrファイル変換中！",
                        WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, m_owner, nullptr, instance, nullptr);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    m_design = std::make_unique<DesignScale>(GetDpiForWindow(m_window), Design::kTextHeight);
    const SIZE outer = m_design->OuterSize(m_window, Design::kClientWidth, Design::kClientHeight);
    SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_text = L"Labl1";
    m_label = CreateWindowExW(0, L"STATIC", m_text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                              0, 0, 0, m_window, nullptr, instance, nullptr);
    m_bar =
        CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 0, 0, m_window, nullptr, instance, nullptr);
    SendMessageW(m_bar, PBM_SETRANGE32, 0, 100);
    LayOut();
}

// Places the label and the bar for the window's DPI: at creation, and again when the window
// moves to a monitor with another scale.
void ProgressWindow::LayOut() {
    SetWindowPos(m_label, nullptr, m_design->Scaled(Design::kLabel1Left),
                 m_design->Scaled(Design::kLabel1Top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(m_label, WM_SETFONT, reinterpret_cast<WPARAM>(m_design->Font()), TRUE);
    SizeLabel();
    const RECT bar = m_design->Scaled(Design::kProgressBar1);
    SetWindowPos(m_bar, nullptr, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

ProgressWindow::~ProgressWindow() {
    DestroyWindow(m_window);
    DestroyWindow(m_owner);
}

LRESULT CALLBACK ProgressWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_CLOSE:
            // Closing it only hides it; while a run draws here, the run ends first.
            if (self != nullptr && !self->m_drawing) {
                self->Hide();
            }
            return 0;
        case WM_DPICHANGED:
            if (self != nullptr) {
                const auto previous = std::move(self->m_design);
                self->m_design = std::make_unique<DesignScale>(HIWORD(wParam), Design::kTextHeight);
                self->LayOut();
                const RECT& proposed = *reinterpret_cast<const RECT*>(lParam);
                SetWindowPos(window, nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
                             proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
                return 0;
            }
            break;
        case WM_ACTIVATEAPP:
            // Sent to every window of the program when it becomes active or another one does.
            if (self != nullptr && self->Visible()) {
                self->KeepAbove(wParam != FALSE);
            }
            break;
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ProgressWindow::ShowAndPaint(const Progress& progress) {
    Draw(progress);
    if (!m_placed) {
        const RECT main = FrameOf(m_mainWindow);
        const RECT own = FrameOf(m_window);
        const auto place = WindowPlacement::CentredOver(
            {main.left, main.top, main.right - main.left, main.bottom - main.top}, own.right - own.left,
            own.bottom - own.top);
        SetWindowPos(m_window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_placed = true;
    }
    ShowWindow(m_window, IsIconic(m_window) ? SW_RESTORE : SW_SHOW);
    KeepAbove(true);
    SetForegroundWindow(m_window);
    UpdateWindow(m_window);
}

void ProgressWindow::Hide() {
    ShowWindow(m_window, SW_HIDE);
}

void ProgressWindow::KeepAbove(bool above) {
    if (above) {
        SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    // Among the normal windows, just below the one another program activated; where that window
    // is unknown (Wine with a program that is not a Windows one), below all of them.
    SetWindowPos(m_window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND active = GetForegroundWindow();
    const bool known = active != nullptr && active != GetDesktopWindow() && active != m_window;
    SetWindowPos(m_window, known ? active : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ProgressWindow::ProgressChanged(const Progress& progress) {
    Draw(progress);
}

void ProgressWindow::ProgressSettled(const Progress& progress) {
    Draw(progress);
}

void ProgressWindow::SizeLabel() {
    // The whole text in the label's font plus four borders each way; the window does not grow.
    HDC dc = GetDC(m_label);
    const HGDIOBJ previous = SelectObject(dc, m_design->Font());
    SIZE extent{};
    GetTextExtentPoint32W(dc, m_text.c_str(), static_cast<int>(m_text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(m_label, dc);
    SetWindowPos(m_label, nullptr, 0, 0, extent.cx + 4 * GetSystemMetrics(SM_CXBORDER),
                 extent.cy + 4 * GetSystemMetrics(SM_CYBORDER), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProgressWindow::Draw(const Progress& progress) {
    std::wstring text = FirstLine(progress.StatusText());
    if (text != m_text) {
        m_text = std::move(text);
        SetWindowTextW(m_label, m_text.c_str());
        SizeLabel();
    }
    const ProgressBarModel& bar = progress.Bar();
    SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(bar.Position()), 0);
    ShowWindow(m_bar, bar.Visible() ? SW_SHOWNA : SW_HIDE);
    if (!Visible() || m_drawing) {
        return;
    }
    // The run keeps the message loop waiting: paint now. Then take what the system sent or
    // posted meanwhile (a drop is converted after the run), leaving keys and clicks for later.
    m_drawing = true;
    UpdateWindow(m_window);
    // Lets the system look at its queues first (Wine turns the X server's events into messages
    // only then), without waiting.
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0,
                        PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_PAINT)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        DispatchMessageW(&message);
    }
    m_drawing = false;
}

}  // namespace brelvo
