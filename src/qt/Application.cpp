#include "Application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "ErrorBox.h"
#include "FailureText.h"
#include "ScaledDesign.h"

namespace brelvo {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The message boxes and the open dialog at the desktop's own size, in the windows' face:
    // the desktop's face for Japanese text may be another one (often a fixed-width one).
    QFont face = font();
    face.setFamily(ScaledDesign::Face());
    setFont(face);
    // Qt's own texts, the open dialog's among them, in the user's language, as the system's
    // dialog on Windows speaks it.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(translator);
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorBox::Show(activeWindow(), QString::fromStdString(FailureText(std::current_exception())));
        return false;
    }
}

}  // namespace brelvo
