#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <new>
#include <thread>

#include "DesktopPresenter.h"
#include "DiskWait.h"
#include "Interruption.h"
#include "ProgressPresenter.h"
#include "StopRequestGuard.h"
#include "TempFolder.h"
#include "WindowDesign.h"

namespace brelvo {
namespace {

using test::Path;
using test::ReadBytes;
using test::WriteBytes;

const std::string kBlock = "m\n}\n";

bool Converted(const std::string& path) {
    return ReadBytes(path).find("celllookedge") != std::string::npos;
}

// Windows as the presenters see them: controls that hold their values and raise nothing, and
// a log of what was asked of the windows. The dialog and the error box can act while they are
// open, as a user would (the one moment of a run when the window system is heard).
struct FakeView : DesktopView, ProgressView {
    int preset = 3;
    bool checkBox1 = false;
    bool checkBox2 = false;
    int position = 3;
    std::string text = "3";
    std::vector<std::string> log;
    std::optional<std::vector<std::string>> chosen;
    std::optional<std::vector<std::string>> toRestore;
    std::string restoreFolder;
    std::function<void()> whileDialogOpen;
    std::function<void()> whileBoxOpen;
    std::function<void()> whileAnswering;
    std::string statusLine;
    int paints = 0;
    int answers = 0;
    bool progressShown = false;
    std::vector<Owner> owners;

    int SelectedPreset() const override { return preset; }
    bool CheckBox1Checked() const override { return checkBox1; }
    bool CheckBox2Checked() const override { return checkBox2; }
    int TrackBarPosition() const override { return position; }
    std::string EditText() const override { return text; }
    void SetTrackBarPosition(int value) override { position = value; }
    void SetEditText(const std::string& value) override { text = value; }
    void SetTitle(const std::string& title) override { log.push_back("title: " + title); }
    void HideMainWindow() override { log.push_back("hide main"); }
    void ShowMainWindow() override { log.push_back("show main"); }
    void CloseMainWindow() override { log.push_back("close"); }
    std::optional<std::vector<std::string>> ChooseFiles(Owner owner) override {
        log.push_back("dialog");
        owners.push_back(owner);
        if (whileDialogOpen) {
            std::exchange(whileDialogOpen, nullptr)();
        }
        return chosen;
    }
    std::optional<std::vector<std::string>> ChooseFilesToRestore(const std::string& folder) override {
        log.push_back("restore dialog");
        restoreFolder = folder;
        if (whileDialogOpen) {
            std::exchange(whileDialogOpen, nullptr)();
        }
        return toRestore;
    }
    void ShowFailure(const std::string& message, Owner owner) override {
        log.push_back("box: " + message + " / " + statusLine);
        owners.push_back(owner);
        if (whileBoxOpen) {
            std::exchange(whileBoxOpen, nullptr)();
        }
    }

