#include "MainWindow.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "DisabledWindow.h"
#include "ErrorBox.h"
#include "Interruption.h"
#include "Owned.h"
#include "ProgramInfo.h"
#include "ProgressWindow.h"
#include "ShellDrop.h"
#include "SystemError.h"
#include "WideText.h"
#include "WindowDc.h"
#include "WindowDesign.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"

namespace brelvo {

namespace {

constexpr wchar_t kClassName[] = L"BrelvoForm1";
using Design = WindowDesign::Main;

// Control identifiers. RUN is IDOK, the button a dialog's Enter clicks.
constexpr int kButton1 = IDOK;
constexpr int kCheckBox1 = 101;
constexpr int kCheckBox2 = 102;
constexpr int kRadioItem1 = 111;
constexpr int kTrackBar1 = 121;
constexpr int kEdit1 = 122;

// The system menu's items for the undo and the version; system commands keep their low four
// bits clear.
constexpr UINT kAboutCommand = 0x0010;
constexpr UINT kRestoreCommand = 0x0020;
// Posted when a minimize asked for by a run comes after the run has ended.
constexpr UINT kComeBack = WM_APP + 1;

bool KeyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The undo above the version, in the window menu and in the menu of a right click alike.
void AppendOwnItems(HMENU menu) {
    AppendMenuW(menu, MF_STRING, kRestoreCommand, WideText(Design::kRestoreCaption).c_str());
    AppendMenuW(menu, MF_STRING, kAboutCommand, WideText(Design::kAboutCaption).c_str());
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance) : Window(Design::kTextHeight), m_instance(instance) {
    RegisterWindowClass(instance, kClassName, LoadIconW(instance, MAKEINTRESOURCEW(1)));
    Create(instance, kClassName, Design::kTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
           WS_EX_CONTROLPARENT, nullptr, Design::kClientWidth, Design::kClientHeight);
    // The start values are set before any event is wired: loading raises nothing.
    BuildControls();
    LayOut();
    DragAcceptFiles(Hwnd(), TRUE);
    // Where Windows programs keep their version and licence: the window's own menu. The undo
    // stands above them.
    const HMENU systemMenu = GetSystemMenu(Hwnd(), FALSE);
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendOwnItems(systemMenu);
    CenterOnScreen();
    m_presenter.OnCreate();
}

HWND MainWindow::Control(const wchar_t* className, const char* text, DWORD style, int id) {
    return CreateWindowExW(0, className, WideText(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           Hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_instance, nullptr);
}

// Places the controls and gives them the font for the window's DPI: at creation, and again when
// the window moves to a monitor with another scale.
void MainWindow::LayOut() {
    const ScaledDesign& d = Scaled();
    const auto place = [&d](HWND control, RECT rect) {
        SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(d.Font()), TRUE);
    };
    place(m_button1, d.Rect(Design::kButton1));
    place(m_checkBox1, d.Rect(Design::kCheckBox1));
    place(m_checkBox2, d.Rect(Design::kCheckBox2));
    place(m_radioGroup1, d.Rect(Design::kRadioGroup1));
    for (std::size_t i = 0; i < m_radioItems.size(); ++i) {
        place(m_radioItems[i], d.Rect(Design::kRadioGroup1, Design::RadioItem(static_cast<int>(i))));
    }
    place(m_groupBox1, d.Rect(Design::kGroupBox1));
    place(m_trackBar1, d.Rect(Design::kGroupBox1, Design::kTrackBar1));
    SendMessageW(m_trackBar1, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(d.Length(Design::kTrackBarThumbLength)),
                 0);
    place(m_edit1, d.Rect(Design::kGroupBox1, Design::kEdit1));
    // The edit control's own margins, taken from the font, would leave too little of the
    // narrow box for three characters: one pixel each side is enough to keep them off the edge.
    const int margin = d.Length(1);
    SendMessageW(m_edit1, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
    FitEditBox();
}

// The design's box holds three characters of "ＭＳ Ｐゴシック"; where a face with wider figures
// stands in for it, the box grows to the right as far as three of the widest need.
void MainWindow::FitEditBox() {
    int widest = 0;
    {
        const WindowDc dc(m_edit1, Scaled().Font());
        for (const wchar_t character : std::wstring(L"0123456789-.")) {
            widest = std::max(widest, static_cast<int>(dc.Extent(&character, 1).cx));
        }
    }
    RECT outer{};
    GetWindowRect(m_edit1, &outer);
    RECT client{};
    GetClientRect(m_edit1, &client);
    RECT shown{};
    SendMessageW(m_edit1, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
    const int around = (outer.right - outer.left) - (shown.right - shown.left);
    const int needed = Design::kEdit1MaxLength * widest + around;
    if (needed > outer.right - outer.left) {
        SetWindowPos(m_edit1, nullptr, 0, 0, needed, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MainWindow::BuildControls() {
    // In tab order: RUN, the check boxes, the presets, the track bar, the box.
    m_button1 = Control(L"BUTTON", Design::kButton1Caption, BS_DEFPUSHBUTTON | WS_TABSTOP, kButton1);
    m_checkBox1 = Control(L"BUTTON", Design::kCheckBox1Caption, BS_AUTOCHECKBOX | WS_TABSTOP, kCheckBox1);
    m_checkBox2 = Control(L"BUTTON", Design::kCheckBox2Caption, BS_AUTOCHECKBOX | WS_TABSTOP, kCheckBox2);
    m_radioGroup1 = Control(L"BUTTON", Design::kRadioGroup1Caption, BS_GROUPBOX, 0);
    for (std::size_t i = 0; i < m_radioItems.size(); ++i) {
        // The first item starts the group, in which the arrow keys move.
        m_radioItems[i] =
            Control(L"BUTTON", Design::kRadioItems[i], BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                    kRadioItem1 + static_cast<int>(i));
    }
    SendMessageW(m_radioItems[Design::kStartPreset], BM_SETCHECK, BST_CHECKED, 0);
    LetTabReachOnlyTheSelectedItem();
    m_groupBox1 = Control(L"BUTTON", Design::kGroupBox1Caption, BS_GROUPBOX | WS_GROUP, 0);
    // Inside the group box as designed, but children of the window, so that their
    // notifications reach it.
    m_trackBar1 = Control(TRACKBAR_CLASSW, "",
                          TBS_HORZ | TBS_BOTH | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP, kTrackBar1);
    SendMessageW(m_trackBar1, TBM_SETRANGE, FALSE,
                 MAKELPARAM(Design::kTrackBarMinimum, Design::kTrackBarMaximum));
    SendMessageW(m_trackBar1, TBM_SETTICFREQ, 1, 0);
    SendMessageW(m_trackBar1, TBM_SETLINESIZE, 0, Design::kTrackBarLine);
    SendMessageW(m_trackBar1, TBM_SETPAGESIZE, 0, Design::kTrackBarPage);
    SendMessageW(m_trackBar1, TBM_SETPOS, TRUE, Design::kTrackBarStart);
    m_edit1 = Control(L"EDIT", Design::kEdit1Start, ES_AUTOHSCROLL | WS_TABSTOP, kEdit1);
    SetWindowLongPtrW(m_edit1, GWL_EXSTYLE, GetWindowLongPtrW(m_edit1, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(m_edit1, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    SendMessageW(m_edit1, EM_SETLIMITTEXT, Design::kEdit1MaxLength, 0);
    m_editText = WindowText(m_edit1);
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
    GetWindowRect(Hwnd(), &frame);
    const auto place = WindowPlacement::OnScreen(
        WindowPlacement::CenteredOnScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                          frame.right - frame.left, frame.bottom - frame.top));
    SetWindowPos(Hwnd(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::SetProgressWindow(ProgressWindow* form2) {
    m_form2 = form2;
    m_presenter.SetProgressWindow(form2->Presenter());
}

bool MainWindow::TranslateKeys(MSG& message) {
    const bool enterKey =
        (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && message.wParam == VK_RETURN;
    const bool enterCharacter =
        (message.message == WM_CHAR || message.message == WM_SYSCHAR) && message.wParam == L'\r';
    const bool enter = enterKey || enterCharacter;
    if (enter && (message.hwnd == Hwnd() || IsChild(Hwnd(), message.hwnd))) {
        // Only a plain Enter, main or keypad, clicks RUN; with Shift, Ctrl or Alt it does nothing.
        // Alt is told by the message itself (with Alt held it is WM_SYSKEYDOWN), not by the
        // keyboard state, which can hold an Alt press whose release never came: under Wine, an
        // Alt+F4 the window manager takes during a run leaves the press queued for after the
        // run, and the release with the window manager.
        if (message.message == WM_KEYDOWN && !KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL)) {
            SendMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(kButton1, BN_CLICKED),
                         reinterpret_cast<LPARAM>(m_button1));
        }
        return true;
    }
    const bool taken = IsDialogMessageW(Hwnd(), &message) != FALSE;
    // RUN, the only push button, is the default button wherever the focus is; the dialog
    // manager, moving the focus in a window that is no dialog, takes that look from it.
    if ((GetWindowLongPtrW(m_button1, GWL_STYLE) & BS_TYPEMASK) != BS_DEFPUSHBUTTON) {
        SendMessageW(m_button1, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
    return taken;
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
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
        case DM_GETDEFID:
            // As in a dialog, RUN is the default button the dialog manager asks for.
            return MAKELRESULT(kButton1, DC_HASDEFID);
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_SYSCOMMAND:
            if (OnMenuCommand(static_cast<UINT>(wParam & 0xFFF0))) {
                return 0;
            }
            // A short run of dropped files asks for the window back while the window manager may
            // still be minimizing it for the run: under Wine the minimize then comes after the
            // window is back. Carried out, it is undone once this message is through.
            if ((wParam & 0xFFF0) == SC_MINIMIZE && GetTickCount64() < m_comingBackUntil) {
                PostMessageW(Hwnd(), kComeBack, 0, 0);
            }
            return Window::OnMessage(message, wParam, lParam);
        case kComeBack:
            ComeBack();
            return 0;
        case WM_CONTEXTMENU:
            OnContextMenu(lParam);
            return 0;
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam) != WA_INACTIVE, HIWORD(wParam) != 0);
            return 0;
        case WM_CTLCOLORSTATIC:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_QUERYENDSESSION:
            return OnQueryEndSession() ? TRUE : FALSE;
        case WM_CLOSE:
            if (m_presenter.CloseQuery()) {
                DestroyWindow(Hwnd());
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return Window::OnMessage(message, wParam, lParam);
    }
}

// Logging off or shutting down during a run: the file in hand stops where nothing is lost (the
// run sees the request at its next write), nothing more is converted and the window closes after
// the run, which ends the program. Meanwhile the session waits, and says why; a run the session
// did not wait for would leave its temporary file behind.
bool MainWindow::OnQueryEndSession() {
    if (!m_presenter.Running()) {
        return true;
    }
    Interruption::Request();
    ShutdownBlockReasonCreate(Hwnd(), WideText(WindowDesign::Progress::kEndingSession).c_str());
    return false;
}

// As a dialog does: the control that had the focus gets it back, RUN the first time.
void MainWindow::OnActivate(bool active, bool minimized) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Hwnd(), focus)) {
            m_focus = focus;
        }
    } else if (!minimized) {
        SetFocus(m_focus != nullptr ? m_focus : m_button1);
    }
}

void MainWindow::OnCommand(int id, int code) {
    if (id == kEdit1) {
        if (code == EN_CHANGE) {
            std::wstring text = WindowText(m_edit1);
            if (text != m_editText) {
                m_editText = std::move(text);
                m_presenter.Edit1Change();
            }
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
    } else if (id >= kRadioItem1 && id < kRadioItem1 + static_cast<int>(m_radioItems.size())) {
        LetTabReachOnlyTheSelectedItem();
        m_presenter.RadioGroup1Click();
    }
}

void MainWindow::OnDropFiles(HDROP drop) {
    std::vector<std::string> names = ShellDrop(drop).Names();
    m_presenter.WMDropFiles(std::move(names));
}

bool MainWindow::OnMenuCommand(UINT command) {
    if (command == kRestoreCommand) {
        m_presenter.RestoreClick();
        return true;
    }
    if (command == kAboutCommand) {
        ShowAbout();
        return true;
    }
    return false;
}

// A right click in the window's free area (or on a control that has no menu of its own), or the
// keyboard's menu key: the window menu's own items, since a window manager may keep Alt+Space
// for itself. From the keyboard the menu stands at the window's top left corner.
void MainWindow::OnContextMenu(LPARAM where) {
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (at.x == -1 && at.y == -1) {
        at = {0, 0};
        ClientToScreen(Hwnd(), &at);
    }
    const Owned<HMENU, &DestroyMenu> menu(CreatePopupMenu());
    if (!menu) {
        throw SystemError::Last();
    }
    AppendOwnItems(menu.Get());
    OnMenuCommand(static_cast<UINT>(TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                   at.x, at.y, 0, Hwnd(), nullptr)));
}

void MainWindow::ShowAbout() {
    const std::wstring text = WideText(ProgramInfo::About());
    const std::wstring caption = WideText(Design::kAboutCaption);
    MSGBOXPARAMSW box{};
    box.cbSize = sizeof(box);
    box.hwndOwner = Hwnd();
    box.hInstance = m_instance;
    box.lpszText = text.c_str();
    box.lpszCaption = caption.c_str();
    box.dwStyle = MB_OK | MB_USERICON;
    box.lpszIcon = MAKEINTRESOURCEW(1);
    MessageBoxIndirectW(&box);
}

int MainWindow::SelectedPreset() const {
    for (std::size_t i = 0; i < m_radioItems.size(); ++i) {
        if (SendMessageW(m_radioItems[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return static_cast<int>(i);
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
    return Utf8Text(WindowText(m_edit1));
}

void MainWindow::SetTrackBarPosition(int position) {
    SendMessageW(m_trackBar1, TBM_SETPOS, TRUE, position);
}

// The text the program assigns raises nothing: the presenter keeps the box's rules itself.
void MainWindow::SetEditText(const std::string& text) {
    std::wstring wide = WideText(text);
    if (wide == WindowText(m_edit1)) {
        return;
    }
    m_editText = wide;
    SetWindowTextW(m_edit1, wide.c_str());
}

void MainWindow::SetTitle(const std::string& title) {
    SetWindowTextW(Hwnd(), WideText(title).c_str());
}

// Minimized rather than hidden: out of sight while its taskbar button, the program's only
// one, stays for the progress window.
void MainWindow::HideMainWindow() {
    ShowWindow(Hwnd(), SW_SHOWMINNOACTIVE);
}

void MainWindow::ShowMainWindow() {
    m_comingBackUntil =
        GetTickCount64() + static_cast<ULONGLONG>(WindowDesign::kWindowManagerPatience.count());
    ComeBack();
    WindowSystem::AnswerUntil([this] { return !IsIconic(Hwnd()) && GetForegroundWindow() == Hwnd(); });
}

void MainWindow::ComeBack() {
    ShowWindow(Hwnd(), IsIconic(Hwnd()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(Hwnd());
}

// Asked for after the run: the presenter says whether it may close then.
void MainWindow::CloseMainWindow() {
    PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

HWND MainWindow::OwnerWindow(Owner owner) const {
    if (owner == Owner::ProgressWindow && m_form2 != nullptr) {
        return m_form2->Hwnd();
    }
    return Hwnd();
}

// The main window takes no input while the dialog or the box is up, whoever owns it.
std::optional<std::vector<std::string>> MainWindow::ChooseFiles(Owner owner) {
    const DisabledWindow disabled(Hwnd());
    return m_openDialog.Choose(OwnerWindow(owner));
}

std::optional<std::vector<std::string>> MainWindow::ChooseFilesToRestore(const std::string& folder) {
    const DisabledWindow disabled(Hwnd());
    return m_openDialog.ChooseToRestore(Hwnd(), folder);
}

// Shown over the progress window, the box leaves its status line, which names the file that
// failed, in sight. It belongs to the progress window, unless the window manager has given this
// window the focus meanwhile (openbox does when the open dialog closes): it then keeps the focus
// from another window's box, which would stand inactive for seconds. The box belongs here then,
// and stands above the progress window as a topmost one.
void MainWindow::ShowFailure(const std::string& text, Owner owner) {
    const DisabledWindow disabled(Hwnd());
    const HWND over = OwnerWindow(owner);
    if (over == Hwnd()) {
        ErrorBox::Show(Hwnd(), text);
        return;
    }
    ErrorBox::Show(GetActiveWindow() == Hwnd() ? Hwnd() : over, text, over);
}

}  // namespace brelvo
