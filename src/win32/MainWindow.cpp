#include "MainWindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "FailureText.h"
#include "ProgressWindow.h"
#include "WidePath.h"
#include "WindowPlacement.h"

namespace brelvo {

namespace {

constexpr wchar_t kClassName[] = L"BrelvoForm1";
using Design = FormLayout::Form1;
// A redraw costs well under a millisecond; 25 a second are plenty to watch and cost the
// conversion next to nothing.
constexpr auto kRedrawInterval = std::chrono::milliseconds(40);

// Control identifiers. RUN is IDOK, the button a dialog's Enter clicks.
constexpr int kButton1 = IDOK;
constexpr int kCheckBox1 = 101;
constexpr int kCheckBox2 = 102;
constexpr int kRadioItem1 = 111;
constexpr int kTrackBar1 = 121;
constexpr int kEdit1 = 122;

// The dialog's buffer for the chosen names, as large as the dialog can fill.
constexpr std::size_t kChosenNamesBuffer = 65520;

bool KeyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The names GetOpenFileNameW returns: one full path, or a folder followed by names, each ended
// by a null character and the whole by a second one.
std::vector<std::string> ChosenNames(const std::wstring& buffer) {
    std::vector<std::wstring> parts;
    for (std::size_t at = 0; at < buffer.size() && buffer[at] != L'\0';) {
        const std::size_t end = buffer.find(L'\0', at);
        parts.push_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> names;
    if (parts.size() == 1) {
        names.push_back(Utf8Path(parts.front()));
        return names;
    }
    std::wstring folder = parts.front();
    if (!folder.empty() && folder.back() != L'\\') {
        folder += L'\\';
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        names.push_back(Utf8Path(folder + parts[i]));
    }
    return names;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance) : m_instance(instance) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof(WNDCLASSEXW);
    form.lpfnWndProc = &WindowProc;
    form.hInstance = instance;
    form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    form.lpszClassName = kClassName;
    RegisterClassExW(&form);
    m_window = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"Brelvo",
                               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                               CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    m_design = std::make_unique<DesignScale>(GetDpiForWindow(m_window), Design::kTextHeight);
    const SIZE outer = m_design->OuterSize(m_window, Design::kClientWidth, Design::kClientHeight);
    SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The start values are set before any event is handled: loading raises nothing.
    m_assigning = true;
    BuildControls();
    LayOut();
    m_assigning = false;
    DragAcceptFiles(m_window, TRUE);
    CenterOnScreen();
    m_presenter.OnCreate();
}

MainWindow::~MainWindow() {
    if (m_window != nullptr) {
        DestroyWindow(m_window);
    }
}

HWND MainWindow::Control(const wchar_t* className, const wchar_t* text, DWORD style, int id) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_instance, nullptr);
}

// Places the controls and gives them the font for the window's DPI: at creation, and again when
// the window moves to a monitor with another scale.
void MainWindow::LayOut() {
    const DesignScale& d = *m_design;
    const auto place = [&d](HWND control, RECT rect) {
        SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(d.Font()), TRUE);
    };
    place(m_button1, d.Scaled(Design::kButton1));
    place(m_checkBox1, d.Scaled(Design::kCheckBox1));
    place(m_checkBox2, d.Scaled(Design::kCheckBox2));
    const auto& group = Design::kRadioGroup1;
    place(m_radioGroup1, d.Scaled(group));
    // Four columns inside the group's frame, below its caption.
    const int itemWidth = (group.width - 16) / 4;
    for (int i = 0; i < 4; ++i) {
        place(m_radioItems[i], d.Scaled(group, {8 + i * itemWidth, 16, itemWidth, 17}));
    }
    place(m_groupBox1, d.Scaled(Design::kGroupBox1));
    place(m_trackBar1, d.Scaled(Design::kGroupBox1, Design::kTrackBar1));
    SendMessageW(m_trackBar1, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(d.Scaled(Design::kTrackBarThumbLength)),
                 0);
    place(m_edit1, d.Scaled(Design::kGroupBox1, Design::kEdit1));
}