    // The progress window.
    void SetStatusLine(const std::string& line) override { statusLine = line; }
    void SetBar(bool, int) override {}
    bool IsShown() const override { return progressShown; }
    void Paint() override { ++paints; }
    void AnswerWindowSystem() override {
        ++answers;
        if (whileAnswering) {
            whileAnswering();
        }
    }
    WindowPlacement::Rect Frame() const override { return {}; }
    std::optional<WindowPlacement::Rect> MainWindowFrame() const override { return std::nullopt; }
    void MoveTo(WindowPlacement::Point) override {}
    void ShowInFront() override {
        log.push_back("show progress");
        progressShown = true;
    }
    void Hide() override {
        log.push_back("hide progress");
        progressShown = false;
    }
};

struct Rig {
    FakeView view;
    DesktopPresenter presenter{view};
    ProgressPresenter form2{view};
    Rig() {
        form2.OnCreate();
        presenter.SetProgressWindow(form2);
        presenter.OnCreate();
    }
    // The user ticks ファイルを指定: RUN then asks the dialog, in which these files are chosen.
    void ChooseInDialog(std::vector<std::string> files) {
        view.checkBox2 = true;
        presenter.CheckBox2Click();
        view.chosen = std::move(files);
    }
    // The user types a new text into the box.
    void Type(const std::string& text) {
        view.text = text;
        presenter.Edit1Change();
    }
};

// Runs with the current folder set to a fresh one, as the working file is relative to it.
class InFolder {
public:
    InFolder() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(Path(m_folder.path()));
    }
    ~InFolder() { std::filesystem::current_path(m_previous); }
    std::string operator/(const std::string& name) const { return m_folder / name; }
    const std::string& path() const { return m_folder.path(); }

private:
    test::TempFolder m_folder;
    std::filesystem::path m_previous;
};

TEST(DesktopPresenterTest, StartsWithTheDefaultsAndRaisesNothing) {
    Rig rig;
    EXPECT_EQ(rig.presenter.ConversionSettings().OutlineRate, 0.003);
    EXPECT_TRUE(rig.presenter.ConversionSettings().EdgeOptions.empty());
    EXPECT_TRUE(rig.view.log.empty());
}

TEST(DesktopPresenterTest, RunConvertsTheWorkingFile) {
    InFolder folder;
    std::filesystem::create_directory(Path(folder / "temp"));
    WriteBytes(folder / "temp/_temp.atr", kBlock);
    Rig rig;
    rig.presenter.Button1Click();
    EXPECT_TRUE(Converted(folder / "temp/_temp.atr"));
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{"show progress", "hide progress"}));
    // The path as the run was given it, leading folder mark and all.
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_EQ(rig.view.statusLine, "." + separator + "temp" + separator + "_temp.atr : 1");
    EXPECT_NE(rig.presenter.ConversionSettings().EdgeOptions.find("rate 0.003 shader 3 ( 0.000 0.000"),
              std::string::npos);
}

TEST(DesktopPresenterTest, RunWithoutTheWorkingFileShowsTheFailureThenHides) {
    InFolder folder;
    Rig rig;
    rig.presenter.Button1Click();
    EXPECT_EQ(rig.view.log,
              (std::vector<std::string>{
                  "show progress", "box: 不正なファイル名です. / " + DesktopPresenter::WorkingFile() + " : 0",
                  "hide progress"}));
}

TEST(DesktopPresenterTest, RunWithChosenFilesDividesTheBarAmongThem) {
    test::TempFolder folder;
    Rig rig;
    rig.view.checkBox2 = true;
    rig.presenter.CheckBox2Click();
    for (const char* name : {"a.atr", "b.atr", "c.atr"}) {
        WriteBytes(folder / name, "");  // no blocks: the run's step stays in force
    }
    rig.view.chosen = std::vector<std::string>{folder / "a.atr", folder / "b.atr", folder / "c.atr"};
    rig.presenter.RunProgress().SetPosition(50);
    rig.presenter.Button1Click();
    EXPECT_EQ(rig.presenter.RunProgress().Bar().Step(), 33);
    EXPECT_EQ(rig.presenter.RunProgress().Bar().Position(), 99);
    EXPECT_TRUE(rig.presenter.RunProgress().Bar().Visible());
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{"show progress", "dialog", "hide progress"}));
}

TEST(DesktopPresenterTest, CancelledDialogConvertsNothing) {
    test::TempFolder folder;
    WriteBytes(folder / "a.atr", kBlock);
    Rig rig;
    rig.view.checkBox2 = true;
    rig.presenter.CheckBox2Click();
    rig.presenter.RunProgress().SetPosition(40);
    rig.presenter.Button1Click();
    EXPECT_EQ(rig.presenter.RunProgress().Bar().Position(), 40);
    EXPECT_EQ(ReadBytes(folder / "a.atr"), kBlock);
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{"show progress", "dialog", "hide progress"}));
    EXPECT_FALSE(rig.presenter.ConversionSettings().EdgeOptions.empty());
}

