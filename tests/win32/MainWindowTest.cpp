#include <gtest/gtest.h>

#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cmath>
#include <sstream>
#include <string>

#include "BoxText.h"
#include "DialogShown.h"
#include "MainWindow.h"
#include "WideText.h"
#include "WindowDc.h"
#include "WindowDesign.h"
#include "WindowPlacement.h"

namespace brelvo {
namespace {

constexpr int kEdit1 = 122;

class MainWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof(controls),
                                      ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }

    MainWindow form1{GetModuleHandleW(nullptr)};
};

// How much taller the text of the font the control holds stands than the design's.
double FontScale(HWND control) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return static_cast<double>(WindowDc(control, font).TextHeight()) / WindowDesign::Main::kTextHeight;
}

// The client area is the design's at that scale.
void ExpectClientAtScale(HWND window, double scale) {
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, std::lround(WindowDesign::Main::kClientWidth * scale));
    EXPECT_EQ(client.bottom, std::lround(WindowDesign::Main::kClientHeight * scale));
}

// The design is for a 12-pixel text height at 96 DPI; a face whose text stands taller (a stand-in
// for the designed one, or a larger DPI) makes the whole window larger in proportion.
TEST_F(MainWindowTest, ScalesWithTheFontsTextHeight) {
    const HWND window = form1.Hwnd();
    const HWND runButton = GetDlgItem(window, IDOK);
    const double scale = FontScale(runButton);
    ExpectClientAtScale(window, scale);
    RECT run{};
    GetWindowRect(runButton, &run);
    EXPECT_EQ(run.bottom - run.top, std::lround(WindowDesign::Main::kButton1.height * scale));
}

// The outer frame, as Windows draws it at the screen's DPI, centred on the screen.
TEST_F(MainWindowTest, StandsCentredOnTheScreen) {
    RECT frame{};
    GetWindowRect(form1.Hwnd(), &frame);
    const auto centred =
        WindowPlacement::CenteredOnScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                          frame.right - frame.left, frame.bottom - frame.top);
    EXPECT_EQ(frame.left, centred.x);
    EXPECT_EQ(frame.top, centred.y);
}

// Moved to a monitor with another scale, the window takes the design at the new DPI where the
// system proposes, and its controls the new font (the old one is gone by then).
TEST_F(MainWindowTest, FollowsAChangeOfDpi) {
    const HWND window = form1.Hwnd();
    const HWND runButton = GetDlgItem(window, IDOK);
    const UINT start = GetDpiForWindow(window);
    for (const UINT dpi : {192U, 120U, start}) {
        SCOPED_TRACE(dpi);
        RECT proposed{40, 30, 41, 31};  // a size the design overrides
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&proposed));
        const auto font = reinterpret_cast<HFONT>(SendMessageW(runButton, WM_GETFONT, 0, 0));
        LOGFONTW held{};
        ASSERT_NE(GetObjectW(font, sizeof(held), &held), 0) << "the controls hold a deleted font";
        EXPECT_EQ(held.lfHeight, -MulDiv(WindowDesign::Main::kTextHeight, static_cast<int>(dpi), 96));
        ExpectClientAtScale(window, FontScale(runButton));
        RECT frame{};
        GetWindowRect(window, &frame);
        EXPECT_EQ(frame.left, 40);
        EXPECT_EQ(frame.top, 30);
    }
}

