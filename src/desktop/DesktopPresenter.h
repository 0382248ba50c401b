#pragma once

#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "DesktopView.h"
#include "EditControl.h"
#include "Progress.h"
#include "ProgressPresenter.h"
#include "RateControls.h"
#include "Settings.h"
#include "TrackBarControl.h"

namespace brelvo {

// What the desktop program does, whatever toolkit draws it: the handlers of the main window's
// controls, the two routes into a conversion run (RUN and dropped files), and a run's state.
// A run is synchronous; drops that arrive during it are converted after it, a close asked for
// during it takes effect after it, and runs never nest. A run's end steps are taken whatever
// failed before them. The front ends report the user's actions to the handlers and implement
// DesktopView.
//
// Every handler is an event handler in its own right: a failure ends it and is shown in the
// error box, and the program goes on; so is one the user raises inside another's event loop (a
// drop while a box is open). The change events that the presenter's own assignments to the
// controls raise are part of the handler that assigned, and their failures end it.
class DesktopPresenter : private TrackBarControl, private EditControl {
public:
    explicit DesktopPresenter(DesktopView& view) : m_view(view) {}
    ~DesktopPresenter();
    DesktopPresenter(const DesktopPresenter&) = delete;
    DesktopPresenter& operator=(const DesktopPresenter&) = delete;

    Settings& ConversionSettings() { return m_settings; }
    Progress& RunProgress() { return m_progress; }
    bool Running() const { return m_running; }

    // The presenter of the progress window, Form2, created after the main window. Files dropped
    // on it are taken as the main window's, and it keeps the windows answering while a run
    // waits for the disk.
    void SetProgressWindow(ProgressPresenter& progressPresenter);

    // The main window stands with its start values: remembers the selected preset and sets the
    // default outline rate. Raises nothing.
    void OnCreate();

    void Button1Click();
    void CheckBox1Click();
    void CheckBox2Click();
    // A click on any preset item; acts only when the selection changed.
    void RadioGroup1Click();
    // Every scroll notification of the user's handling of the track bar, moved or not.
    void TrackBar1Change();
    // Every change of the box's text by the user.
    void Edit1Change();
    // Files dropped on the main window, in the order the file manager gave them: converted
    // now, or after the run that is going on.
    void WMDropFiles(std::vector<std::string> names);
    // The menu's バックアップから戻す: the files chosen in the restore dialog, opened in the folder of
    // the last run's files (else the working folder), are put back from their backups in order,
    // each as the command line's --restore puts it back (the content it replaces becomes the
    // backup, so a second restore undoes the first). A run as RUN's: the progress window, drops
    // made meanwhile converted after it, a close asked for then after it; the first failure (a
    // file without a backup, named) stops it, and the files before it stay restored.
    void RestoreClick();
    // The files handed to the program at start ("Open with", "Send to", a drop on its icon,
    // the command line), before the main window is shown. The attribute files among them wait
    // for the user's settings, named in the title; other names are skipped, as a drop skips
    // them. The next RUN converts the waiting files as a drop of them, whatever the
    // file-choice box says; closing the window converts nothing.
    void OpenAtStart(std::vector<std::string> files);
    // The files that wait for RUN.
    const std::vector<std::string>& Waiting() const { return m_waiting; }
    // The user asks to close the main window: true when it may close now. During a run the
    // answer is no, and the window closes as soon as the run is over.
    bool CloseQuery();

    // The file RUN converts when files are not picked in the dialog, relative to the current
    // folder, written with the platform's separator: ./temp/_temp.atr, .\temp\_temp.atr.
    static std::string WorkingFile();

private:
    // The rate handlers' view of the track bar and the box, keeping the controls' rules: an
    // assignment that changes the value raises the change event before it returns.
    int Position() const override;
    void SetPosition(int position) override;
    std::string Text() const override;
    void SetText(std::string_view text) override;

    // Runs a handler as an event handler: its failure ends it and is shown.
    template <typename Handler>
    void AsEventHandler(Handler handler);
    template <typename Work>
    void Run(Work work);
    template <typename Work, typename Describe>
    void ShowingFailure(Work work, Describe describe);
    void RunButton();
    void RunWaiting();
    void RunDrop(const std::vector<std::string>& names);
    void RunRestore();
    void RestoreFiles(const std::vector<std::string>& files, std::string& current);
    void RememberFolderOf(const std::string& file);
    void EndRun(bool dropped, std::exception_ptr failure);
    void ShowProgressWindow();
    void BuildEdgeOptions();
    DesktopView::Owner TopWindow() const;

    DesktopView& m_view;
    ProgressPresenter* m_progressPresenter = nullptr;
    Settings m_settings;
    Progress m_progress;
    RateControls m_rateControls{m_settings, *this, *this};
    int m_preset = -1;
    bool m_running = false;
    bool m_closeRequested = false;
    std::deque<std::vector<std::string>> m_pendingDrops;
    std::vector<std::string> m_waiting;
    // Where the last run's files are, from the root: the restore dialog opens there.
    std::string m_lastFolder;
};

}  // namespace brelvo