void MainWindow::BuildControls() {
    // In tab order: RUN, the check boxes, the presets, the track bar, the box.
    m_button1 = Control(L"BUTTON", L"RUN", BS_DEFPUSHBUTTON | WS_TABSTOP, kButton1);
    m_checkBox1 = Control(L"BUTTON", L"BAKUP作成", BS_AUTOCHECKBOX | WS_TABSTOP, kCheckBox1);
    m_checkBox2 = Control(L"BUTTON", L"ファイルを指定", BS_AUTOCHECKBOX | WS_TABSTOP, kCheckBox2);
    m_radioGroup1 = Control(L"BUTTON", L"セルアニメ調", BS_GROUPBOX, 0);
    const wchar_t* items[] = {L"1", L"2", L"3", L"4"};
    for (int i = 0; i < 4; ++i) {
        // The first item starts the group, in which the arrow keys move.
        m_radioItems[i] =
            Control(L"BUTTON", items[i], BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), kRadioItem1 + i);
    }
    SendMessageW(m_radioItems[3], BM_SETCHECK, BST_CHECKED, 0);
    LetTabReachOnlyTheSelectedItem();
    m_groupBox1 = Control(L"BUTTON", L"輪郭線の太さ", BS_GROUPBOX | WS_GROUP, 0);
    // Inside the group box as designed, but children of the window, so that their
    // notifications reach it.
    m_trackBar1 = Control(TRACKBAR_CLASSW, L"",
                          TBS_HORZ | TBS_BOTH | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP, kTrackBar1);
    SendMessageW(m_trackBar1, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
    SendMessageW(m_trackBar1, TBM_SETTICFREQ, 1, 0);
    SendMessageW(m_trackBar1, TBM_SETLINESIZE, 0, 1);
    SendMessageW(m_trackBar1, TBM_SETPAGESIZE, 0, 2);
    SendMessageW(m_trackBar1, TBM_SETPOS, TRUE, 3);
    m_edit1 = Control(L"EDIT", L"3", ES_AUTOHSCROLL | WS_TABSTOP, kEdit1);
    SetWindowLongPtrW(m_edit1, GWL_EXSTYLE, GetWindowLongPtrW(m_edit1, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(m_edit1, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    SendMessageW(m_edit1, EM_SETLIMITTEXT, 3, 0);
    SetFocus(m_button1);
}

void MainWindow::LetTabReachOnlyTheSelectedItem() {
    for (HWND item : m_radioItems) {
        const LONG_PTR style = GetWindowLongPtrW(item, GWL_STYLE);
        const bool selected = SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
        SetWindowLongPtrW(item, GWL_STYLE,
                          selected ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    }
}

void MainWindow::CenterOnScreen() {
    RECT frame{};
    GetWindowRect(m_window, &frame);
    const auto place = WindowPlacement::OnScreen(
        WindowPlacement::CenteredOnScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                          frame.right - frame.left, frame.bottom - frame.top));
    SetWindowPos(m_window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::SetProgressWindow(ProgressWindow* form2) {
    m_form2 = form2;
    m_throttle = std::make_unique<ProgressThrottle>(*form2, kRedrawInterval);
    m_presenter.progress().SetListener(m_throttle.get());
}

bool MainWindow::TranslateKeys(MSG& message) {
    const bool enter = (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN ||
                        message.message == WM_CHAR || message.message == WM_SYSCHAR) &&
                       (message.wParam == VK_RETURN || message.wParam == L'\r');
    if (enter && (message.hwnd == m_window || IsChild(m_window, message.hwnd))) {
        // Only a plain Enter, main or keypad, clicks RUN; with Shift, Ctrl or Alt it does nothing.
        if (message.message == WM_KEYDOWN && !KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL) &&
            !KeyDown(VK_MENU)) {
            SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(kButton1, BN_CLICKED),
                         reinterpret_cast<LPARAM>(m_button1));
        }
        return true;
    }
    return IsDialogMessageW(m_window, &message) != FALSE;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Nothing may unwind through the system's frames: what the handlers leave (running out of
    // memory while taking a drop's names) is shown like any failure.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        self->ShowFailure(FailureText(std::current_exception()));
        return 0;
    }
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_HSCROLL:
            // Every notification of the user's handling of the track bar, moved or not.
            if (reinterpret_cast<HWND>(lParam) == m_trackBar1) {
                m_presenter.TrackBar1Change();
            }
            return 0;
        case WM_DPICHANGED: {
            // Moved to a monitor with another scale: the design again at the new DPI, in the
            // outer rectangle the system proposes.
            const auto previous = std::move(m_design);
            m_design = std::make_unique<DesignScale>(HIWORD(wParam), Design::kTextHeight);
            LayOut();
            const RECT& proposed = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(m_window, nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
                         proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_ACTIVATE:
            // As a dialog does: the control that had the focus gets it back, RUN the first time.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(m_window, focus)) {
                    m_focus = focus;
                }
            } else if (HIWORD(wParam) == 0) {
                SetFocus(m_focus != nullptr ? m_focus : m_button1);
            }
            return 0;
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_CLOSE:
            if (m_closing || m_presenter.CloseQuery()) {
                DestroyWindow(m_window);
            }
            return 0;
        case WM_DESTROY:
            m_window = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void MainWindow::OnCommand(int id, int code) {
    if (id == kEdit1) {
        // Text the program assigns raises nothing; the presenter keeps the box's rules.
        if (code == EN_CHANGE && !m_assigning) {
            m_presenter.Edit1Change();
        }
        return;
    }
    if (code != BN_CLICKED) {
        return;
    }
    if (id == kButton1) {
        m_presenter.Button1Click();
    } else if (id == kCheckBox1) {
        m_presenter.CheckBox1Click();
    } else if (id == kCheckBox2) {
        m_presenter.CheckBox2Click();
    } else if (id >= kRadioItem1 && id < kRadioItem1 + 4) {
        LetTabReachOnlyTheSelectedItem();
        m_presenter.RadioGroup1Click();
    }
}

void MainWindow::OnDropFiles(HDROP drop) {
    std::vector<std::string> names;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
        names.push_back(Utf8Path(name));
    }
    DragFinish(drop);
    m_presenter.WMDropFiles(std::move(names));
}

int MainWindow::SelectedPreset() const {
    for (int i = 0; i < 4; ++i) {
        if (SendMessageW(m_radioItems[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return i;
        }
    }
    return -1;
}

bool MainWindow::CheckBox1Checked() const {
    return SendMessageW(m_checkBox1, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool MainWindow::CheckBox2Checked() const {
    return SendMessageW(m_checkBox2, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int MainWindow::TrackBarPosition() const {
    return static_cast<int>(SendMessageW(m_trackBar1, TBM_GETPOS, 0, 0));
}

std::string MainWindow::EditText() const {
    return Utf8Path(WindowText(m_edit1));
}

void MainWindow::SetTrackBarPosition(int position) {
    SendMessageW(m_trackBar1, TBM_SETPOS, TRUE, position);
}

void MainWindow::SetEditText(const std::string& text) {
    const std::wstring wide = WidePath(text);
    if (wide == WindowText(m_edit1)) {
        return;
    }
    m_assigning = true;
    SetWindowTextW(m_edit1, wide.c_str());
    m_assigning = false;
}

void MainWindow::ShowProgressWindow() {
    if (m_form2 != nullptr) {
        m_form2->ShowAndPaint(m_presenter.progress());
    }
}

void MainWindow::HideProgressWindow() {
    if (m_form2 != nullptr) {
        const bool wasActive = GetActiveWindow() == m_form2->Handle();
        m_form2->Hide();
        if (wasActive && IsWindowVisible(m_window)) {
            SetActiveWindow(m_window);
        }
    }
}

// Minimized rather than hidden: out of sight while its taskbar button, the program's only
// one, stays for the progress window.
void MainWindow::HideMainWindow() {
    ShowWindow(m_window, SW_SHOWMINNOACTIVE);
}

void MainWindow::ShowMainWindow() {
    ShowWindow(m_window, IsIconic(m_window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(m_window);
}

void MainWindow::CloseMainWindow() {
    m_closing = true;
    PostMessageW(m_window, WM_CLOSE, 0, 0);
}

// The window dialogs and boxes belong to: the progress window while it is shown, so that they
// stand above it, the main window otherwise.
HWND MainWindow::TopWindow() const {
    if (m_form2 != nullptr && m_form2->Visible()) {
        return m_form2->Handle();
    }
    return m_window;
}

std::optional<std::vector<std::string>> MainWindow::ChooseFiles() {
    std::wstring buffer(kChosenNamesBuffer, L'\0');
    buffer.replace(0, m_lastChosen.size(), m_lastChosen);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(OPENFILENAMEW);
    dialog.hwndOwner = TopWindow();
    dialog.lpstrFilter = L"atr files(*.atr),\0*.atr\0";
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = L"ATRファイルを開く";
    dialog.lpstrDefExt = L"suf";
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                   OFN_HIDEREADONLY | OFN_ENABLESIZING;
    // The main window takes no input while the dialog is up, whoever owns it.
    const bool enabled = IsWindowEnabled(m_window) != FALSE;
    EnableWindow(m_window, FALSE);
    const BOOL chosen = GetOpenFileNameW(&dialog);
    EnableWindow(m_window, enabled);
    if (!chosen) {
        return std::nullopt;  // cancelled, or a choice too long for the buffer
    }
    std::vector<std::string> names = ChosenNames(buffer);
    if (names.empty()) {
        return std::nullopt;
    }
    m_lastChosen = WidePath(names.front());
    return names;
}

void MainWindow::ShowFailure(const std::string& text) {
    const bool enabled = IsWindowEnabled(m_window) != FALSE;
    EnableWindow(m_window, FALSE);
    MessageBoxW(TopWindow(), WidePath(text).c_str(), L"Brelvo", MB_OK | MB_ICONSTOP);
    EnableWindow(m_window, enabled);
}

}  // namespace brelvo