// The box is designed 26 pixels wide for three characters of its font: each number it can hold
// must show whole, at whatever scale the screen has (the test runs at 96 and 144 DPI).
TEST_F(MainWindowTest, EditBoxShowsThreeCharactersWhole) {
    const HWND edit = GetDlgItem(form1.Hwnd(), kEdit1);
    ASSERT_NE(edit, nullptr);
    RECT shown{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
    const WindowDc dc(edit, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    std::vector<std::wstring> texts = {L"2.5", L"-05", L"-10", L"0.1"};
    for (int number = 100; number <= 999; ++number) {
        texts.push_back(std::to_wstring(number));
    }
    std::ostringstream cut;
    for (const std::wstring& text : texts) {
        const SIZE extent = dc.Extent(text.c_str(), static_cast<int>(text.size()));
        if (extent.cx > shown.right - shown.left) {
            cut << ' ' << std::string(text.begin(), text.end()) << " (" << extent.cx << " px)";
        }
    }
    EXPECT_EQ(cut.str(), "") << "cut in a box showing " << shown.right - shown.left << " px";
}

// RUN keeps its default-button look while Tab takes the focus through the other controls.
TEST_F(MainWindowTest, RunStaysTheDefaultButton) {
    ShowWindow(form1.Hwnd(), SW_SHOW);
    SetForegroundWindow(form1.Hwnd());
    const HWND run = GetDlgItem(form1.Hwnd(), IDOK);
    SetFocus(run);

    for (int press = 0; press < 5; ++press) {
        MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        EXPECT_TRUE(form1.TranslateKeys(tab));
        EXPECT_NE(GetFocus(), run);
        EXPECT_EQ(GetWindowLongPtrW(run, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON)
            << "after Tab " << press + 1;
    }
}

// Files handed over at start ("Send to", "Open with") wait for RUN, and the title says which.
TEST_F(MainWindowTest, TitleNamesTheFilesWaitingForRun) {
    const auto title = [this] {
        wchar_t text[256] = {};
        GetWindowTextW(form1.Hwnd(), text, 256);
        return Utf8Text(text);
    };
    form1.Presenter().OpenAtStart({"C:\\scenes\\notes.txt"});
    EXPECT_EQ(title(), "Brelvo");
    form1.Presenter().OpenAtStart({"C:\\scenes\\部屋.atr", "C:\\scenes\\notes.txt"});
    EXPECT_EQ(title(), "部屋.atr - Brelvo");
}

// The window's own menu ends with the undo, "バックアップから戻す(&R)...", which opens the restore
// dialog, and "バージョン情報", which shows the version and the licence. The context menu of a
// right click or the menu key holds the same two, and R there runs the undo.
TEST_F(MainWindowTest, WindowMenuAndContextMenuOfferTheUndoAboveTheVersion) {
    const HMENU menu = GetSystemMenu(form1.Hwnd(), FALSE);
    const int last = GetMenuItemCount(menu) - 1;
    const auto caption = [menu](int position) {
        wchar_t item[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), item, 64, MF_BYPOSITION);
        return Utf8Text(item);
    };
    EXPECT_EQ(caption(last - 1), WindowDesign::Main::kRestoreCaption);
    EXPECT_EQ(caption(last), WindowDesign::Main::kAboutCaption);

    const std::string text = test::BoxText(WindowDesign::Main::kAboutCaption, [&] {
        SendMessageW(form1.Hwnd(), WM_SYSCOMMAND, GetMenuItemID(menu, last), 0);
    });
    EXPECT_NE(text.find("Brelvo 0."), std::string::npos) << text;
    EXPECT_NE(text.find("MIT"), std::string::npos) << text;
    EXPECT_TRUE(test::DialogShown(WindowDesign::RestoreDialog::kTitle, [&] {
        SendMessageW(form1.Hwnd(), WM_SYSCOMMAND, GetMenuItemID(menu, last - 1), 0);
    }));

    ShowWindow(form1.Hwnd(), SW_SHOW);
    SetForegroundWindow(form1.Hwnd());
    EXPECT_TRUE(test::DialogShown(WindowDesign::RestoreDialog::kTitle, [&] {
        // R waits in the queue for the menu the menu key opens.
        PostMessageW(form1.Hwnd(), WM_CHAR, L'r', 0);
        SendMessageW(form1.Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form1.Hwnd()),
                     MAKELPARAM(-1, -1));
    }));
}

}  // namespace
}  // namespace brelvo
