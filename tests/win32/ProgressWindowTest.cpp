#include <gtest/gtest.h>

#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <string>

#include "MainWindow.h"
#include "Progress.h"
#include "ProgressWindow.h"

namespace brelvo {
namespace {

class ProgressWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof(controls),
                                      ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }

    // A block of the named file, drawn at once.
    void ShowBlockOf(const std::string& path) {
        progress.FileStarted(path);
        progress.BlockStarted(6);
        progress.Settle();
    }

    MainWindow form1{GetModuleHandleW(nullptr)};
    ProgressWindow form2{GetModuleHandleW(nullptr), form1.Hwnd()};
    Progress progress{&form2.Presenter()};
};

// Whether the strip of the client area right of the label, down to the bar, holds anything but
// the window's background: what an earlier, longer text left there.
bool LeftoversRightOfTheLabel(HWND window, HWND label) {
    RECT text{};
    GetWindowRect(label, &text);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&text), 2);
    RECT client{};
    GetClientRect(window, &client);
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    const HDC dc = GetDC(window);
    bool leftovers = false;
    for (int y = text.top; y < text.bottom && !leftovers; ++y) {
        for (int x = text.right; x < client.right; ++x) {
            if (GetPixel(dc, x, y) != background) {
                leftovers = true;
                break;
            }
        }
    }
    ReleaseDC(window, dc);
    return leftovers;
}

TEST_F(ProgressWindowTest, AShorterTextReplacesALongerOneWhole) {
    form2.Presenter().Show(progress);
    ShowBlockOf(".\\temp\\a-long-folder-name\\and-a-longer-file-name.atr");
    ShowBlockOf("b.atr");
    const HWND label = FindWindowExW(form2.Hwnd(), nullptr, L"STATIC", nullptr);
    ASSERT_NE(label, nullptr);
    wchar_t shown[64] = {};
    GetWindowTextW(label, shown, 64);
    EXPECT_EQ(std::wstring(shown), L"b.atr : 6");
    EXPECT_FALSE(LeftoversRightOfTheLabel(form2.Hwnd(), label));
}

}  // namespace
}  // namespace brelvo
