#include "ProgressWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>

#include "ScaledDesign.h"
#include "SegmentedProgressBar.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"
#include "X11Hints.h"

namespace brelvo {

namespace {

using Design = WindowDesign::Progress;

// Where a window with the given outer frame size stands centred over the main window's frame.
QPoint CenteredOver(const QRect& mainFrame, const QSize& ownFrame) {
    const auto place = WindowPlacement::CenteredOver(
        {mainFrame.left(), mainFrame.top(), mainFrame.width(), mainFrame.height()}, ownFrame.width(),
        ownFrame.height());
    return {place.x, place.y};
}

// The frame a window manager put around a shown window.
QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace

// A window of its own rather than a dialog of the main window: window managers minimize a
// window's dialogs with it, and the main window is minimized while a drop is converted.
ProgressWindow::ProgressWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      m_mainWindow(mainWindow),
      m_design(*this, Design::kTextHeight, QSize(Design::kClientWidth, Design::kClientHeight)) {
    setObjectName("Form2");
    setWindowTitle(QString::fromUtf8(Design::kTitle));
    // Closing it only hides it: it is not the main window.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_label = new QLabel(this);
    m_label->setObjectName("Label1");
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(false);
    m_label->move(m_design.Scaled(Design::kLabel1Left), m_design.Scaled(Design::kLabel1Top));
    m_label->adjustSize();

    m_bar = new SegmentedProgressBar(this);
    m_bar->setObjectName("ProgressBar1");
    m_bar->setTextVisible(false);
    m_bar->setGeometry(m_design.Scaled(Design::kProgressBar1));
    // What a run has not touched yet: its first text and a hidden bar.
    const Progress start;
    m_bar->setRange(start.Bar().Min(), start.Bar().Max());
    Draw(start);

    // Above every window while the application is active; another application's windows may
    // cover it while that one is.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { KeepAbove(state == Qt::ApplicationActive); });
}

void ProgressWindow::KeepAbove(bool above) {
    X11Hints::KeepAbove(*this, above);
    if (above && isVisible()) {
        raise();
    }
}

void ProgressWindow::ShowAndPaint(const Progress& progress) {
    Draw(progress);
    const bool first = !m_placed && m_mainWindow != nullptr;
    if (first) {
        // Until the window is mapped its frame is unknown; the main window's frame is the best guess.
        move(CenteredOver(m_mainWindow->frameGeometry(), size().grownBy(FrameOf(*m_mainWindow))));
        m_placed = true;
    }
    X11Hints::SkipTaskbar(*this);
    // A window the user minimized in an earlier run comes back as it was designed.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    KeepAbove(true);
    activateWindow();
    // Showing is asynchronous under a window manager: let the window reach the screen before the
    // run blocks the event loop, without handling any input meanwhile.
    WindowSystem::AwaitExposed(*this);
    if (first) {
        // Now the window manager has framed it: centre the real frame.
        const QPoint centred = CenteredOver(m_mainWindow->frameGeometry(), frameGeometry().size());
        if (pos() != centred) {
            move(centred);
        }
    }
    repaint();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Closing it only hides it; while a run draws here, the run ends first.
    if (m_drawing) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ProgressWindow::ProgressChanged(const Progress& progress) {
    Draw(progress);
}

void ProgressWindow::ProgressSettled(const Progress& progress) {
    Draw(progress);
}

void ProgressWindow::Draw(const Progress& progress) {
    const QString text = QString::fromStdString(WindowDesign::StatusLine(progress.StatusText()));
    if (m_label->text() != text) {
        m_label->setText(text);
        m_label->adjustSize();
    }
    const ProgressBarModel& bar = progress.Bar();
    m_bar->setValue(bar.Position());
    m_bar->setVisible(bar.Visible());
    if (isVisible() && !m_drawing) {
        // The run keeps the event loop busy: paint now rather than wait for it. Then answer the
        // window system, so that a drop arriving meanwhile is accepted (it is converted after the
        // run) and the window manager's questions are not left waiting; keys and clicks wait.
        m_drawing = true;
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_drawing = false;
    }
}

}  // namespace brelvo
