#include "ProgressWindow.h"

#include <commctrl.h>

#include "ShellDrop.h"
#include "SystemError.h"
#include "WideText.h"
#include "WindowDc.h"
#include "WindowDesign.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"

namespace brelvo {

namespace {

constexpr wchar_t kClassName[] = L"BrelvoForm2";
constexpr wchar_t kOwnerClassName[] = L"BrelvoForm2Owner";
using Design = WindowDesign::Progress;

HWND CreateOwner(HINSTANCE instance) {
    WNDCLASSEXW owner{};
    owner.cbSize = sizeof(WNDCLASSEXW);
    owner.lpfnWndProc = DefWindowProcW;
    owner.hInstance = instance;
    owner.lpszClassName = kOwnerClassName;
    RegisterClassExW(&owner);
    return CreateWindowExW(0, kOwnerClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                           nullptr);
}

WindowPlacement::Rect FrameOf(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

ProgressWindow::ProgressWindow(HINSTANCE instance, HWND mainWindow)
    : Window(Design::kTextHeight), m_mainWindow(mainWindow) {
    RegisterWindowClass(instance, kClassName, LoadIconW(instance, MAKEINTRESOURCEW(1)));
    m_owner = Owned<HWND, &DestroyWindow>(CreateOwner(instance));
    if (!m_owner) {
        throw SystemError::Last();
    }
    // Drawn around its controls, so that what the label leaves when it shrinks is drawn again
    // without drawing over the label.
    Create(instance, kClassName, Design::kTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
           WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, m_owner.Get(), Design::kClientWidth, Design::kClientHeight);
    // One line that never wraps: a text too wide for the window is cut at its edge.
    m_label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                              0, 0, 0, Hwnd(), nullptr, instance, nullptr);
    m_bar =
        CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 0, 0, Hwnd(), nullptr, instance, nullptr);
    const ProgressBarModel range;
    SendMessageW(m_bar, PBM_SETRANGE32, static_cast<WPARAM>(range.Min()), range.Max());
    LayOut();
    // Files dropped on it during a run, where the minimized main window stood, are the main
    // window's drops.
    DragAcceptFiles(Hwnd(), TRUE);
    m_presenter.OnCreate();
}

// The window goes while this object is whole, before its owner.
ProgressWindow::~ProgressWindow() {
    DestroyWindow(Hwnd());
}

// Places the label and the bar for the window's DPI: at creation, and again when the window
// moves to a monitor with another scale.
void ProgressWindow::LayOut() {
    const ScaledDesign& d = Scaled();
    SendMessageW(m_label, WM_SETFONT, reinterpret_cast<WPARAM>(d.Font()), TRUE);
    const SIZE label = LabelSize(m_text);
    SetWindowPos(m_label, nullptr, d.Length(Design::kLabel1Left), d.Length(Design::kLabel1Top), label.cx,
                 label.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT bar = d.Rect(Design::kProgressBar1);
    SetWindowPos(m_bar, nullptr, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ProgressWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // Closing it only hides it; while a run draws here, the run ends first.
            if (m_presenter.CloseQuery()) {
                Hide();
            }
            return 0;
        case WM_ACTIVATEAPP:
            // Sent to every window of the program when it becomes active or another one does.
            if (Visible()) {
                KeepAbove(wParam != FALSE);
            }
            break;
        case WM_DROPFILES: {
            std::vector<std::string> names = ShellDrop(reinterpret_cast<HDROP>(wParam)).Names();
            m_presenter.FilesDropped(std::move(names));
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            break;
    }
    return Window::OnMessage(message, wParam, lParam);
}

void ProgressWindow::SetStatusLine(const std::string& line) {
    std::wstring text = WideText(line);
    // Sized for the new text first, so that no frame shows it cut or wrapped in the old size,
    // and without drawing it in between (the label draws its new text itself, at once).
    RECT before{};
    GetWindowRect(m_label, &before);
    MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&before), 2);
    const SIZE size = LabelSize(text);
    SetWindowPos(m_label, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    m_text = std::move(text);
    SetWindowTextW(m_label, m_text.c_str());
    // What a longer text covered and a shorter one leaves: the window's own background again,
    // drawn with the next paint (the label itself is clipped out).
    InvalidateRect(Hwnd(), &before, TRUE);
}

void ProgressWindow::SetBar(bool visible, int position) {
    SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    ShowWindow(m_bar, visible ? SW_SHOWNA : SW_HIDE);
}

void ProgressWindow::AnswerWindowSystem() {
    WindowSystem::Answer();
}

WindowPlacement::Rect ProgressWindow::Frame() const {
    return FrameOf(Hwnd());
}

std::optional<WindowPlacement::Rect> ProgressWindow::MainWindowFrame() const {
    return FrameOf(m_mainWindow);
}

void ProgressWindow::MoveTo(WindowPlacement::Point place) {
    SetWindowPos(Hwnd(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProgressWindow::ShowInFront() {
    ShowWindow(Hwnd(), IsIconic(Hwnd()) ? SW_RESTORE : SW_SHOW);
    KeepAbove(true);
    SetForegroundWindow(Hwnd());
}

void ProgressWindow::Hide() {
    const bool wasActive = GetActiveWindow() == Hwnd();
    ShowWindow(Hwnd(), SW_HIDE);
    if (wasActive && IsWindowVisible(m_mainWindow)) {
        SetActiveWindow(m_mainWindow);
    }
}

void ProgressWindow::KeepAbove(bool above) {
    if (above) {
        SetWindowPos(Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    // Among the normal windows, just below the one another program activated. Sent to the bottom
    // first, which takes the topmost place away without passing through the top of the normal
    // windows: there Wine would raise it above the program the user has just turned to (Wine
    // passes only raises on to the window manager). Where the activated window is unknown (under
    // Wine a program that is no Windows one), the bottom is where it stays.
    SetWindowPos(Hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND active = GetForegroundWindow();
    DWORD process = 0;
    if (active != nullptr) {
        GetWindowThreadProcessId(active, &process);
    }
    if (active != nullptr && active != GetDesktopWindow() && process != GetCurrentProcessId()) {
        SetWindowPos(Hwnd(), active, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// The whole text in the label's font plus four borders each way; the window does not grow.
SIZE ProgressWindow::LabelSize(const std::wstring& text) const {
    const WindowDc dc(m_label, Scaled().Font());
    const SIZE extent = dc.Extent(text.c_str(), static_cast<int>(text.size()));
    return {extent.cx + 4 * GetSystemMetrics(SM_CXBORDER), extent.cy + 4 * GetSystemMetrics(SM_CYBORDER)};
}

}  // namespace brelvo
