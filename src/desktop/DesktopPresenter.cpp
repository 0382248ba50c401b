#include "DesktopPresenter.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "ConversionRun.h"
#include "FailureText.h"
#include "FilePath.h"
#include "WindowDesign.h"

namespace brelvo {

namespace {

// Sets a flag for as long as it lives, also when a failure unwinds.
class Raised {
public:
    explicit Raised(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Raised() { m_flag = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& m_flag;
};

class Nested {
public:
    explicit Nested(int& depth) : m_depth(depth) { ++m_depth; }
    ~Nested() { --m_depth; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

private:
    int& m_depth;
};

}  // namespace

std::string DesktopPresenter::WorkingFile() {
    const std::u8string path = (std::filesystem::path("temp") / "_temp.atr").u8string();
    return {path.begin(), path.end()};
}

void DesktopPresenter::SetProgressWindow(ProgressListener& form2) {
    m_throttle = std::make_unique<ProgressThrottle>(form2, WindowDesign::kRedrawInterval);
    m_progress.SetListener(m_throttle.get());
}

void DesktopPresenter::OnCreate() {
    m_preset = m_view.SelectedPreset();
    m_settings.OutlineRate = Settings::kDefaultOutlineRate;
}

// The one place where failures stop: no failure ever unwinds into the toolkit's dispatch.
template <typename Handler>
void DesktopPresenter::AsEventHandler(Handler handler) {
    std::exception_ptr failure;
    {
        const Nested nested(m_handlerDepth);
        if (m_handlerDepth > 1) {
            handler();
            return;
        }
        try {
            handler();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        m_view.ShowFailure(FailureText(failure));
    }
}

template <typename Work>
void DesktopPresenter::Run(Work work) {
    if (m_running) {
        return;
    }
    {
        const Raised running(m_running);
        work();
    }
    while (!m_closeRequested && !m_pendingDrops.empty()) {
        const std::vector<std::string> names = std::move(m_pendingDrops.front());
        m_pendingDrops.pop_front();
        const Raised running(m_running);
        RunDrop(names);
    }
    if (m_closeRequested) {
        m_closeRequested = false;
        m_view.CloseMainWindow();
    }
}

// A failure inside a run is shown while the progress window still tells which file and block
// failed; the run's end steps follow once the user has read it.
template <typename Work>
void DesktopPresenter::ShowingFailure(Work work) {
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        m_progress.Settle();
        m_view.ShowFailure(FailureText(failure));
    }
}

void DesktopPresenter::BuildEdgeOptions() {
    m_settings.BuildEdgeOptions(m_view.SelectedPreset());
}

void DesktopPresenter::Button1Click() {
    AsEventHandler([this] { Run([this] { RunButton(); }); });
}

void DesktopPresenter::RunButton() {
    m_view.ShowProgressWindow();
    BuildEdgeOptions();
    ShowingFailure([this] {
        ConversionRun run(m_settings.EdgeOptions, m_settings.MakeBackup, m_progress);
        if (!m_settings.SelectFiles) {
            run.ConvertOne(WorkingFile());
            return;
        }
        const auto files = m_view.ChooseFiles();
        if (files && !files->empty()) {
            run.Convert(*files, true);
        }
    });
    m_view.HideProgressWindow();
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
    m_view.ShowProgressWindow();
    BuildEdgeOptions();
    m_view.HideMainWindow();
    ShowingFailure([&] {
        ConversionRun(m_settings.EdgeOptions, m_settings.MakeBackup, m_progress)
            .Convert(names, false, FilePath::HasAtrEnding);
    });
    m_progress.SetBarVisible(false);
    m_progress.Settle();
    m_view.HideProgressWindow();
    m_view.ShowMainWindow();
}

void DesktopPresenter::OpenAtStart(std::vector<std::string> files) {
    if (std::any_of(files.begin(), files.end(), FilePath::HasAtrEnding)) {
        WMDropFiles(std::move(files));
    }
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
    TrackBar1Change();
}

std::string DesktopPresenter::Text() const {
    return m_view.EditText();
}

void DesktopPresenter::SetText(std::string_view text) {
    if (text == m_view.EditText()) {
        return;
    }
    m_view.SetEditText(std::string(text));
    Edit1Change();
}

}  // namespace brelvo
