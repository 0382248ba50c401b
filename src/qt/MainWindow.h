#pragma once

#include <QWidget>
#include <memory>

#include "DesktopPresenter.h"
#include "DesktopView.h"
#include "OpenDialog.h"
#include "ScaledDesign.h"

class QCheckBox;
class QGroupBox;

namespace brelvo {

class DefaultButton;
class EditBox;
class ProgressWindow;
class RadioGroup;
class TrackBar;

// The main window, Form1: the presets, the outline thickness, the two check boxes and RUN;
// files dropped anywhere on it are converted. It lays out the controls and passes the user's
// actions to the desktop presenter, which decides what they do.
class MainWindow : public QWidget, private DesktopView {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // The progress window, Form2, created after this one.
    void SetProgressWindow(ProgressWindow* form2);
    DesktopPresenter& Presenter() { return m_presenter; }
    // Replaces the open dialog, for tests.
    void SetOpenDialog(std::unique_ptr<OpenDialog> dialog) { m_openDialog = std::move(dialog); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void WireEvents();
    void CenterOnScreen();
    void CenterOnRealFrame();
    QWidget* OwnerWindow(Owner owner);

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

    DesktopPresenter m_presenter{*this};
    std::unique_ptr<OpenDialog> m_openDialog = std::make_unique<OpenDialog>();
    ScaledDesign m_scaled;
    ProgressWindow* m_form2 = nullptr;
    bool m_shown = false;
    QPoint m_centredAt;

    DefaultButton* m_button1 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QCheckBox* m_checkBox2 = nullptr;
    RadioGroup* m_radioGroup1 = nullptr;
    QGroupBox* m_groupBox1 = nullptr;
    TrackBar* m_trackBar1 = nullptr;
    EditBox* m_edit1 = nullptr;
};

}  // namespace brelvo
