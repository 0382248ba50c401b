#include <QIcon>

#include "Application.h"
#include "MainWindow.h"
#include "ProgressWindow.h"
#include "WindowDesign.h"

int main(int argc, char** argv) {
    brelvo::Application application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(brelvo::WindowDesign::Main::kTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brelvo.Brelvo"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/brelvo-32.png"));
    icon.addFile(QStringLiteral(":/brelvo-48.png"));
    QApplication::setWindowIcon(icon);

    brelvo::MainWindow form1;
    brelvo::ProgressWindow form2(&form1);
    form1.SetProgressWindow(&form2);
    form1.show();
    return QApplication::exec();
}
