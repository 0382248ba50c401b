#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

#include "DefaultButton.h"
#include "DroppedFiles.h"
#include "EditBox.h"
#include "ErrorBox.h"
#include "ProgramInfo.h"
#include "ProgressWindow.h"
#include "RadioGroup.h"
#include "ScaledDesign.h"
#include "TrackBar.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"
#include "X11Hints.h"

namespace brelvo {

namespace {

using Design = WindowDesign::Main;

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// Enter without Shift, Ctrl or Alt; the keypad's Enter counts as Enter.
bool IsPlainEnter(const QKeyEvent& event) {
    return IsEnter(event) && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Where the style draws a group box's frame: below its caption.
int FrameTop(const QGroupBox& group) {
    QStyleOptionGroupBox caption;
    caption.initFrom(&group);
    caption.text = group.title();
    caption.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return group.style()
               ->subControlRect(QStyle::CC_GroupBox, &caption, QStyle::SC_GroupBoxLabel, &group)
               .bottom() +
           1;
}

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      m_scaled(*this, Design::kTextHeight, Design::kClientWidth, Design::kClientHeight) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(Design::kTitle));
    BuildControls();
    // The start values above were set before any event was wired: loading raises nothing.
    WireEvents();
    setAcceptDrops(true);
    // The undo of conversions, and the version and the licence, which Windows programs keep in
    // the window's own menu. The restore starts once the menu is gone, not inside its loop.
    auto* restore = new QAction(QString::fromUtf8(Design::kRestoreCaption), this);
    restore->setObjectName("Restore");
    connect(
        restore, &QAction::triggered, this, [this] { m_presenter.RestoreClick(); }, Qt::QueuedConnection);
    addAction(restore);
    auto* about = new QAction(QString::fromUtf8(Design::kAboutCaption), this);
    about->setObjectName("About");
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(this, QString::fromUtf8(Design::kAboutCaption),
                           QString::fromStdString(ProgramInfo::About()));
    });
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    CenterOnScreen();
    m_presenter.OnCreate();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    m_button1 = new DefaultButton(QString::fromUtf8(Design::kButton1Caption), this);
    m_button1->setObjectName("Button1");
    m_button1->setGeometry(m_scaled.Rect(Design::kButton1));

    m_checkBox1 = new QCheckBox(QString::fromUtf8(Design::kCheckBox1Caption), this);
    m_checkBox1->setObjectName("CheckBox1");
    m_checkBox1->setGeometry(m_scaled.Rect(Design::kCheckBox1));

    m_checkBox2 = new QCheckBox(QString::fromUtf8(Design::kCheckBox2Caption), this);
    m_checkBox2->setObjectName("CheckBox2");
    m_checkBox2->setGeometry(m_scaled.Rect(Design::kCheckBox2));

    QStringList items;
    for (const char* item : Design::kRadioItems) {
        items.push_back(QString::fromUtf8(item));
    }
    m_radioGroup1 =
        new RadioGroup(QString::fromUtf8(Design::kRadioGroup1Caption), items, Design::kStartPreset, this);
    m_radioGroup1->setObjectName("RadioGroup1");
    m_radioGroup1->setGeometry(m_scaled.Rect(Design::kRadioGroup1));
    // The design's columns, each item in the middle of the frame's height: Fusion's frame starts
    // below the whole caption, lower than the design's.
    const int radioFrameTop = FrameTop(*m_radioGroup1);
    for (int i = 0; i < static_cast<int>(Design::kPresetCount); ++i) {
        QRect item = m_scaled.Rect(Design::RadioItem(i));
        item.moveTop(radioFrameTop + (m_radioGroup1->height() - radioFrameTop - item.height()) / 2);
        m_radioGroup1->Item(i)->setGeometry(item);
    }

    m_groupBox1 = new QGroupBox(QString::fromUtf8(Design::kGroupBox1Caption), this);
    m_groupBox1->setObjectName("GroupBox1");
    m_groupBox1->setGeometry(m_scaled.Rect(Design::kGroupBox1));

    // The design places the track bar and the box for a frame that starts half a text line
    // below the group's top, as on Windows; Fusion's starts below the whole caption. Both stand
    // lower by the difference, the track bar shorter by it, so that its ticks stay inside the
    // frame.
    const int lower = std::max(0, FrameTop(*m_groupBox1) - m_scaled.Length(Design::kTextHeight / 2));
    m_trackBar1 = new TrackBar(m_groupBox1);
    m_trackBar1->setGeometry(m_scaled.Rect(Design::kTrackBar1).adjusted(0, lower, 0, 0));

    m_edit1 = new EditBox(m_groupBox1);
    m_edit1->setGeometry(m_scaled.Rect(Design::kEdit1).translated(0, lower));

    setTabOrder(m_button1, m_checkBox1);
    setTabOrder(m_checkBox1, m_checkBox2);
    QWidget* previous = m_checkBox2;
    for (int i = 0; i < static_cast<int>(Design::kPresetCount); ++i) {
        setTabOrder(previous, m_radioGroup1->Item(i));
        previous = m_radioGroup1->Item(i);
    }
    setTabOrder(previous, m_trackBar1);
    setTabOrder(m_trackBar1, m_edit1);
    m_button1->setFocus();
    // A focused push button takes Enter with any modifier itself; only a plain Enter runs.
    m_button1->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_button1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (IsEnter(key)) {
            if (event->type() == QEvent::KeyPress && IsPlainEnter(key)) {
                m_button1->click();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::WireEvents() {
    connect(m_button1, &QPushButton::clicked, this, [this] { m_presenter.Button1Click(); });
    connect(m_checkBox1, &QCheckBox::clicked, this, [this] { m_presenter.CheckBox1Click(); });
    connect(m_checkBox2, &QCheckBox::clicked, this, [this] { m_presenter.CheckBox2Click(); });
    m_radioGroup1->SetOnClick([this] { m_presenter.RadioGroup1Click(); });
    m_trackBar1->SetOnChange([this] { m_presenter.TrackBar1Change(); });
    m_edit1->SetOnChange([this] { m_presenter.Edit1Change(); });
}

void MainWindow::CenterOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const auto centred =
            WindowPlacement::CenteredOnScreen(screen->geometry().width(), screen->geometry().height(),
                                              frameGeometry().width(), frameGeometry().height());
        m_centredAt = QPoint(centred.x, centred.y);
        if (pos() != m_centredAt) {
            move(m_centredAt);
        }
    }
}

