#include "ProgressPresenter.h"

#include <gtest/gtest.h>

#include <functional>

namespace brelvo {
namespace {

// A progress window as its presenter sees it: what it shows, where it stands, what was asked.
// Until it is shown its frame is a guess, as under a window manager that frames it only then.
struct FakeProgressWindow : ProgressView {
    std::string line;
    bool barVisible = true;
    int barPosition = -1;
    bool shown = false;
    int paints = 0;
    int nestedPaints = 0;
    bool painting = false;
    std::function<void()> whileAnswering;
    WindowPlacement::Rect frame{0, 0, 400, 100};
    WindowPlacement::Rect frameOnceShown{0, 0, 410, 120};
    std::optional<WindowPlacement::Rect> mainFrame = WindowPlacement::Rect{100, 100, 300, 200};
    std::vector<WindowPlacement::Point> moves;

    void SetStatusLine(const std::string& text) override { line = text; }
    void SetBar(bool visible, int position) override {
        barVisible = visible;
        barPosition = position;
    }
    bool IsShown() const override { return shown; }
    void Paint() override {
        nestedPaints += painting;
        ++paints;
    }
    void AnswerWindowSystem() override {
        painting = true;
        if (whileAnswering) {
            whileAnswering();
        }
        painting = false;
    }
    WindowPlacement::Rect Frame() const override { return frame; }
    std::optional<WindowPlacement::Rect> MainWindowFrame() const override { return mainFrame; }
    void MoveTo(WindowPlacement::Point place) override {
        moves.push_back(place);
        frame.left = place.x;
        frame.top = place.y;
    }
    void ShowInFront() override {
        if (!shown) {
            frame.width = frameOnceShown.width;
            frame.height = frameOnceShown.height;
        }
        shown = true;
    }
    void Hide() override { shown = false; }
};

struct Rig {
    FakeProgressWindow window;
    ProgressPresenter form2{window};
    Progress progress{&form2};
    Rig() { form2.OnCreate(); }
};

TEST(ProgressPresenterTest, ShowsTheDesignsStartUntilABlockNamesItsFile) {
    Rig rig;
    EXPECT_EQ(rig.window.line, "Labl1");
    EXPECT_FALSE(rig.window.barVisible);
    rig.progress.Settle();
    EXPECT_EQ(rig.window.line, "Labl1");
    rig.progress.FileStarted("dir/a&b.atr");
    rig.progress.BlockStarted(12);
    rig.progress.StepIt();
    rig.progress.Settle();
    // One line, as the progress has it.
    EXPECT_EQ(rig.window.line, "dir/a&b.atr : 12");
    EXPECT_TRUE(rig.window.barVisible);
    EXPECT_EQ(rig.window.barPosition, 10);
}

// The status line words the file and block as the window always showed them: one line, a line
// break in a name and what follows it not shown.
TEST(ProgressPresenterTest, StatusLineNamesTheFileAndBlockOnOneLine) {
    struct Case {
        const char* file;
        std::uint64_t block;
        const char* line;
    } const cases[] = {
        {"dir/a&b.atr", 12, "dir/a&b.atr : 12"},
        {"missing.atr", 0, "missing.atr : 0"},
        {"big.atr", 18446744073709551615u, "big.atr : 18446744073709551615"},
        {"two\nlines.atr", 3, "two"},
        {"cr\r.atr", 3, "cr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Rig rig;
        rig.progress.FileStarted(c.file);
        rig.progress.BlockStarted(c.block);
        rig.progress.Settle();
        EXPECT_EQ(rig.window.line, c.line);
    }
}

TEST(ProgressPresenterTest, DrawsAtOnceOnlyWhileShownAndNotOnEveryChange) {
    Rig rig;
    rig.progress.Settle();
    EXPECT_EQ(rig.window.paints, 0);  // hidden: drawn when shown
    rig.form2.Show(rig.progress);
    const int afterShowing = rig.window.paints;
    EXPECT_GE(afterShowing, 1);
    for (int i = 0; i < 1000; ++i) {
        rig.progress.StepIt();
    }
    // The throttle looks at the clock only every dozen changes or so, whatever the time.
    EXPECT_LE(rig.window.paints - afterShowing, 1000 / 12);
    const int beforeSettling = rig.window.paints;
    rig.progress.Settle();
    EXPECT_EQ(rig.window.paints, beforeSettling + 1);
}

TEST(ProgressPresenterTest, FirstShowingCentresOverTheMainWindowLaterOnesKeepThePlace) {
    Rig rig;
    rig.form2.Show(rig.progress);
    // Centred on the guessed frame, then on the real one the window manager gave it.
    const WindowPlacement::Rect main = *rig.window.mainFrame;
    EXPECT_EQ(rig.window.moves, (std::vector<WindowPlacement::Point>{
                                    WindowPlacement::CenteredOver(main, 400, 100),
                                    WindowPlacement::CenteredOver(main, 410, 120),
                                }));
    rig.form2.Hide();
    rig.window.mainFrame = WindowPlacement::Rect{10, 10, 300, 200};
    rig.window.MoveTo({5, 6});  // the user moved it
    rig.form2.Show(rig.progress);
    EXPECT_EQ(rig.window.moves.back(), (WindowPlacement::Point{5, 6}));
    EXPECT_TRUE(rig.form2.Shown());
}

TEST(ProgressPresenterTest, WithoutAMainWindowItStaysWhereItIs) {
    Rig rig;
    rig.window.mainFrame.reset();
    rig.form2.Show(rig.progress);
    EXPECT_TRUE(rig.window.moves.empty());
}

// While it draws, the window system is answered; what that brings (a close asked for, a drop)
// must neither draw inside the drawing nor hide the window under the run.
TEST(ProgressPresenterTest, WhatArrivesWhileDrawingWaitsForTheRun) {
    Rig rig;
    rig.form2.Show(rig.progress);
    std::vector<std::string> dropped;
    rig.form2.SetDropTarget([&](std::vector<std::string> names) { dropped = std::move(names); });
    bool mayClose = true;
    rig.window.whileAnswering = [&] {
        mayClose = rig.form2.CloseQuery();
        rig.progress.Settle();
        rig.form2.FilesDropped({"x.atr"});
    };
    rig.progress.Settle();
    EXPECT_EQ(rig.window.nestedPaints, 0);
    EXPECT_FALSE(mayClose);
    EXPECT_EQ(dropped, (std::vector<std::string>{"x.atr"}));
    EXPECT_TRUE(rig.form2.CloseQuery());
}

// While a run waits for the disk the window system is answered, also with the window out of
// sight (the main window must answer all the same), but never from inside a drawing, which
// answers it itself.
TEST(ProgressPresenterTest, KeepsAnsweringWhileTheRunWaitsButNeverInsideADrawing) {
    Rig rig;
    int answers = 0;
    rig.window.whileAnswering = [&] { ++answers; };
    rig.form2.KeepAnswering();
    EXPECT_EQ(rig.window.paints, 0);
    EXPECT_EQ(answers, 1);
    rig.form2.Show(rig.progress);
    const int paints = rig.window.paints;
    rig.form2.KeepAnswering();
    EXPECT_EQ(rig.window.paints, paints + 1);
    EXPECT_EQ(answers, 2);
    rig.window.whileAnswering = [&] {
        ++answers;
        rig.form2.KeepAnswering();
    };
    rig.progress.Settle();
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(rig.window.nestedPaints, 0);
}

}  // namespace
}  // namespace brelvo
