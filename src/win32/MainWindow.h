#pragma once

#include <windows.h>

#include <shellapi.h>

#include <memory>

#include "DesignScale.h"
#include "DesktopPresenter.h"
#include "DesktopView.h"
#include "ProgressThrottle.h"

namespace brelvo {

class ProgressWindow;

// The main window, Form1, on the system's own controls: the presets, the outline thickness,
// the two check boxes and RUN; files dropped on it from the shell are converted. It lays out
// the controls and passes the user's actions to the desktop presenter, which decides what
// they do.
class MainWindow : private DesktopView {
public:
    explicit MainWindow(HINSTANCE instance);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return m_window; }
    // The progress window, Form2, created after this one.
    void SetProgressWindow(ProgressWindow* form2);
    // Keys the window handles before they reach a control: Tab and the arrow keys as in a
    // dialog, and a plain Enter anywhere clicks RUN. True when the message was taken.
    bool TranslateKeys(MSG& message);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildControls();
    HWND Control(const wchar_t* className, const wchar_t* text, DWORD style, int id);
    void LayOut();
    void LetTabReachOnlyTheSelectedItem();
    void CenterOnScreen();
    void OnCommand(int id, int code);
    void OnDropFiles(HDROP drop);
    HWND TopWindow() const;

    // DesktopView
    int SelectedPreset() const override;
    bool CheckBox1Checked() const override;
    bool CheckBox2Checked() const override;
    int TrackBarPosition() const override;
    std::string EditText() const override;
    void SetTrackBarPosition(int position) override;
    void SetEditText(const std::string& text) override;
    void ShowProgressWindow() override;
    void HideProgressWindow() override;
    void HideMainWindow() override;
    void ShowMainWindow() override;
    void CloseMainWindow() override;
    std::optional<std::vector<std::string>> ChooseFiles() override;
    void ShowFailure(const std::string& text) override;

    HINSTANCE m_instance;
    DesktopPresenter m_presenter{*this};
    std::unique_ptr<ProgressThrottle> m_throttle;
    std::unique_ptr<DesignScale> m_design;
    ProgressWindow* m_form2 = nullptr;
    HWND m_window = nullptr;
    HWND m_button1 = nullptr;
    HWND m_checkBox1 = nullptr;
    HWND m_checkBox2 = nullptr;
    HWND m_radioGroup1 = nullptr;
    HWND m_radioItems[4] = {};
    HWND m_groupBox1 = nullptr;
    HWND m_trackBar1 = nullptr;
    HWND m_edit1 = nullptr;
    HWND m_focus = nullptr;
    bool m_assigning = false;
    bool m_closing = false;
    std::wstring m_lastChosen = L"_temp.atr";
};

}  // namespace brelvo
