#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brelvo {

// What the desktop program's behaviour needs of its main window (the progress window has its
// own presenter and view). Each front end implements it with its toolkit's windows; nothing
// here raises an event back into the presenter.
class DesktopView {
public:
    // The window a dialog or box belongs to, so that it stands above it.
    enum class Owner { MainWindow, ProgressWindow };

    virtual ~DesktopView() = default;

    // The main window's controls as they stand.
    virtual int SelectedPreset() const = 0;  // 0 to 3, -1 for none
    virtual bool CheckBox1Checked() const = 0;
    virtual bool CheckBox2Checked() const = 0;
    virtual int TrackBarPosition() const = 0;
    virtual std::string EditText() const = 0;  // UTF-8
    // Show a new value without raising the control's change event: the presenter keeps the
    // controls' event rules and raises the events itself.
    virtual void SetTrackBarPosition(int position) = 0;
    virtual void SetEditText(const std::string& text) = 0;

    // The main window's title (UTF-8): the program's, or what waits for RUN.
    virtual void SetTitle(const std::string& title) = 0;
    // Takes the main window out of sight for a run of dropped files; the program's one taskbar
    // entry stays while the progress window is shown.
    virtual void HideMainWindow() = 0;
    // Shows the main window again, not minimized, and brings it to the front.
    virtual void ShowMainWindow() = 0;
    // Closes the main window, which ends the program.
    virtual void CloseMainWindow() = 0;

    // The files picked in the open dialog as full paths in its order; nothing on cancel. The
    // main window takes no input meanwhile.
    virtual std::optional<std::vector<std::string>> ChooseFiles(Owner owner) = 0;
    // The files picked in the dialog for putting files back from their backups (the restore
    // dialog: RUN's dialog with its own title, not remembering the choice), opened in the folder
    // given; nothing on cancel. It belongs to the main window, which takes no input meanwhile.
    virtual std::optional<std::vector<std::string>> ChooseFilesToRestore(const std::string& folder) = 0;
    // The error box: shows the text and returns once the user has acknowledged it. The main
    // window takes no input meanwhile. Owned by the progress window, the box stands clear of it
    // (WindowPlacement::ClearOf): the status line there is what names the file that failed.
    virtual void ShowFailure(const std::string& text, Owner owner) = 0;
};

}  // namespace brelvo