// The status line beside the box names the file that failed, also one that failed before its
// first block.
TEST(DesktopPresenterTest, FailureInTheSecondFileIsShownBeforeTheEndSteps) {
    test::TempFolder folder;
    WriteBytes(folder / "a.atr", kBlock);
    WriteBytes(folder / "c.atr", kBlock);
    Rig rig;
    rig.ChooseInDialog({folder / "a.atr", folder / "b.atr", folder / "c.atr"});
    rig.presenter.Button1Click();
    EXPECT_TRUE(Converted(folder / "a.atr"));
    EXPECT_EQ(ReadBytes(folder / "c.atr"), kBlock);
    EXPECT_EQ(rig.view.log,
              (std::vector<std::string>{"show progress", "dialog",
                                        "box: ファイルが見つかりません. / " + (folder / "b.atr") + " : 0",
                                        "hide progress"}));
}

TEST(DesktopPresenterTest, DropConvertsAtrNamesAndStepsForEveryName) {
    test::TempFolder folder;
    WriteBytes(folder / "a.ATR", kBlock);
    WriteBytes(folder / "b.txt", kBlock);
    WriteBytes(folder / "c.atr", kBlock);
    Rig rig;
    rig.presenter.RunProgress().SetPosition(10);
    rig.presenter.WMDropFiles({folder / "a.ATR", folder / "b.txt", folder / "c.atr"});
    EXPECT_TRUE(Converted(folder / "a.ATR"));
    EXPECT_EQ(ReadBytes(folder / "b.txt"), kBlock);
    EXPECT_TRUE(Converted(folder / "c.atr"));
    EXPECT_FALSE(rig.presenter.RunProgress().Bar().Visible());
    EXPECT_EQ(rig.view.log,
              (std::vector<std::string>{"show progress", "hide main", "hide progress", "show main"}));

    // Names that are skipped step the bar by the run's share, from where it stood.
    rig.presenter.RunProgress().SetPosition(10);
    rig.presenter.WMDropFiles({"a.txt", "b.txt", "c.doc"});
    EXPECT_EQ(rig.presenter.RunProgress().Bar().Step(), 33);
    EXPECT_EQ(rig.presenter.RunProgress().Bar().Position(), 0);  // 10 + 3 x 33 passes 100: starts over
    rig.presenter.WMDropFiles(std::vector<std::string>(101, "x.txt"));
    EXPECT_EQ(rig.presenter.RunProgress().Bar().Step(), 0);
}

// "Open with" and the like: the attribute files wait, named in the title, for the settings the
// user then chooses; RUN converts them as a drop of them, whatever the file-choice box says, and
// is RUN as always afterwards. A drop meanwhile converts only what was dropped, and closing the
// window converts nothing.
TEST(DesktopPresenterTest, FilesHandedAtStartWaitForRun) {
    test::TempFolder folder;
    for (const char* name : {"a.atr", "b.txt", "c.ATR", "d.atr"}) {
        WriteBytes(folder / name, kBlock);
    }
    Rig rig;
    rig.presenter.OpenAtStart({folder / "b.txt"});
    EXPECT_TRUE(rig.view.log.empty());
    EXPECT_TRUE(rig.presenter.Waiting().empty());

    rig.presenter.OpenAtStart({folder / "a.atr", folder / "b.txt", folder / "c.ATR"});
    EXPECT_EQ(rig.presenter.Waiting(), (std::vector<std::string>{folder / "a.atr", folder / "c.ATR"}));
    rig.presenter.WMDropFiles({folder / "d.atr"});
    EXPECT_TRUE(Converted(folder / "d.atr"));
    EXPECT_FALSE(Converted(folder / "a.atr"));
    EXPECT_TRUE(rig.presenter.CloseQuery());
    EXPECT_FALSE(Converted(folder / "a.atr"));

    rig.view.preset = 0;
    rig.presenter.RadioGroup1Click();
    rig.Type("5");
    rig.view.checkBox1 = true;
    rig.presenter.CheckBox1Click();
    rig.ChooseInDialog({});
    rig.presenter.Button1Click();
    for (const char* name : {"a.atr", "c.ATR"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(ReadBytes(folder / name).find("rate 0.005 shader 3 ( 0.000 0.500 0.250 )"),
                  std::string::npos);
    }
    EXPECT_EQ(ReadBytes(folder / "a.BAK"), kBlock);
    EXPECT_EQ(ReadBytes(folder / "b.txt"), kBlock);
    EXPECT_TRUE(rig.presenter.Waiting().empty());
    rig.presenter.Button1Click();
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{
                                "title: 2 個のファイル - Brelvo",
                                // the drop
                                "show progress", "hide main", "hide progress", "show main",
                                // RUN
                                "title: Brelvo", "show progress", "hide main", "hide progress", "show main",
                                // RUN again
                                "show progress", "dialog", "hide progress"}));
}

