#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "BoxText.h"
#include "SystemError.h"
#include "Window.h"
#include "WindowDesign.h"

namespace brelvo {
namespace {

constexpr wchar_t kClassName[] = L"BrelvoWindowTest";
constexpr UINT kFail = WM_APP + 1;

// A window whose handler fails on request, and whose failures are noted rather than shown in a
// box (or, on request, fail to show).
class TestWindow : public Window {
public:
    explicit TestWindow(const wchar_t* className = kClassName) : Window(12) {
        RegisterWindowClass(GetModuleHandleW(nullptr), kClassName, nullptr);
        Create(GetModuleHandleW(nullptr), className, "test", WS_OVERLAPPEDWINDOW, 0, nullptr, 100, 50);
    }

    std::string shown;
    bool showingFails = false;
    int destroyMessages = 0;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kFail) {
            throw std::runtime_error("broken");
        }
        if (message == WM_DESTROY) {
            ++destroyMessages;
        }
        return Window::OnMessage(message, wParam, lParam);
    }
    void LayOut() override {}
    void ShowHandlerFailure(const std::string& text) override {
        if (showingFails) {
            throw std::bad_alloc();
        }
        shown = text;
    }
};

TEST(WindowTest, AWindowThatCannotBeMadeRaisesAndLeavesNone) {
    try {
        TestWindow window(L"BrelvoNoSuchClass");
        FAIL() << "a window of a class never registered was made";
    } catch (const SystemError& error) {
        EXPECT_NE(error.Code(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_STRNE(error.what(), "");
    }
}

TEST(WindowTest, AFailingHandlerIsShownAndNeverLeavesTheWindowProcedure) {
    TestWindow window;
    EXPECT_EQ(SendMessageW(window.Hwnd(), kFail, 0, 0), 0);
    EXPECT_EQ(window.shown, "broken.");

    // Showing it fails too (no memory left for the box): the prepared box says so.
    window.showingFails = true;
    EXPECT_EQ(test::BoxText(WindowDesign::kApplicationTitle,
                            [&] { EXPECT_EQ(SendMessageW(window.Hwnd(), kFail, 0, 0), 0); }),
              "メモリが不足しています.");
    EXPECT_TRUE(IsWindow(window.Hwnd()));
}

TEST(WindowTest, ObjectAndWindowEndInEitherOrder) {
    // The object goes first: its window goes with it.
    auto first = std::make_unique<TestWindow>();
    HWND hwnd = first->Hwnd();
    first.reset();
    EXPECT_FALSE(IsWindow(hwnd));

    // The window goes first (closed by the user): the object is told, and ends without it.
    TestWindow window;
    hwnd = window.Hwnd();
    DestroyWindow(hwnd);
    EXPECT_EQ(window.destroyMessages, 1);
    EXPECT_EQ(window.Hwnd(), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace brelvo
