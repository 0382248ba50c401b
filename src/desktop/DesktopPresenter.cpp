#include "DesktopPresenter.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "ConversionRun.h"
#include "DiskWait.h"
#include "FailureText.h"
#include "FilePath.h"
#include "Interruption.h"
#include "RestoreAtrFile.h"
#include "ScopedFlag.h"
#include "WindowDesign.h"

namespace brelvo {

namespace {

// Takes steps that must all be taken whatever fails before them, and keeps the first failure.
class FirstFailure {
public:
    FirstFailure() = default;
    explicit FirstFailure(std::exception_ptr failure) : m_failure(std::move(failure)) {}

    template <typename Step>
    void Take(Step step) noexcept {
        try {
            step();
        } catch (...) {
            if (!m_failure) {
                m_failure = std::current_exception();
            }
        }
    }
    const std::exception_ptr& Failure() const { return m_failure; }
    void Raise() const {
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
    }

private:
    std::exception_ptr m_failure;
};

// A folder whole, from the root, as the dialogs take it (UTF-8, as paths are in the program).
std::string Absolute(const std::string& folder) {
    std::error_code error;
    std::filesystem::path whole =
        std::filesystem::absolute(std::filesystem::path(std::u8string(folder.begin(), folder.end())), error)
            .lexically_normal();
    if (error) {
        return folder;
    }
    // "/scenes" rather than "/scenes/." or "/scenes/": the folder's own name last.
    if (!whole.has_filename() && whole.has_relative_path()) {
        whole = whole.parent_path();
    }
    const std::u8string text = whole.u8string();
    return {text.begin(), text.end()};
}

}  // namespace

std::string DesktopPresenter::WorkingFile() {
    // Spelled with its leading "." as users know it, and as the progress window shows it.
    const std::u8string path = (std::filesystem::path(".") / "temp" / "_temp.atr").u8string();
    return {path.begin(), path.end()};
}

DesktopPresenter::~DesktopPresenter() {
    if (m_progressPresenter != nullptr) {
        DiskWait::SetWhileWaiting(nullptr);
    }
}

void DesktopPresenter::SetProgressWindow(ProgressPresenter& progressPresenter) {
    m_progressPresenter = &progressPresenter;
    m_progress.SetListener(&progressPresenter);
    progressPresenter.SetDropTarget(
        [this](std::vector<std::string> names) { WMDropFiles(std::move(names)); });
    DiskWait::SetWhileWaiting([&progressPresenter] { progressPresenter.KeepAnswering(); });
}

void DesktopPresenter::OnCreate() {
    m_preset = m_view.SelectedPreset();
    m_settings.OutlineRate = Settings::kDefaultOutlineRate;
}

// The one place where failures stop: no failure ever unwinds into the toolkit's dispatch. A
// handler that the user's action raises inside another's event loop (a box's, the dialog's, a
// wait for the disk's) is an event handler in its own right: its failure is shown here, and the
// handler around the loop goes on.
template <typename Handler>
void DesktopPresenter::AsEventHandler(Handler handler) {
    std::exception_ptr failure;
    try {
        handler();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        m_view.ShowFailure(FailureText(failure), TopWindow());
    }
}

// A run, then the drops that arrived during it, then a close asked for during it: each is taken
// whatever failed before it. A failure outside the conversions (they show their own) is shown
// before the program closes.
template <typename Work>
void DesktopPresenter::Run(Work work) {
    if (m_running) {
        return;
    }
    FirstFailure failure;
    failure.Take([&] {
        const ScopedFlag running(m_running);
        work();
    });
    while (!m_closeRequested && !m_pendingDrops.empty()) {
        const std::vector<std::string> names = std::move(m_pendingDrops.front());
        m_pendingDrops.pop_front();
        failure.Take([&] {
            const ScopedFlag running(m_running);
            RunDrop(names);
        });
    }
    FirstFailure shown;
    if (failure.Failure()) {
        shown.Take([&] { m_view.ShowFailure(FailureText(failure.Failure()), TopWindow()); });
    }
    if (m_closeRequested) {
        m_closeRequested = false;
        m_view.CloseMainWindow();
    }
    shown.Raise();
}

// A failure inside a run is shown while the progress window still tells which file and block
// failed; the run's end steps follow once the user has read it.
template <typename Work, typename Describe>
void DesktopPresenter::ShowingFailure(Work work, Describe describe) {
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        return;
    }
    if (Interruption::Requested()) {
        // The program is asked to end: the file in hand is as it was, and there is nobody to
        // read a box. Nothing more is converted; the window closes after the run.
        m_closeRequested = true;
        return;
    }
    m_progress.Settle();
    m_view.ShowFailure(describe(failure), TopWindow());
}

