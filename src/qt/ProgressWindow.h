#pragma once

#include <QWidget>

#include "Progress.h"
#include "ProgressListener.h"
#include "ScaledDesign.h"

class QLabel;
class QProgressBar;

namespace brelvo {

// The stay-on-top progress window, Form2, shown during a run: the file and block being
// converted, and the bar. It has no taskbar entry of its own. It draws the progress it is
// handed at once, while a run keeps the event loop busy; a ProgressThrottle in front of it
// bounds how often.
class ProgressWindow : public QWidget, public ProgressListener {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* mainWindow);

    // Shows the window in front and returns once it is on screen and fully drawn. The first
    // showing centres it over the main window; later ones keep where the user left it.
    void ShowAndPaint(const Progress& progress);

    void ProgressChanged(const Progress& progress) override;
    void ProgressSettled(const Progress& progress) override;

    QLabel* label() const { return m_label; }
    QProgressBar* progressBar() const { return m_bar; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Draw(const Progress& progress);
    void KeepAbove(bool above);

    QWidget* m_mainWindow;
    QLabel* m_label;
    QProgressBar* m_bar;
    ScaledDesign m_design;
    bool m_placed = false;
    bool m_drawing = false;
};

}  // namespace brelvo
