#pragma once

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <array>
#include <string>
#include <vector>

#include "DesktopPresenter.h"
#include "DesktopView.h"
#include "OpenDialog.h"
#include "Window.h"
#include "WindowDesign.h"

namespace brelvo {

class ProgressWindow;

// The main window, Form1, on the system's own controls: the presets, the outline thickness,
// the two check boxes and RUN; files dropped on it from the shell are converted. It lays out
// the controls and passes the user's actions to the desktop presenter, which decides what
// they do.
class MainWindow : public Window, private DesktopView {
public:
    explicit MainWindow(HINSTANCE instance);

    // The progress window, Form2, created after this one.
    void SetProgressWindow(ProgressWindow* form2);
    DesktopPresenter& Presenter() { return m_presenter; }
    // Keys the window handles before they reach a control: Tab and the arrow keys as in a
    // dialog, and a plain Enter anywhere clicks RUN. True when the message was taken.
    bool TranslateKeys(MSG& message);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void LayOut() override;
    void FitEditBox();
    void BuildControls();
    HWND Control(const wchar_t* className, const char* text, DWORD style, int id);
    void LetTabReachOnlyTheSelectedItem();
    void CenterOnScreen();
    void OnCommand(int id, int code);
    void OnActivate(bool active, bool minimized);
    bool OnQueryEndSession();
    void OnDropFiles(HDROP drop);
    // The window menu's own items, from there or from the context menu: true when it was one.
    bool OnMenuCommand(UINT command);
    void OnContextMenu(LPARAM where);
    void ShowAbout();
    void ComeBack();
    HWND OwnerWindow(Owner owner) const;

    // DesktopView
    int SelectedPreset() const override;
    bool CheckBox1Checked() const override;
    bool CheckBox2Checked() const override;
    int TrackBarPosition() const override;
    std::string EditText() const override;
    void SetTrackBarPosition(int position) override;
    void SetEditText(const std::string& text) override;
    void SetTitle(const std::string& title) override;
    void HideMainWindow() override;
    void ShowMainWindow() override;
    void CloseMainWindow() override;
    std::optional<std::vector<std::string>> ChooseFiles(Owner owner) override;
    std::optional<std::vector<std::string>> ChooseFilesToRestore(const std::string& folder) override;
    void ShowFailure(const std::string& text, Owner owner) override;

    HINSTANCE m_instance;
    DesktopPresenter m_presenter{*this};
    OpenDialog m_openDialog;
    ProgressWindow* m_form2 = nullptr;
    HWND m_button1 = nullptr;
    HWND m_checkBox1 = nullptr;
    HWND m_checkBox2 = nullptr;
    HWND m_radioGroup1 = nullptr;
    std::array<HWND, WindowDesign::Main::kPresetCount> m_radioItems{};
    HWND m_groupBox1 = nullptr;
    HWND m_trackBar1 = nullptr;
    HWND m_edit1 = nullptr;
    HWND m_focus = nullptr;
    // The box's text when its change was last raised: a notification that changes nothing
    // (Ctrl+A selecting the text) raises nothing.
    std::wstring m_editText;
    // Until then a minimize is the late one of the run that has just given the window back.
    ULONGLONG m_comingBackUntil = 0;
};

}  // namespace brelvo
