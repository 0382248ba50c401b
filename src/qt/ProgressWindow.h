#pragma once

#include <QWidget>

#include "ProgressPresenter.h"
#include "ProgressView.h"
#include "ScaledDesign.h"

class QLabel;
class QProgressBar;

namespace brelvo {

// The stay-on-top progress window, Form2, shown during a run: the file and block being
// converted, and the bar. It has no taskbar entry of its own. Its presenter decides what it
// shows and when; it draws.
class ProgressWindow : public QWidget, private ProgressView {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* mainWindow);

    ProgressPresenter& Presenter() { return m_presenter; }
    QLabel* Label1() const { return m_label; }
    QProgressBar* ProgressBar1() const { return m_bar; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on it, also during a run (when the main window is minimized, a drop where it
    // stood lands here), go where the main window's go.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // ProgressView
    void SetStatusLine(const std::string& line) override;
    void SetBar(bool visible, int position) override;
    bool IsShown() const override { return isVisible(); }
    void Paint() override { repaint(); }
    void AnswerWindowSystem() override;
    WindowPlacement::Rect Frame() const override;
    std::optional<WindowPlacement::Rect> MainWindowFrame() const override;
    void MoveTo(WindowPlacement::Point place) override { move(place.x, place.y); }
    void ShowInFront() override;
    void Hide() override;

    void KeepAbove(bool above);

    QWidget* m_mainWindow;
    ScaledDesign m_scaled;
    QLabel* m_label;
    QProgressBar* m_bar;
    ProgressPresenter m_presenter{*this};
};

}  // namespace brelvo