TEST(DesktopPresenterTest, TitleNamesTheWaitingFileOrCountsThem) {
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    const struct {
        std::vector<std::string> files;
        std::string title;
    } cases[] = {
        {{}, "Brelvo"},
        {{"room.atr"}, "room.atr - Brelvo"},
        {{separator + "scenes" + separator + "ルーム.atr"}, "ルーム.atr - Brelvo"},
        {{"a.atr", "b.atr", "c.atr"}, "3 個のファイル - Brelvo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowDesign::Main::TitleWaiting(c.files), c.title);
    }
}

TEST(DesktopPresenterTest, FailedDropShowsTheFailureThenRestoresTheWindows) {
    Rig rig;
    rig.presenter.WMDropFiles({"/no/such/folder/x.atr", "y.atr"});
    EXPECT_EQ(rig.view.log,
              (std::vector<std::string>{"show progress", "hide main",
                                        "box: 不正なファイル名です. / /no/such/folder/x.atr : 0",
                                        "hide progress", "show main"}));
}

TEST(DesktopPresenterTest, DropsDuringARunAreConvertedAfterItInOrder) {
    test::TempFolder folder;
    for (const char* name : {"a.atr", "b.atr", "c.atr"}) {
        WriteBytes(folder / name, kBlock);
    }
    Rig rig;
    rig.ChooseInDialog({folder / "a.atr"});
    rig.view.whileDialogOpen = [&] {
        rig.presenter.WMDropFiles({folder / "b.atr"});
        rig.presenter.WMDropFiles({folder / "c.atr"});
        EXPECT_FALSE(Converted(folder / "b.atr"));  // not yet: runs never nest
        rig.presenter.Button1Click();               // a second RUN meanwhile is no run
    };
    rig.presenter.Button1Click();
    EXPECT_TRUE(Converted(folder / "a.atr"));
    EXPECT_TRUE(Converted(folder / "b.atr"));
    EXPECT_TRUE(Converted(folder / "c.atr"));
    EXPECT_EQ(rig.view.log,
              (std::vector<std::string>{"show progress", "dialog", "hide progress",  // RUN
                                        "show progress", "hide main", "hide progress",
                                        "show main",  // the first drop
                                        "show progress", "hide main", "hide progress", "show main"}));
    EXPECT_FALSE(rig.presenter.Running());
}

// A run waiting for a slow disk (a flush of seconds to a USB stick) keeps the windows answering:
// the progress window is drawn and the window system heard meanwhile, and a drop made then is
// converted after the run.
TEST(DesktopPresenterTest, WhileARunWaitsForTheDiskTheWindowsAnswer) {
    test::TempFolder folder;
    WriteBytes(folder / "a.atr", kBlock);
    WriteBytes(folder / "b.atr", kBlock);
    {
        Rig rig;
        rig.ChooseInDialog({folder / "a.atr"});
        std::promise<void> heard;
        bool dropped = false;
        rig.view.whileAnswering = [&] {
            if (!std::exchange(dropped, true)) {
                rig.presenter.WMDropFiles({folder / "b.atr"});
                heard.set_value();
            }
        };
        rig.view.whileDialogOpen = [&] {
            const int paints = rig.view.paints;
            // The disk answers only once the windows have been answered meanwhile.
            const auto waited =
                DiskWait::Around([&] { return heard.get_future().wait_for(std::chrono::seconds(10)); });
            EXPECT_EQ(waited, std::future_status::ready);
            EXPECT_GT(rig.view.paints, paints);
            EXPECT_FALSE(Converted(folder / "b.atr"));
        };
        rig.presenter.Button1Click();
        EXPECT_TRUE(Converted(folder / "a.atr"));
        EXPECT_TRUE(Converted(folder / "b.atr"));
        EXPECT_FALSE(rig.presenter.Running());
    }
    // With the windows gone, a wait for the disk is made where it is asked for.
    EXPECT_EQ(DiskWait::Around([] { return std::this_thread::get_id(); }), std::this_thread::get_id());
}

TEST(DesktopPresenterTest, CloseDuringARunWaitsForItsEnd) {
    test::TempFolder folder;
    WriteBytes(folder / "a.atr", kBlock);
    WriteBytes(folder / "b.atr", kBlock);
    Rig rig;
    rig.ChooseInDialog({folder / "a.atr"});
    rig.view.whileDialogOpen = [&] {
        EXPECT_FALSE(rig.presenter.CloseQuery());
        rig.presenter.WMDropFiles({folder / "b.atr"});  // the user is leaving: not converted
    };
    rig.presenter.Button1Click();
    EXPECT_TRUE(Converted(folder / "a.atr"));
    EXPECT_EQ(ReadBytes(folder / "b.atr"), kBlock);
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{"show progress", "dialog", "hide progress", "close"}));
    EXPECT_TRUE(rig.presenter.CloseQuery());
}

