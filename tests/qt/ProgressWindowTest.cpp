#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "ProgressWindow.h"
#include "WindowPlacement.h"

using brelvo::Progress;
using brelvo::ProgressWindow;

class ProgressWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsHiddenWithItsDesign() {
        Progress progress;
        QWidget main;
        ProgressWindow form2(&main);
        QVERIFY(!form2.isVisible());
        QCOMPARE(form2.windowTitle(), QStringLiteral("atrファイル変換中！"));
        QVERIFY(form2.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(form2.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(form2.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form2.Label1()->text(), QStringLiteral("Labl1"));
        QCOMPARE(form2.Label1()->objectName(), QStringLiteral("Label1"));
        QCOMPARE(form2.ProgressBar1()->objectName(), QStringLiteral("ProgressBar1"));
        QCOMPARE(form2.ProgressBar1()->minimum(), 0);
        QCOMPARE(form2.ProgressBar1()->maximum(), 100);
        QVERIFY(form2.ProgressBar1()->isHidden());
        QCOMPARE(form2.minimumSize(), form2.maximumSize());
        // The design's 392 x 83 at 13 px text, scaled by the font's real height.
        const double scale = form2.width() / 392.0;
        QVERIFY(qAbs(form2.height() - 83 * scale) <= 1.0);
    }

    void firstShowingCentresLaterShowingsKeepThePlace() {
        Progress progress;
        QWidget main;
        main.setGeometry(300, 200, 200, 180);
        main.show();
        ProgressWindow form2(&main);
        progress.SetListener(&form2.Presenter());
        form2.Presenter().Show(progress);
        QVERIFY(form2.isVisible());
        const QPoint first = form2.pos();
        const QRect frame = main.frameGeometry();
        const auto centred = brelvo::WindowPlacement::CenteredOver(
            {frame.left(), frame.top(), frame.width(), frame.height()}, form2.frameGeometry().width(),
            form2.frameGeometry().height());
        QCOMPARE(first, QPoint(centred.x, centred.y));
        form2.hide();
        main.move(10, 10);
        form2.Presenter().Show(progress);
        QCOMPARE(form2.pos(), first);
        form2.move(5, 6);
        form2.hide();
        form2.Presenter().Show(progress);
        QCOMPARE(form2.pos(), QPoint(5, 6));
    }

    void drawsTheModelWhenItSettles() {
        Progress progress;
        QWidget main;
        ProgressWindow form2(&main);
        progress.SetListener(&form2.Presenter());
        form2.Presenter().Show(progress);
        progress.Name("dir/a&b.atr", 12);
        progress.SetStep(10);
        progress.SetPosition(0);
        progress.SetBarVisible(true);
        progress.StepIt();
        progress.StepIt();
        progress.Settle();
        // One line, the "&" shown as it is.
        QCOMPARE(form2.Label1()->text(), QStringLiteral("dir/a&b.atr : 12"));
        QCOMPARE(form2.Label1()->textFormat(), Qt::PlainText);
        QVERIFY(form2.ProgressBar1()->isVisible());
        QCOMPARE(form2.ProgressBar1()->value(), 20);
        const int narrow = form2.Label1()->width();
        progress.Name(std::string(300, 'x'), 1);
        progress.Settle();
        QVERIFY(form2.Label1()->width() > narrow);
        QCOMPARE(form2.width(), form2.minimumWidth());  // the window does not grow
    }

    void closingOnlyHidesIt() {
        Progress progress;
        QWidget main;
        main.show();
        ProgressWindow form2(&main);
        form2.Presenter().Show(progress);
        QVERIFY(form2.close());
        QVERIFY(!form2.isVisible());
        QVERIFY(!form2.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!form2.testAttribute(Qt::WA_QuitOnClose));
        form2.Presenter().Show(progress);
        QVERIFY(form2.isVisible());
    }

    void labelKeepsItsPlace() {
        Progress progress;
        ProgressWindow form2(nullptr);
        const QPoint place = form2.Label1()->pos();
        progress.SetListener(&form2.Presenter());
        progress.Name("a", 1);
        progress.Settle();
        QCOMPARE(form2.Label1()->pos(), place);
        QCOMPARE(form2.ProgressBar1()->pos().x(), place.x());
    }
};

QTEST_MAIN(ProgressWindowTest)
#include "ProgressWindowTest.moc"