void DesktopPresenter::BuildEdgeOptions() {
    m_settings.BuildEdgeOptions(m_view.SelectedPreset());
}

void DesktopPresenter::Button1Click() {
    AsEventHandler([this] { Run([this] { m_waiting.empty() ? RunButton() : RunWaiting(); }); });
}

// The files handed over at start, with the settings the user has chosen since: no longer
// waiting once their run begins, whatever becomes of it.
void DesktopPresenter::RunWaiting() {
    const std::vector<std::string> files = std::exchange(m_waiting, {});
    m_view.SetTitle(WindowDesign::Main::kTitle);
    RunDrop(files);
}

void DesktopPresenter::RunButton() {
    FirstFailure failure;
    failure.Take([this] {
        ShowProgressWindow();
        BuildEdgeOptions();
        ShowingFailure(
            [this] {
                ConversionRun run(m_settings.EdgeOptions, m_settings.MakeBackup, m_progress);
                if (!m_settings.SelectFiles) {
                    const std::string file = WorkingFile();
                    RememberFolderOf(file);
                    run.ConvertOne(file);
                    return;
                }
                const auto files = m_view.ChooseFiles(TopWindow());
                if (files && !files->empty()) {
                    RememberFolderOf(files->front());
                    run.Convert(*files, true);
                }
            },
            FailureText);
    });
    EndRun(false, failure.Failure());
}

void DesktopPresenter::WMDropFiles(std::vector<std::string> names) {
    AsEventHandler([&] {
        if (m_running) {
            m_pendingDrops.push_back(std::move(names));
            return;
        }
        Run([&] { RunDrop(names); });
    });
}

void DesktopPresenter::RunDrop(const std::vector<std::string>& names) {
    FirstFailure failure;
    failure.Take([&] {
        ShowProgressWindow();
        BuildEdgeOptions();
        m_view.HideMainWindow();
        const auto first = std::find_if(names.begin(), names.end(), FilePath::HasAtrEnding);
        if (first != names.end()) {
            RememberFolderOf(*first);
        }
        ShowingFailure(
            [&] {
                ConversionRun(m_settings.EdgeOptions, m_settings.MakeBackup, m_progress)
                    .Convert(names, false, FilePath::HasAtrEnding);
            },
            FailureText);
    });
    EndRun(true, failure.Failure());
}

void DesktopPresenter::RestoreClick() {
    AsEventHandler([this] { Run([this] { RunRestore(); }); });
}

// The dialog comes first, the main window's: a restore the user cancels shows nothing else.
void DesktopPresenter::RunRestore() {
    const auto files = m_view.ChooseFilesToRestore(m_lastFolder.empty() ? Absolute(".") : m_lastFolder);
    if (!files || files->empty()) {
        return;
    }
    RememberFolderOf(files->front());
    FirstFailure failure;
    failure.Take([&] {
        ShowProgressWindow();
        std::string current;
        ShowingFailure(
            [&] { RestoreFiles(*files, current); },
            [&](std::exception_ptr restoreFailure) { return RestoreFailureText(restoreFailure, current); });
    });
    EndRun(false, failure.Failure());
}