// Asked to end during a run (SIGTERM at logout): the files from the one in hand on are left as
// they were, no box waits for a user who is leaving, drops made meanwhile are not converted, and
// the window closes after the run.
TEST(DesktopPresenterTest, StopRequestedDuringARunEndsItWithoutABoxAndCloses) {
    const test::StopRequestGuard guard;
    test::TempFolder folder;
    for (const char* name : {"a.atr", "b.atr", "c.atr"}) {
        WriteBytes(folder / name, kBlock);
    }
    Rig rig;
    rig.ChooseInDialog({folder / "a.atr", folder / "b.atr"});
    rig.view.whileDialogOpen = [&] {
        rig.presenter.WMDropFiles({folder / "c.atr"});
        Interruption::Request(15);
    };
    rig.presenter.Button1Click();
    for (const char* name : {"a.atr", "b.atr", "c.atr"}) {
        EXPECT_EQ(ReadBytes(folder / name), kBlock) << name;
    }
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{"show progress", "dialog", "hide progress", "close"}));
    EXPECT_FALSE(rig.presenter.Running());
}

// An end step that fails (here hiding the progress window, once) is shown, and the steps after
// it are taken all the same: the drop made during the run is converted, the close asked for
// during it happens, and the user sees the failure before the program closes.
TEST(DesktopPresenterTest, EndStepsAreTakenWhateverFailsBeforeThem) {
    struct FailingHide : FakeView {
        bool failed = false;
        void Hide() override {
            FakeView::Hide();
            if (!std::exchange(failed, true)) {
                throw std::bad_alloc();
            }
        }
    };
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close asked for" : "drop made");
        test::TempFolder folder;
        WriteBytes(folder / "a.atr", kBlock);
        WriteBytes(folder / "b.atr", kBlock);
        FailingHide view;
        DesktopPresenter presenter(view);
        ProgressPresenter form2(view);
        presenter.SetProgressWindow(form2);
        presenter.OnCreate();
        view.checkBox2 = true;
        presenter.CheckBox2Click();
        view.chosen = std::vector<std::string>{folder / "a.atr"};
        view.whileDialogOpen = [&] {
            if (close) {
                presenter.CloseQuery();
            } else {
                form2.FilesDropped({folder / "b.atr"});
            }
        };
        presenter.Button1Click();
        EXPECT_TRUE(Converted(folder / "a.atr"));
        EXPECT_EQ(Converted(folder / "b.atr"), !close);
        const std::string box =
            "box: メモリが不足しています. / " + (folder / (close ? "a.atr" : "b.atr")) + " : 1";
        const std::vector<std::string> expected =
            close
                ? std::vector<std::string>{"show progress", "dialog", "hide progress", box, "close"}
                : std::vector<std::string>{"show progress", "dialog",        "hide progress", "show progress",
                                           "hide main",     "hide progress", "show main",     box};
        EXPECT_EQ(view.log, expected);
        EXPECT_FALSE(presenter.Running());
    }
}

