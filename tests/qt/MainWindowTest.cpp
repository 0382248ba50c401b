/*
 * Drives MainWindow, with its ProgressWindow and a FakeOpenDialog, through QtTest key, mouse and
 * drop events. It then checks three things: the presenter's ConversionSettings, the bytes of files
 * in temporary folders, and the error texts that the replaced ErrorBox collects. Each test gets
 * freshly built windows from init, which hands over the progress window and the fake dialog before
 * showing the main window, and cleanup releases them. Tests that run on the working file switch
 * the current directory to a folder holding temp/_temp.atr and switch it back before their checks.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QtTest>
#include <filesystem>

#include "ErrorBox.h"
#include "MainWindow.h"
#include "ProgressWindow.h"
#include "TempFolder.h"

using namespace brelvo;
using test::ReadBytes;
using test::WriteBytes;

namespace {

// Smallest input the conversion rewrites: a line "m" and a closing "}". Tests tell a converted
// file by text that this block lacks.
const std::string kBlock = "m\n}\n";
// Compared whole against the collected errors, so the text must match the box's message character
// for character.
const QString kTextToNumberError = QStringLiteral("バリアントの型変換が正しくありません.");

// Stands in for the file dialogs: it counts openings, samples the progress window's visibility,
// and returns preset choices, where an empty optional acts as a cancel.
class FakeOpenDialog : public OpenDialog {
public:
    std::optional<std::vector<std::string>> chosen;
    int openings = 0;
    bool progressShownWhileOpen = false;
    QWidget* progressWindow = nullptr;
    // What the user does while the dialog is open, its event loop running.
    std::function<void()> whileOpen;
    std::optional<std::vector<std::string>> Choose(QWidget*) override {
        ++openings;
        // Sampled at the moment of the call, so a test can tell whether the progress window was
        // already up while the dialog was open.
        progressShownWhileOpen = progressWindow != nullptr && progressWindow->isVisible();
        if (whileOpen) {
            // exchange clears the action before calling it, so it runs only once; processEvents
            // then delivers what it sent, as the dialog's own loop would.
            std::exchange(whileOpen, nullptr)();
            QCoreApplication::processEvents();
        }
        return chosen;
    }
    // The restore dialog: where it opened, and what the user picks there.
    std::optional<std::vector<std::string>> toRestore;
    std::string restoreFolder;
    // Keeps the folder so restoreFromTheMenu can check where the dialog opened.
    std::optional<std::vector<std::string>> ChooseToRestore(QWidget*, const std::string& folder) override {
        restoreFolder = folder;
        return toRestore;
    }
};

// True once the file holds "celllookedge", text the conversion adds and kBlock does not contain.
bool Converted(const std::string& path) {
    return ReadBytes(path).find("celllookedge") != std::string::npos;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> form1;
    // Released before form1 in cleanup.
    std::unique_ptr<ProgressWindow> form2;
    // Not owning: form1 owns the fake after SetOpenDialog, so this pointer is only used while that
    // fake stays installed.
    FakeOpenDialog* dialog = nullptr;
    // Error texts in the order they were raised; cleared before each test.
    QStringList errors;

    // Controls are found by their design object names; a renamed control makes these return null.
    QLineEdit* edit() const { return form1->findChild<QLineEdit*>("Edit1"); }
    QSlider* trackBar() const { return form1->findChild<QSlider*>("TrackBar1"); }
    QPushButton* button() const { return form1->findChild<QPushButton*>("Button1"); }
    QRadioButton* radio(int item) const {
        return form1->findChild<QRadioButton*>(QStringLiteral("RadioGroup1Item%1").arg(item));
    }

    // Select-all and Backspace are sent as keys, so emptying the box goes through the same events
    // as the user's typing.
    void clearEdit() {
        edit()->setFocus();
        QTest::keyClick(edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit(), Qt::Key_Backspace);
    }
    // Entries starting with "http" stay remote URLs, so the window sees a non-local URL among the
    // files.
    void drop(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << (path.startsWith("http") ? QUrl(path) : QUrl::fromLocalFile(path));
        }
        QMimeData data;
        data.setUrls(urls);
        deliverDrop(data);
    }
    // Sends a drag and a drop over a control: the main window still takes the drop.
    void deliverDrop(QMimeData& data, QWidget* target = nullptr) {
        // The default target is Edit1, a child control, to show that the main window still takes
        // drops landing on its controls.
        if (target == nullptr) {
            target = edit();
        }
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QVERIFY(dropped.isAccepted());
    }

private slots:
    // Replacing ErrorBox first means messages are collected instead of opening modal boxes that
    // would stall the test.
    void init() {
        errors.clear();
        ErrorBox::ReplaceForTests([this](const QString& text) { errors << text; });
        form1 = std::make_unique<MainWindow>();
        form2 = std::make_unique<ProgressWindow>(form1.get());
        // The progress window and the fake dialog are handed over before show, so every test
        // starts with them in place.
        form1->SetProgressWindow(form2.get());
        auto fake = std::make_unique<FakeOpenDialog>();
        dialog = fake.get();
        dialog->progressWindow = form2.get();
        form1->SetOpenDialog(std::move(fake));
        form1->show();
        form1->activateWindow();
        // Key events are sent to the focus widget, which needs the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
    }
    void cleanup() {
        form2.reset();
        form1.reset();
    }

    // Start state: track bar at 3 on a 0 to 10 scale gives rate 3/1000 = 0.003, item 4 checked
    // with no edge options, and a fixed size because minimum equals maximum.
    void startsFromTheDesign() {
        QCOMPARE(form1->windowTitle(), QStringLiteral("Brelvo"));
        QCOMPARE(QApplication::focusWidget(), button());
        QVERIFY(button()->isDefault());
        QVERIFY(radio(4)->isChecked());
        QCOMPARE(trackBar()->value(), 3);
        QCOMPARE(trackBar()->minimum(), 0);
        QCOMPARE(trackBar()->maximum(), 10);
        QCOMPARE(trackBar()->pageStep(), 2);
        QCOMPARE(edit()->text(), QStringLiteral("3"));
        QCOMPARE(edit()->maxLength(), 3);
        QCOMPARE(form1->findChild<QCheckBox*>("CheckBox1")->text(), QStringLiteral("BAKUP作成"));
        QCOMPARE(form1->findChild<QCheckBox*>("CheckBox2")->text(), QStringLiteral("ファイルを指定"));
        QCOMPARE(form1->findChild<QGroupBox*>("RadioGroup1")->title(), QStringLiteral("セルアニメ調"));
        QCOMPARE(form1->findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("輪郭線の太さ"));
        QVERIFY(!(form1->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form1->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(form1->minimumSize(), form1->maximumSize());
        QCOMPARE(form1->Presenter().ConversionSettings().OutlineRate, 0.003);
        QVERIFY(form1->Presenter().ConversionSettings().EdgeOptions.empty());
        QVERIFY(!form2->isVisible());
    }

    // Focus starts on Button1, so the first Tab wraps round to CheckBox1 and the sixth comes back
    // to Button1.
    void tabGoesThroughTheControlsInOrder() {
        const QStringList expected = {"CheckBox1", "CheckBox2", "RadioGroup1Item4",
                                      "TrackBar1", "Edit1",     "Button1"};
        for (const QString& name : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    // Placed at (-40, -30) before its first show, the window is put back at (0, 0).
    void windowOffTheScreenComesBackAtItsFirstShowing() {
        MainWindow other;
        other.move(-40, -30);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QCOMPARE(other.pos(), QPoint(0, 0));
    }

    // The box and the track bar reach the presenter once for each change the user makes, and
    // what the presenter writes into them raises nothing more. (What the rates, positions and
    // texts come to is the rate controls' own table; here only that the events get there.)
    void rateControlsReachThePresenter() {
        // Typing 1 then 5 into an empty box: each key raises the box's change once, and the chain
        // of assignments ends with 10 in both.
        clearEdit();
        QCOMPARE(trackBar()->value(), 3);
        QTest::keyClicks(edit(), "1");
        QCOMPARE(trackBar()->value(), 1);
        QTest::keyClicks(edit(), "5");
        // "15" is past the bar's maximum of 10; the bar holds 10 and "10" is written back into the
        // box, so the rate is 10/1000 = 0.01.
        QCOMPARE(edit()->text(), QStringLiteral("10"));
        QCOMPARE(trackBar()->value(), 10);
        QCOMPARE(form1->Presenter().ConversionSettings().OutlineRate, 0.01);

        // A key on the track bar that cannot move it still notifies: the typed 100 goes.
        QTest::keyClick(edit(), Qt::Key_End);
        // maxLength 3 lets the box hold "100"; Right at the maximum does not move the bar, yet its
        // notice writes "10" back into the box.
        QTest::keyClicks(edit(), "0");
        QCOMPARE(edit()->text(), QStringLiteral("100"));
        trackBar()->setFocus();
        QTest::keyClick(trackBar(), Qt::Key_Right);
        QCOMPARE(trackBar()->value(), 10);
        QCOMPARE(edit()->text(), QStringLiteral("10"));
        QCOMPARE(form1->Presenter().ConversionSettings().OutlineRate, 0.01);

        // The box takes what is no number yet ("-") as the user types it, and says so.
        clearEdit();
        // The error is raised for "-", but the text stays in the box and the bar keeps 10.
        QTest::keyClicks(edit(), "-");
        QCOMPARE(errors, QStringList{kTextToNumberError});
        QCOMPARE(edit()->text(), QStringLiteral("-"));
        QCOMPARE(trackBar()->value(), 10);
    }

    // Arrow keys step by 1 (3 to 4) and PageUp by the pageStep of 2 (4 to 6), giving rate 6/1000.
    void trackBarMovesByOneAndTwo() {
        trackBar()->setFocus();
        QTest::keyClick(trackBar(), Qt::Key_Right);
        QCOMPARE(trackBar()->value(), 4);
        QCOMPARE(edit()->text(), QStringLiteral("4"));
        QTest::keyClick(trackBar(), Qt::Key_PageUp);
        QCOMPARE(trackBar()->value(), 6);
        QCOMPARE(form1->Presenter().ConversionSettings().OutlineRate, 0.006);
    }

    void trackBarMouseScrollsNotifyToo() {
        // A click beside the thumb pages the bar; its release ends the scroll. Both set rate and box.
        QSlider* bar = trackBar();
        // A click two pixels from the right end lies beside the thumb at 3, so the bar pages
        // upward.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, bar->height() / 2));
        QVERIFY(bar->value() > 3);
        QCOMPARE(edit()->text(), QString::number(bar->value()));
        QCOMPARE(form1->Presenter().ConversionSettings().OutlineRate, bar->value() / 1000.0);
        // Pressing and releasing on the thumb moves nothing, yet the end of the scroll resets
        // a typed rate to the position.
        clearEdit();
        // For example at position 5, typing "5.4" gives a rate other than 5/1000; the release of
        // the later click on the thumb must reset it.
        QTest::keyClicks(edit(), QString::number(bar->value()) + ".4");
        QVERIFY(form1->Presenter().ConversionSettings().OutlineRate != bar->value() / 1000.0);
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->value();
        option.sliderValue = bar->value();
        // The handle rectangle comes from the style at the current position, so the click lands on
        // the thumb in any style.
        const QRect thumb =
            bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar);
        const int before = bar->value();
        QTest::mouseClick(bar, Qt::LeftButton, {}, thumb.center());
        QCOMPARE(bar->value(), before);
        QCOMPARE(edit()->text(), QString::number(before));
        QCOMPARE(form1->Presenter().ConversionSettings().OutlineRate, before / 1000.0);
    }

    // Above and below the channel, on the rows of ticks, a click beside the thumb pages toward
    // it as a click in the channel does.
    void clicksOnTheTickRowsPage_data() {
        QTest::addColumn<bool>("topRow");
        QTest::newRow("upper row") << true;
        QTest::newRow("lower row") << false;
    }
    void clicksOnTheTickRowsPage() {
        QFETCH(bool, topRow);
        QSlider* bar = trackBar();
        // Rows 1 and height-2 lie above and below the channel, where the ticks are drawn.
        const int y = topRow ? 1 : bar->height() - 2;
        // From 3, a click near the right edge pages up by 2 to 5, and a click near the left edge
        // pages back to 3 and rate 0.003.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, y));
        QCOMPARE(bar->value(), 5);
        QCOMPARE(edit()->text(), QStringLiteral("5"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, y));
        QCOMPARE(bar->value(), 3);
        QCOMPARE(form1->Presenter().ConversionSettings().OutlineRate, 0.003);
    }

    // Space on the already checked item 4 leaves EdgeOptions empty because nothing is rebuilt;
    // Left moves to item 3, whose options hold "( 0.000 0.544 0.500 )".
    void presetClickRebuildsOnlyOnChange() {
        radio(4)->setFocus();
        QTest::keyClick(radio(4), Qt::Key_Space);
        QVERIFY(form1->Presenter().ConversionSettings().EdgeOptions.empty());
        QTest::keyClick(radio(4), Qt::Key_Left);
        QVERIFY(radio(3)->isChecked());
        QVERIFY(form1->Presenter().ConversionSettings().EdgeOptions.find("( 0.000 0.544 0.500 )") !=
                std::string::npos);
    }

    // Every arrow key moves the selection, round the end of the row, as in a Windows dialog.
    void arrowKeysMoveThePreset_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // With four items, Up and Left step back, Down and Right step forward, and the ends wrap 4
        // to 1 and 1 to 4.
        QTest::newRow("Up") << 4 << int(Qt::Key_Up) << 3;
        QTest::newRow("Left") << 4 << int(Qt::Key_Left) << 3;
        QTest::newRow("Down wraps to the first") << 4 << int(Qt::Key_Down) << 1;
        QTest::newRow("Right wraps to the first") << 4 << int(Qt::Key_Right) << 1;
        QTest::newRow("Up wraps to the last") << 1 << int(Qt::Key_Up) << 4;
        QTest::newRow("Down") << 2 << int(Qt::Key_Down) << 3;
    }
    void arrowKeysMoveThePreset() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        // The click checks the start item, because the arrow moves from the checked one; focus has
        // to follow the selection.
        radio(from)->click();
        radio(from)->setFocus();
        QTest::keyClick(radio(from), static_cast<Qt::Key>(key));
        QVERIFY(radio(to)->isChecked());
        QCOMPARE(QApplication::focusWidget(), radio(to));
    }

    // Once the keyboard is in use, RUN shows when it has the focus.
    void runShowsItsFocus() {
        form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(form1.get()));
        form1->activateWindow();
        // Tab away and Shift+Tab back puts the keyboard in use, so the second grab must differ
        // from the picture taken while the focus was elsewhere.
        QTest::keyClick(button(), Qt::Key_Tab);
        const QImage unfocused = button()->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), button());
        QVERIFY(button()->grab().toImage() != unfocused);
    }

    // The track bar's ticks stand inside the group's frame, below its caption.
    void trackBarStandsInsideItsFrame() {
        auto* group = form1->findChild<QGroupBox*>("GroupBox1");
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The caption rectangle comes from the style, so the check holds for any style.
        const QRect caption =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        QVERIFY2(trackBar()->geometry().top() > caption.bottom(), "the track bar overlaps the caption");
        QVERIFY(group->rect().contains(trackBar()->geometry()));
        QVERIFY(group->rect().contains(edit()->geometry()));
    }

    void checkBoxesSetTheFlags() {
        auto* backup = form1->findChild<QCheckBox*>("CheckBox1");
        auto* select = form1->findChild<QCheckBox*>("CheckBox2");
        // A click at x 6, mid-height, sets the flag, and a second click clears it again.
        QTest::mouseClick(backup, Qt::LeftButton, {}, QPoint(6, backup->height() / 2));
        QVERIFY(form1->Presenter().ConversionSettings().MakeBackup);
        QTest::mouseClick(backup, Qt::LeftButton, {}, QPoint(6, backup->height() / 2));
        QVERIFY(!form1->Presenter().ConversionSettings().MakeBackup);
        select->setFocus();
        QTest::keyClick(select, Qt::Key_Space);
        QVERIFY(form1->Presenter().ConversionSettings().SelectFiles);
    }

    // Button1 is default and focused at start, and SelectFiles is off, so Return converts
    // temp/_temp.atr under the current directory at rate 0.003 without opening the dialog.
    void enterRightAfterStartRunsTheWorkingFile() {
        test::TempFolder folder;
        std::filesystem::create_directory(folder / "temp");
        WriteBytes(folder / "temp/_temp.atr", kBlock);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.path()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The directory is restored before any check, because a failing QVERIFY returns from the
        // test and would leave it changed for later tests.
        QDir::setCurrent(previous);
        QVERIFY(errors.isEmpty());
        QVERIFY(ReadBytes(folder / "temp/_temp.atr").find("rate 0.003 shader") != std::string::npos);
        QVERIFY(!form2->isVisible());
    }

    void enterAfterTypingRunsWithThatValue() {
        test::TempFolder folder;
        std::filesystem::create_directory(folder / "temp");
        WriteBytes(folder / "temp/_temp.atr", kBlock);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.path()));
        clearEdit();
        QTest::keyClicks(edit(), "7");
        // The keypad Enter carries KeypadModifier; the typed "7" gives rate 7/1000.
        QTest::keyClick(edit(), Qt::Key_Enter, Qt::KeypadModifier);
        QDir::setCurrent(previous);
        QVERIFY(ReadBytes(folder / "temp/_temp.atr").find("rate 0.007 shader") != std::string::npos);
    }

    void onlyAPlainEnterRuns_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("runs");
        // Three focus targets times five keys make 15 rows; only plain Return and keypad Enter
        // run, and the Shift, Ctrl and Alt forms do nothing.
        for (const char* focus : {"Button1", "Edit1", "CheckBox1"}) {
            const QString name = QString::fromLatin1(focus);
            QTest::newRow(qPrintable(name + " Return")) << name << int(Qt::Key_Return) << 0 << true;
            QTest::newRow(qPrintable(name + " keypad Enter"))
                << name << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
            QTest::newRow(qPrintable(name + " Shift+Return"))
                << name << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
            QTest::newRow(qPrintable(name + " Ctrl+Return"))
                << name << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
            QTest::newRow(qPrintable(name + " Alt+keypad Enter"))
                << name << int(Qt::Key_Enter) << int(Qt::AltModifier | Qt::KeypadModifier) << false;
        }
    }
    void onlyAPlainEnterRuns() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, runs);
        test::TempFolder folder;
        std::filesystem::create_directory(folder / "temp");
        WriteBytes(folder / "temp/_temp.atr", kBlock);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.path()));
        auto* target = form1->findChild<QWidget*>(focus);
        QVERIFY(target != nullptr);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QDir::setCurrent(previous);
        QVERIFY(errors.isEmpty());
        // Whether the working file gained "celllookedge" must equal whether the key was expected
        // to run.
        QCOMPARE(ReadBytes(folder / "temp/_temp.atr").find("celllookedge") != std::string::npos, runs);
    }

    // Handed over at start, the attribute file waits, named in the title, for the settings the
    // user chooses; Enter converts it with them, not the working file nor files from the dialog.
    void fileHandedAtStartWaitsForRun() {
        test::TempFolder folder;
        WriteBytes(folder / "a.atr", kBlock);
        // Only the .atr name is kept, and the title names it alone.
        form1->Presenter().OpenAtStart({folder / "a.atr", folder / "notes.txt"});
        QCOMPARE(form1->windowTitle(), QStringLiteral("a.atr - Brelvo"));
        // Item 1, rate 5, a backup and file selection are all set while the file waits untouched;
        // Return then converts only that file, and SelectFiles does not open the dialog.
        QTest::mouseClick(radio(1), Qt::LeftButton, {}, QPoint(6, radio(1)->height() / 2));
        clearEdit();
        QTest::keyClicks(edit(), "5");
        for (const char* box : {"CheckBox1", "CheckBox2"}) {
            auto* check = form1->findChild<QCheckBox*>(box);
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        }
        QCOMPARE(ReadBytes(folder / "a.atr"), kBlock);
        QTest::keyClick(edit(), Qt::Key_Return);
        QVERIFY(ReadBytes(folder / "a.atr").find("rate 0.005 shader 3 ( 0.000 0.500 0.250 )") !=
                std::string::npos);
        QCOMPARE(ReadBytes(folder / "a.BAK"), kBlock);
        QCOMPARE(dialog->openings, 0);
        // Once the waiting file is used, the title returns to the plain name and the next Return
        // opens the dialog once.
        QCOMPARE(form1->windowTitle(), QStringLiteral("Brelvo"));
        QTRY_VERIFY(form1->isVisible() && !form1->isMinimized());
        QVERIFY(errors.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog->openings, 1);
    }

    void closingWhileFilesWaitConvertsNothing() {
        test::TempFolder folder;
        WriteBytes(folder / "a.atr", kBlock);
        form1->Presenter().OpenAtStart({folder / "a.atr"});
        // Closing is allowed while a file waits, and the file keeps its bytes.
        QVERIFY(form1->close());
        QCOMPARE(ReadBytes(folder / "a.atr"), kBlock);
    }

    void runWithoutTheWorkingFileShowsTheError() {
        test::TempFolder folder;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.path()));
        // The folder has no temp/_temp.atr, so the run raises the invalid-name error, and both
        // windows end as before.
        button()->click();
        QDir::setCurrent(previous);
        QCOMPARE(errors, QStringList{QStringLiteral("不正なファイル名です.")});
        QVERIFY(!form2->isVisible());
        QVERIFY(form1->isVisible());
    }

    void runWithChosenFiles() {
        test::TempFolder folder;
        // SelectFiles is set in the settings directly, so the run asks the fake dialog for its
        // files.
        form1->Presenter().ConversionSettings().SelectFiles = true;
        for (const char* name : {"a.atr", "b.atr", "c.atr"}) {
            WriteBytes(folder / name, kBlock);
        }
        dialog->chosen = std::vector<std::string>{folder / "a.atr", folder / "b.atr", folder / "c.atr"};
        button()->click();
        QVERIFY(dialog->progressShownWhileOpen);
        for (const char* name : {"a.atr", "b.atr", "c.atr"}) {
            QVERIFY2(Converted(folder / name), name);
        }
        QVERIFY(!form2->isVisible());
        QVERIFY(errors.isEmpty());
    }

    void cancelTouchesNothing() {
        test::TempFolder folder;
        form1->Presenter().ConversionSettings().SelectFiles = true;
        WriteBytes(folder / "a.atr", kBlock);
        // An empty choice acts as a cancel: one opening, no change and no error.
        dialog->chosen.reset();
        button()->click();
        QCOMPARE(dialog->openings, 1);
        QVERIFY(dialog->progressShownWhileOpen);
        QVERIFY(!form2->isVisible());
        QCOMPARE(ReadBytes(folder / "a.atr"), kBlock);
        QVERIFY(errors.isEmpty());
    }

    // The second file was chosen in the dialog and is gone when the run reaches it.
    void failureInTheSecondOfThreeFiles() {
        test::TempFolder folder;
        form1->Presenter().ConversionSettings().SelectFiles = true;
        WriteBytes(folder / "a.atr", kBlock);
        // b.atr is never written, so the run fails on it; c.atr keeping its bytes shows the run
        // stopped there after converting a.atr.
        WriteBytes(folder / "c.atr", kBlock);
        dialog->chosen = std::vector<std::string>{folder / "a.atr", folder / "b.atr", folder / "c.atr"};
        bool progressShownDuringError = false;
        // Replaces init's handler to sample, at the moment of the error, whether the progress
        // window is up.
        ErrorBox::ReplaceForTests([&](const QString& text) {
            errors << text;
            progressShownDuringError = form2->isVisible();
        });
        button()->click();
        QVERIFY(Converted(folder / "a.atr"));
        QCOMPARE(ReadBytes(folder / "c.atr"), kBlock);
        QCOMPARE(errors, QStringList{QStringLiteral("ファイルが見つかりません.")});
        QVERIFY(progressShownDuringError);
        QVERIFY(!form2->isVisible());
    }

    void dropConvertsAtrNamesOnly() {
        test::TempFolder folder;
        // Names longer than any fixed buffer are taken whole.
        const std::string deep =
            std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(120, 'f');
        std::filesystem::create_directories(folder / deep);
        WriteBytes(folder / "a.ATR", kBlock);
        WriteBytes(folder / "b.txt", kBlock);
        WriteBytes(folder / (deep + "/c.atr"), kBlock);
        // The bar is set to 0 before the drop and must be hidden after it.
        form1->Presenter().RunProgress().SetPosition(0);
        drop({QString::fromStdString(folder / "a.ATR"), QString::fromStdString(folder / "b.txt"),
              "https://example.org/remote.atr", QString::fromStdString(folder / (deep + "/c.atr"))});
        // Dropped files are converted after the drop returns, so QTRY_VERIFY waits on the event
        // loop until they are.
        QTRY_VERIFY(Converted(folder / (deep + "/c.atr")));
        // The upper-case suffix still counts as .atr, while b.txt and the remote URL are passed
        // over without an error.
        QVERIFY(Converted(folder / "a.ATR"));
        QCOMPARE(ReadBytes(folder / "b.txt"), kBlock);
        QTRY_VERIFY(form1->isVisible());
        QVERIFY(!form2->isVisible());
        QVERIFY(!form1->Presenter().RunProgress().Bar().Visible());
        QVERIFY(errors.isEmpty());
    }

    // Names from old archives are often Shift-JIS bytes, not UTF-8: the file manager can only
    // percent-encode them, and they must reach the file as they are.
    void dropTakesNamesThatAreNotUtf8AsTheirBytes() {
#ifdef Q_OS_UNIX
        test::TempFolder folder;
        const std::string shiftJis = "\x83\x65\x83\x58\x83\x67.atr";
        WriteBytes(folder / shiftJis, kBlock);
        WriteBytes(folder / "材質.atr", kBlock);
        // base is the folder as an encoded file URL; each name is appended percent-encoded byte
        // for byte.
        const QByteArray base = QUrl::fromLocalFile(QString::fromStdString(folder.path())).toEncoded();
        QMimeData data;
        // The uri-list is set raw, because setUrls would need each name as a QString first.
        data.setData("text/uri-list",
                     base + "/%83%65%83%58%83%67.atr\r\n" + base + "/%E6%9D%90%E8%B3%AA.atr\r\n");
        deliverDrop(data);
        QTRY_VERIFY(Converted(folder / shiftJis));
        QVERIFY(Converted(folder / "材質.atr"));
        QVERIFY(errors.isEmpty());
#else
        QSKIP("file names are Unicode on this platform");
#endif
    }

    // During a run the main window may be out of sight: a drop where it stood lands on the
    // progress window, and is converted after the run as the main window's drops are.
    void dropOnTheProgressWindowDuringARunIsConvertedAfterIt() {
        test::TempFolder folder;
        WriteBytes(folder / "a.atr", kBlock);
        WriteBytes(folder / "b.atr", kBlock);
        form1->Presenter().ConversionSettings().SelectFiles = true;
        dialog->chosen = std::vector<std::string>{folder / "a.atr"};
        // Runs inside Choose, while the run is in progress: b.atr is dropped on the progress
        // window, and it must be converted once the run is over.
        dialog->whileOpen = [&] {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder / "b.atr"))});
            deliverDrop(data, form2.get());
            QVERIFY(form1->Presenter().Running());
        };
        button()->click();
        QVERIFY(Converted(folder / "a.atr"));
        QVERIFY(Converted(folder / "b.atr"));
        QTRY_VERIFY(form1->isVisible());
        QVERIFY(!form2->isVisible());
        QVERIFY(errors.isEmpty());
    }

    void dropOfOtherNamesOnlyRestoresTheWindows() {
        test::TempFolder folder;
        WriteBytes(folder / "b.txt", kBlock);
        form1->Presenter().RunProgress().SetPosition(10);
        // Neither name is an .atr file, so nothing is converted and the windows are restored.
        drop({QString::fromStdString(folder / "b.txt"), QString::fromStdString(folder / "d.doc")});
        QTRY_COMPARE(form1->Presenter().RunProgress().Bar().Position(),
                     0);  // two steps of 50 from 10 start over
        QTRY_VERIFY(form1->isVisible());
        QVERIFY(!form2->isVisible());
        QCOMPARE(ReadBytes(folder / "b.txt"), kBlock);
    }

    void failedDropShowsTheErrorAndRestoresTheMainWindow() {
        test::TempFolder folder;
        // The 200-character folder is never created, so the file cannot be reached and the
        // invalid-name error is expected.
        const std::string longName = std::string(200, 'n') + "/" + std::string(200, 'm') + ".atr";
        drop({QString::fromStdString(folder / longName)});
        QTRY_COMPARE(errors, QStringList{QStringLiteral("不正なファイル名です.")});
        QTRY_VERIFY(form1->isVisible());
        QVERIFY(!form2->isVisible());
    }

    void closeDuringARunWaitsForIt() {
        test::TempFolder folder;
        form1->Presenter().ConversionSettings().SelectFiles = true;
        WriteBytes(folder / "a.atr", kBlock);
        // Set to true first, then overwritten with the window's visibility right after close is
        // asked for.
        bool closedDuringRun = true;
        auto* fake = dialog;
        fake->chosen = std::vector<std::string>{folder / "a.atr"};
        // Errors are swallowed here; the checks look only at visibility and the converted file.
        ErrorBox::ReplaceForTests([&](const QString&) {});
        // The dialog is the one moment of a run where the window system is heard: ask to close then.
        struct ClosingDialog : FakeOpenDialog {
            MainWindow* form = nullptr;
            bool* stillShown = nullptr;
            // close is called from inside the dialog step of the run; the window must stay shown
            // until the run ends and hide afterward.
            std::optional<std::vector<std::string>> Choose(QWidget* parent) override {
                form->close();
                *stillShown = form->isVisible();
                return FakeOpenDialog::Choose(parent);
            }
        };
        auto closing = std::make_unique<ClosingDialog>();
        closing->form = form1.get();
        closing->stillShown = &closedDuringRun;
        // The choice is copied from the first fake before the new dialog takes its place in form1.
        closing->chosen = fake->chosen;
        form1->SetOpenDialog(std::move(closing));
        button()->click();
        QVERIFY(closedDuringRun);              // still shown while the run lasted
        QVERIFY(Converted(folder / "a.atr"));  // the run went on
        QVERIFY(!form1->isVisible());          // and the window closed after it
    }

    // With SelectFiles on and a cancel choice, one opening of the dialog shows that Space on the
    // focused button started a run.
    void spaceOnTheFocusedRunButtonRuns() {
        test::TempFolder folder;
        form1->Presenter().ConversionSettings().SelectFiles = true;
        dialog->chosen.reset();
        button()->setFocus();
        QTest::keyClick(button(), Qt::Key_Space);
        QCOMPARE(dialog->openings, 1);
    }

    // The menu offers the undo above the version; it puts the chosen file's backup back, the
    // dialog opened where the last run's files are, and a file without a backup is said in the box.
    void restoreFromTheMenu() {
        const QList<QAction*> menu = form1->actions();
        // Exactly two window actions, with Restore before About.
        QCOMPARE(menu.size(), 2);
        QCOMPARE(menu[0]->objectName(), QStringLiteral("Restore"));
        QCOMPARE(menu[0]->text(), QStringLiteral("バックアップから戻す(&R)..."));
        QCOMPARE(menu[1]->objectName(), QStringLiteral("About"));
        test::TempFolder folder;
        WriteBytes(folder / "a.atr", kBlock);
        WriteBytes(folder / "b.atr", kBlock);
        // With backups on, the drop leaves a.BAK holding kBlock; the restore swaps them, so a.atr
        // is back to kBlock and a.BAK holds the converted text.
        form1->Presenter().ConversionSettings().MakeBackup = true;
        drop({QString::fromStdString(folder / "a.atr")});
        QTRY_VERIFY(Converted(folder / "a.atr"));
        const std::string converted = ReadBytes(folder / "a.atr");
        dialog->toRestore = std::vector<std::string>{folder / "a.atr", folder / "b.atr"};
        menu[0]->trigger();
        QTRY_COMPARE(ReadBytes(folder / "a.atr"), kBlock);
        QCOMPARE(ReadBytes(folder / "a.BAK"), converted);
        // Compared as QDir, so two spellings of the same folder still match.
        QCOMPARE(QDir(QString::fromStdString(dialog->restoreFolder)),
                 QDir(QString::fromStdString(folder.path())));
        // b.atr has no backup, so one error names b.atr and b.BAK.
        QTRY_COMPARE(errors, QStringList{QStringLiteral("b.atr にはバックアップ b.BAK がありません.")});
        QTRY_VERIFY(!form2->isVisible());
    }

    void openDialogShowsItsTitleFilterAndSuffix() {
        OpenDialog openDialog;
        QFileDialog fileDialog;
        // The dialog is configured without being shown: title, default suffix, multi-file mode and
        // a single filter entry.
        openDialog.Configure(fileDialog);
        QCOMPARE(fileDialog.windowTitle(), QStringLiteral("ATRファイルを開く"));
        QCOMPARE(fileDialog.defaultSuffix(), QStringLiteral("suf"));
        QCOMPARE(fileDialog.fileMode(), QFileDialog::ExistingFiles);
        auto* types = fileDialog.findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(types != nullptr);
        QCOMPARE(types->count(), 1);
        QCOMPARE(types->itemText(0), QStringLiteral("atr files(*.atr),"));

        // The restore dialog: its own title, the same files, opened in the folder given.
        test::TempFolder folder;
        QFileDialog restoreDialog;
        // The restore dialog uses the same filters as the open dialog, but its own title and the
        // folder given.
        OpenDialog::ConfigureToRestore(restoreDialog, folder.path());
        QCOMPARE(restoreDialog.windowTitle(), QStringLiteral("バックアップから戻す"));
        QCOMPARE(restoreDialog.fileMode(), QFileDialog::ExistingFiles);
        QCOMPARE(restoreDialog.nameFilters(), fileDialog.nameFilters());
        QCOMPARE(restoreDialog.directory(), QDir(QString::fromStdString(folder.path())));
    }

    void openDialogChoosesFilesAndStartsNextTimeFromTheFirst() {
        test::TempFolder folder;
        WriteBytes(folder / "x.atr", kBlock);
        WriteBytes(folder / "材質 y.atr", kBlock);
        WriteBytes(folder / "z.txt", kBlock);
        OpenDialog openDialog;
        openDialog.SetFileName(QString::fromStdString(folder / "x.atr"));
        // The single-shot fires once the modal dialog's loop is running, picks two files by quoted
        // names (one holds a space) and accepts.
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(open != nullptr);
            open->selectFile(QStringLiteral("\"材質 y.atr\" \"x.atr\""));
            static_cast<QDialog*>(open)->accept();
        });
        const auto chosen = openDialog.Choose(nullptr);
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->size(), 2u);
        QVERIFY(std::find(chosen->begin(), chosen->end(), folder / "材質 y.atr") != chosen->end());
        // FileName becomes the first chosen file's absolute path, which the next opening starts
        // from.
        QCOMPARE(openDialog.FileName(), QString::fromStdString(chosen->front()));
        QVERIFY(QFileInfo(openDialog.FileName()).isAbsolute());
        // Closing the modal dialog acts as a cancel, so Choose returns an empty optional.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QVERIFY(!openDialog.Choose(nullptr).has_value());
    }
};

// QTEST_MAIN creates the application object that runs every test above.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
