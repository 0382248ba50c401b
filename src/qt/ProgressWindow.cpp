#include "ProgressWindow.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>

#include "DroppedFiles.h"
#include "SegmentedProgressBar.h"
#include "WindowSystem.h"
#include "X11Hints.h"

namespace brelvo {

namespace {

using Design = WindowDesign::Progress;

WindowPlacement::Rect ToPlacement(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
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
      m_scaled(*this, Design::kTextHeight, Design::kClientWidth, Design::kClientHeight) {
    setObjectName("Form2");
    setWindowTitle(QString::fromUtf8(Design::kTitle));
    // Closing it only hides it: it is not the main window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAcceptDrops(true);

    m_label = new QLabel(this);
    m_label->setObjectName("Label1");
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(false);
    m_label->move(m_scaled.Length(Design::kLabel1Left), m_scaled.Length(Design::kLabel1Top));

    m_bar = new SegmentedProgressBar(this);
    m_bar->setObjectName("ProgressBar1");
    m_bar->setTextVisible(false);
    m_bar->setGeometry(m_scaled.Rect(Design::kProgressBar1));
    const ProgressBarModel range;
    m_bar->setRange(range.Min(), range.Max());
    m_presenter.OnCreate();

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

void ProgressWindow::SetStatusLine(const std::string& line) {
    m_label->setText(QString::fromStdString(line));
    m_label->adjustSize();
}

void ProgressWindow::SetBar(bool visible, int position) {
    m_bar->setValue(position);
    m_bar->setVisible(visible);
}

void ProgressWindow::AnswerWindowSystem() {
    WindowSystem::Answer();
}

// Until the window manager has framed the window, its frame is unknown: the main window's frame
// around it is the best guess.
WindowPlacement::Rect ProgressWindow::Frame() const {
    if (isVisible() || m_mainWindow == nullptr) {
        return ToPlacement(frameGeometry());
    }
    return ToPlacement(QRect(pos(), size().grownBy(FrameOf(*m_mainWindow))));
}

std::optional<WindowPlacement::Rect> ProgressWindow::MainWindowFrame() const {
    if (m_mainWindow == nullptr) {
        return std::nullopt;
    }
    return ToPlacement(m_mainWindow->frameGeometry());
}

void ProgressWindow::ShowInFront() {
    X11Hints::SkipTaskbar(*this);
    // A window the user minimized in an earlier run comes back as it was designed.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    KeepAbove(true);
    activateWindow();
    // Showing is asynchronous under a window manager: let the window reach the screen before the
    // run blocks the event loop, without handling any input meanwhile.
    WindowSystem::AwaitShown(*this);
}

void ProgressWindow::Hide() {
    // The focus goes back to the main window while this one is still there to hand it over.
    // Hidden with the focus, it would leave it to the window system to move, and Qt at times
    // misses that move: keys would then go to the hidden window, and the keyboard would seem
    // dead until a click.
    if (isActiveWindow() && m_mainWindow != nullptr && m_mainWindow->isVisible() &&
        !m_mainWindow->isMinimized()) {
        WindowSystem::Activate(*m_mainWindow);
    }
    hide();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Closing it only hides it; while a run draws here, the run ends first.
    if (!m_presenter.CloseQuery()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ProgressWindow::dragEnterEvent(QDragEnterEvent* event) {
    DroppedFiles::AcceptFiles(*event);
}

void ProgressWindow::dragMoveEvent(QDragMoveEvent* event) {
    DroppedFiles::AcceptFiles(*event);
}

void ProgressWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> names = DroppedFiles::Take(*event);
    if (names.empty()) {
        return;
    }
    // Taken once the drop is over, so that the file manager is not kept waiting.
    QMetaObject::invokeMethod(
        this, [this, names = std::move(names)]() mutable { m_presenter.FilesDropped(std::move(names)); },
        Qt::QueuedConnection);
}

}  // namespace brelvo