// Dialogs and boxes stand above the progress window while it is shown, else above the main
// window (the user may have closed the progress window when a failure comes).
TEST(DesktopPresenterTest, DialogsAndBoxesBelongToTheWindowOnTop) {
    InFolder folder;
    Rig rig;
    rig.ChooseInDialog({folder / "gone.atr"});
    rig.view.whileDialogOpen = [&] { rig.view.Hide(); };
    rig.presenter.Button1Click();
    rig.Type("x");
    using Owner = DesktopView::Owner;
    EXPECT_EQ(rig.view.owners,
              (std::vector<Owner>{Owner::ProgressWindow, Owner::MainWindow, Owner::MainWindow}));
}

// The menu's undo after a run that kept backups: each chosen file and its backup swap places,
// byte for byte, in the dialog's order, as a run with the progress window; a second restore
// undoes the first.
TEST(DesktopPresenterTest, RestoreFromTheMenuSwapsFilesAndBackupsAndASecondUndoesIt) {
    test::TempFolder folder;
    WriteBytes(folder / "a.atr", kBlock);
    WriteBytes(folder / "b.atr", kBlock + kBlock);
    Rig rig;
    rig.view.checkBox1 = true;
    rig.presenter.CheckBox1Click();
    rig.ChooseInDialog({folder / "a.atr", folder / "b.atr"});
    rig.presenter.Button1Click();
    const std::string a = ReadBytes(folder / "a.atr");
    const std::string b = ReadBytes(folder / "b.atr");
    ASSERT_TRUE(Converted(folder / "a.atr") && Converted(folder / "b.atr"));
    rig.view.log.clear();

    rig.view.toRestore = std::vector<std::string>{folder / "a.atr", folder / "b.atr"};
    rig.presenter.RestoreClick();
    EXPECT_EQ(ReadBytes(folder / "a.atr"), kBlock);
    EXPECT_EQ(ReadBytes(folder / "a.BAK"), a);
    EXPECT_EQ(ReadBytes(folder / "b.atr"), kBlock + kBlock);
    EXPECT_EQ(ReadBytes(folder / "b.BAK"), b);
    EXPECT_EQ(rig.view.statusLine, (folder / "b.atr") + " : 0");
    EXPECT_EQ(rig.presenter.RunProgress().Bar().Position(), 100);

    rig.presenter.RestoreClick();
    EXPECT_EQ(ReadBytes(folder / "a.atr"), a);
    EXPECT_EQ(ReadBytes(folder / "a.BAK"), kBlock);
    EXPECT_EQ(ReadBytes(folder / "b.atr"), b);
    EXPECT_TRUE(std::filesystem::equivalent(Path(rig.view.restoreFolder), Path(folder.path())));
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{"restore dialog", "show progress", "hide progress",
                                                      "restore dialog", "show progress", "hide progress"}));
}

