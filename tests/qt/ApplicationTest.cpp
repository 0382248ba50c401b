#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

#include "Application.h"
#include "ErrorBox.h"
#include "MainWindow.h"
#include "OpenDialog.h"

using namespace brelvo;

namespace {

// A handler outside the presenter that fails.
class Failing : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("壊れた設定");
        }
        return QObject::event(event);
    }
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void failureOutsideThePresenterIsShownAndTheProgramGoesOn() {
        QStringList shown;
        ErrorBox::ReplaceForTests([&shown](const QString& text) { shown << text; });
        Failing failing;
        QEvent event(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&failing, &event), false);
        QCOMPARE(shown, QStringList{QStringLiteral("壊れた設定.")});
        QEvent other(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&failing, &other), false);
        QCOMPARE(shown.size(), 2);
        ErrorBox::ReplaceForTests({});
    }

    // The error box and the about box read in the windows' face (here a stand-in for the
    // design's), not in the desktop's default face for Japanese text.
    void messageBoxesUseTheWindowsFace() {
        MainWindow form1;
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Brelvo"),
                        QStringLiteral("ファイルが見つかりません."), QMessageBox::Ok);
        const auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(text != nullptr);
        QCOMPARE(QFontInfo(text->font()).family(), QFontInfo(form1.font()).family());
    }

    // Started under a Japanese locale (see main), the open dialog's own texts are Japanese.
    void openDialogSpeaksTheUsersLanguage() {
        if (QApplication::translate("QFileDialog", "Look in:") == QStringLiteral("Look in:")) {
            QSKIP("Qt's Japanese translations are not installed (qt6-translations-l10n)");
        }
        QFileDialog dialog;
        OpenDialog().Configure(dialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons != nullptr);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    }
};

int main(int argc, char** argv) {
    // The user's locale, read when the application starts.
    qputenv("LC_ALL", "ja_JP.UTF-8");
    qputenv("LANGUAGE", "ja");
    Application application(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