void MainWindow::SetProgressWindow(ProgressWindow* form2) {
    m_form2 = form2;
    m_presenter.SetProgressWindow(form2->Presenter());
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // Centred at creation on a guessed frame; once the window manager has framed the window,
        // centre the real one.
        QMetaObject::invokeMethod(
            this, [this] { CenterOnRealFrame(); }, Qt::QueuedConnection);
    }
}

void MainWindow::CenterOnRealFrame() {
    WindowSystem::AwaitShown(*this);
    if (pos() == m_centredAt) {
        CenterOnScreen();
    }
    const auto onScreen = WindowPlacement::OnScreen({x(), y()});
    if (onScreen != WindowPlacement::Point{x(), y()}) {
        move(onScreen.x, onScreen.y);
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter anywhere in the window clicks RUN, the window's default button, as in a dialog.
    if (IsPlainEnter(*event)) {
        m_button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_presenter.CloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    QApplication::quit();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    DroppedFiles::AcceptFiles(*event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    DroppedFiles::AcceptFiles(*event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> names = DroppedFiles::Take(*event);
    if (names.empty()) {
        return;
    }
    // Converting starts once the drop is over, so that the file manager is not kept waiting.
    QMetaObject::invokeMethod(
        this, [this, names = std::move(names)]() mutable { m_presenter.WMDropFiles(std::move(names)); },
        Qt::QueuedConnection);
}

int MainWindow::SelectedPreset() const {
    return m_radioGroup1->ItemIndex();
}

bool MainWindow::CheckBox1Checked() const {
    return m_checkBox1->isChecked();
}

bool MainWindow::CheckBox2Checked() const {
    return m_checkBox2->isChecked();
}

int MainWindow::TrackBarPosition() const {
    return m_trackBar1->value();
}

std::string MainWindow::EditText() const {
    return m_edit1->text().toStdString();
}

void MainWindow::SetTrackBarPosition(int position) {
    m_trackBar1->setValue(position);
}

void MainWindow::SetEditText(const std::string& text) {
    m_edit1->setText(QString::fromStdString(text));
}

void MainWindow::SetTitle(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

// Minimized rather than unmapped: the window is out of sight while its taskbar entry, the
// application's only one, stays for the progress window.
void MainWindow::HideMainWindow() {
    setWindowState(windowState() | Qt::WindowMinimized);
}

void MainWindow::ShowMainWindow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    WindowSystem::Activate(*this);
}

void MainWindow::CloseMainWindow() {
    close();
}

QWidget* MainWindow::OwnerWindow(Owner owner) {
    if (owner == Owner::ProgressWindow && m_form2 != nullptr) {
        return m_form2;
    }
    return this;
}

std::optional<std::vector<std::string>> MainWindow::ChooseFiles(Owner owner) {
    return m_openDialog->Choose(OwnerWindow(owner));
}

std::optional<std::vector<std::string>> MainWindow::ChooseFilesToRestore(const std::string& folder) {
    return m_openDialog->ChooseToRestore(this, folder);
}

void MainWindow::ShowFailure(const std::string& text, Owner owner) {
    // Belonging to the progress window, the box leaves its status line, which names the file
    // that failed, in sight.
    const QWidget* keepInSight = owner == Owner::ProgressWindow ? m_form2 : nullptr;
    ErrorBox::Show(OwnerWindow(owner), QString::fromStdString(text), keepInSight);
}

}  // namespace brelvo