// A file without a backup stops the restore with a box that names it; the files before it stay
// restored, those after it as they were. A cancelled dialog restores nothing and shows nothing
// else.
TEST(DesktopPresenterTest, RestoreStopsAtAFileWithoutABackup) {
    test::TempFolder folder;
    for (const char* name : {"a.atr", "b.atr", "c.atr"}) {
        WriteBytes(folder / name, "converted");
    }
    WriteBytes(folder / "a.BAK", kBlock);
    WriteBytes(folder / "c.BAK", kBlock);
    Rig rig;
    rig.presenter.RestoreClick();
    rig.view.toRestore = std::vector<std::string>{folder / "a.atr", folder / "b.atr", folder / "c.atr"};
    rig.presenter.RestoreClick();
    EXPECT_EQ(ReadBytes(folder / "a.atr"), kBlock);
    EXPECT_EQ(ReadBytes(folder / "b.atr"), "converted");
    EXPECT_EQ(ReadBytes(folder / "c.atr"), "converted");
    EXPECT_EQ(ReadBytes(folder / "c.BAK"), kBlock);
    ASSERT_EQ(rig.view.log.size(), 5u);
    EXPECT_EQ(rig.view.log[3],
              "box: b.atr にはバックアップ b.BAK がありません. / " + (folder / "b.atr") + " : 0");
    EXPECT_EQ(rig.view.log[4], "hide progress");
}

// Asked to end while the files to restore are chosen (SIGTERM at logout): none is restored, no
// box waits, and the window closes after the run.
TEST(DesktopPresenterTest, StopRequestedDuringARestoreEndsItWithoutABoxAndCloses) {
    const test::StopRequestGuard guard;
    test::TempFolder folder;
    WriteBytes(folder / "a.atr", "converted");
    WriteBytes(folder / "a.BAK", kBlock);
    Rig rig;
    rig.view.toRestore = std::vector<std::string>{folder / "a.atr"};
    rig.view.whileDialogOpen = [] { Interruption::Request(15); };
    rig.presenter.RestoreClick();
    EXPECT_EQ(ReadBytes(folder / "a.atr"), "converted");
    EXPECT_EQ(rig.view.log,
              (std::vector<std::string>{"restore dialog", "show progress", "hide progress", "close"}));
}

// The restore dialog opens where the last run's files are, from the root: RUN's working file's
// folder, a drop's first attribute file's, a restore's; before any run, the working folder.
TEST(DesktopPresenterTest, RestoreDialogOpensWhereTheLastRunsFilesAre) {
    InFolder folder;
    test::TempFolder other;
    std::filesystem::create_directory(Path(folder / "temp"));
    WriteBytes(folder / "temp/_temp.atr", kBlock);
    Rig rig;
    const auto opensIn = [&](const std::string& expected) {
        rig.presenter.RestoreClick();
        const std::filesystem::path shown = Path(rig.view.restoreFolder);
        return shown.is_absolute() && std::filesystem::equivalent(shown, Path(expected));
    };
    EXPECT_TRUE(opensIn(folder.path()));
    rig.presenter.Button1Click();
    EXPECT_TRUE(opensIn(folder / "temp"));
    rig.presenter.WMDropFiles({folder / "notes.txt", other / "x.atr"});
    EXPECT_TRUE(opensIn(other.path()));
    rig.view.toRestore = std::vector<std::string>{folder / "temp/_temp.atr"};
    rig.presenter.RestoreClick();
    EXPECT_TRUE(opensIn(folder / "temp"));
}

TEST(DesktopPresenterTest, PresetClicksRebuildTheOptionTextOnlyOnAChange) {
    Rig rig;
    rig.presenter.RadioGroup1Click();  // the item that was already selected
    EXPECT_TRUE(rig.presenter.ConversionSettings().EdgeOptions.empty());
    rig.view.preset = 0;
    rig.view.position = 5;
    rig.presenter.TrackBar1Change();
    rig.presenter.RadioGroup1Click();
    EXPECT_EQ(rig.presenter.ConversionSettings().EdgeOptions,
              " draw 0.000 rate 0.005 shader 3 ( 0.000 0.500 0.250 ) ( 0.500 0.626 0.750 ) ( 0.626 10.000 "
              "1.000 ) )");
}

TEST(DesktopPresenterTest, CheckBoxesCopyTheirState) {
    Rig rig;
    rig.view.checkBox1 = true;
    rig.presenter.CheckBox1Click();
    EXPECT_TRUE(rig.presenter.ConversionSettings().MakeBackup);
    rig.view.checkBox1 = false;
    rig.presenter.CheckBox1Click();
    EXPECT_FALSE(rig.presenter.ConversionSettings().MakeBackup);
}