// One file after the other, each restored by the command line's own restore; the bar counts
// the files and the status line names the one in hand. A stop requested ends the run before the
// next file.
void DesktopPresenter::RestoreFiles(const std::vector<std::string>& files, std::string& current) {
    m_progress.RunStarted(files.size(), true);
    for (const std::string& file : files) {
        Interruption::ThrowIfRequested();
        current = file;
        m_progress.StepIt();
        // A restore has no blocks: the file is named as one that has none.
        m_progress.Name(file, 0);
        m_progress.Settle();
        RestoreAtrFile(file);
    }
}

void DesktopPresenter::RememberFolderOf(const std::string& file) {
    m_lastFolder = Absolute(FilePath::FolderOf(file));
}

// A run's end steps, each taken whatever failed before it; the first failure is raised after
// them. A run of dropped files hides the bar and gives the main window back.
void DesktopPresenter::EndRun(bool dropped, std::exception_ptr failure) {
    FirstFailure steps(std::move(failure));
    if (dropped) {
        steps.Take([this] {
            m_progress.SetBarVisible(false);
            m_progress.Settle();
        });
    }
    steps.Take([this] {
        if (m_progressPresenter != nullptr) {
            m_progressPresenter->Hide();
        }
    });
    if (dropped) {
        steps.Take([this] { m_view.ShowMainWindow(); });
    }
    steps.Raise();
}

void DesktopPresenter::ShowProgressWindow() {
    if (m_progressPresenter != nullptr) {
        m_progressPresenter->Show(m_progress);
    }
}

// Dialogs and boxes belong to the progress window while it is shown, so that they stand above
// it, to the main window otherwise.
DesktopView::Owner DesktopPresenter::TopWindow() const {
    return m_progressPresenter != nullptr && m_progressPresenter->Shown() ? DesktopView::Owner::ProgressWindow
                                                                          : DesktopView::Owner::MainWindow;
}

void DesktopPresenter::OpenAtStart(std::vector<std::string> files) {
    AsEventHandler([&] {
        std::erase_if(files, [](const std::string& name) { return !FilePath::HasAtrEnding(name); });
        if (files.empty()) {
            return;
        }
        m_waiting = std::move(files);
        m_view.SetTitle(WindowDesign::Main::TitleWaiting(m_waiting));
    });
}

bool DesktopPresenter::CloseQuery() {
    if (m_running) {
        m_closeRequested = true;
        return false;
    }
    return true;
}

void DesktopPresenter::CheckBox1Click() {
    AsEventHandler([this] { m_settings.MakeBackup = m_view.CheckBox1Checked(); });
}

void DesktopPresenter::CheckBox2Click() {
    AsEventHandler([this] { m_settings.SelectFiles = m_view.CheckBox2Checked(); });
}

void DesktopPresenter::RadioGroup1Click() {
    AsEventHandler([this] {
        const int preset = m_view.SelectedPreset();
        if (preset == m_preset) {
            return;
        }
        m_preset = preset;
        BuildEdgeOptions();
    });
}

void DesktopPresenter::TrackBar1Change() {
    AsEventHandler([this] { m_rateControls.TrackBar1Change(); });
}

void DesktopPresenter::Edit1Change() {
    AsEventHandler([this] { m_rateControls.Edit1Change(); });
}

int DesktopPresenter::Position() const {
    return m_view.TrackBarPosition();
}

void DesktopPresenter::SetPosition(int position) {
    position =
        std::clamp(position, WindowDesign::Main::kTrackBarMinimum, WindowDesign::Main::kTrackBarMaximum);
    if (position == m_view.TrackBarPosition()) {
        return;
    }
    m_view.SetTrackBarPosition(position);
    // The change event the assignment raises belongs to the handler that assigned: a failure in
    // it ends that handler.
    m_rateControls.TrackBar1Change();
}

std::string DesktopPresenter::Text() const {
    return m_view.EditText();
}

void DesktopPresenter::SetText(std::string_view text) {
    if (text == m_view.EditText()) {
        return;
    }
    m_view.SetEditText(std::string(text));
    m_rateControls.Edit1Change();
}

}  // namespace brelvo