TEST(DesktopPresenterTest, RateControlsKeepTheirEventRules) {
    Rig rig;
    // Typing 1 then 5 into an empty box: the box's assignment and the track bar's raise the
    // handlers in turn, and the chain ends.
    rig.Type("");
    rig.Type("1");
    EXPECT_EQ(rig.view.position, 1);
    EXPECT_EQ(rig.presenter.ConversionSettings().OutlineRate, 0.001);
    rig.Type("15");
    EXPECT_EQ(rig.view.text, "10");
    EXPECT_EQ(rig.view.position, 10);
    EXPECT_EQ(rig.presenter.ConversionSettings().OutlineRate, 0.01);
    // A number clamped to the current position leaves the typed rate.
    rig.Type("100");
    EXPECT_EQ(rig.view.position, 10);
    EXPECT_EQ(rig.presenter.ConversionSettings().OutlineRate, 0.1);
    // A scroll that does not move the bar still sets rate and box back.
    rig.presenter.TrackBar1Change();
    EXPECT_EQ(rig.view.text, "10");
    EXPECT_EQ(rig.presenter.ConversionSettings().OutlineRate, 0.01);
    EXPECT_TRUE(rig.view.log.empty());
}

TEST(DesktopPresenterTest, TextsThatAreNoNumberOrTooLargeShowTheConversionError) {
    Rig rig;
    rig.Type("a");
    rig.Type("99999999999");  // beyond 32 bits: the rate takes it, the bar does not move
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{"box: バリアントの型変換が正しくありません. / Labl1",
                                                      "box: バリアントの型変換が正しくありません. / Labl1"}));
    EXPECT_EQ(rig.view.position, 3);
    EXPECT_DOUBLE_EQ(rig.presenter.ConversionSettings().OutlineRate, 99999999.999);
}

// A view whose box fails when the presenter writes into it: the failure of the nested Edit1Change
// reaches the outermost handler and is shown once, and nothing unwinds out of the presenter.
TEST(DesktopPresenterTest, FailureInsideANestedHandlerIsShownOnceByTheOutermost) {
    struct FailingBox : FakeView {
        void SetEditText(const std::string&) override { throw std::bad_alloc(); }
    } view;
    DesktopPresenter presenter(view);
    ProgressPresenter form2(view);
    form2.OnCreate();
    presenter.SetProgressWindow(form2);
    presenter.OnCreate();
    view.position = 7;
    EXPECT_NO_THROW(presenter.TrackBar1Change());
    EXPECT_EQ(view.log, (std::vector<std::string>{"box: メモリが不足しています. / Labl1"}));

    struct ThrowingNonStandard : FakeView {
        int SelectedPreset() const override { throw 42; }
    } odd;
    DesktopPresenter other(odd);
    EXPECT_NO_THROW(other.RadioGroup1Click());
    ASSERT_EQ(odd.log.size(), 1u);
}

// A handler the user raises inside another's event loop (here a text that is no number, typed
// while the run's dialog is open) fails on its own: its box, and the run goes on. Nothing
// unwinds out of it into the loop it came from.
TEST(DesktopPresenterTest, AFailingHandlerInsideARunsEventLoopIsShownAndTheRunGoesOn) {
    test::TempFolder folder;
    WriteBytes(folder / "a.atr", kBlock);
    Rig rig;
    rig.ChooseInDialog({folder / "a.atr"});
    rig.view.whileDialogOpen = [&] { EXPECT_NO_THROW(rig.Type("a")); };
    rig.presenter.Button1Click();
    EXPECT_TRUE(Converted(folder / "a.atr"));
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{"show progress", "dialog",
                                                      "box: バリアントの型変換が正しくありません. / Labl1",
                                                      "hide progress"}));
}

}  // namespace
}  // namespace brelvo
