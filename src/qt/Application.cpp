#include "Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "ErrorBox.h"
#include "FailureText.h"

namespace brelvo {

// Qt's own texts, the open dialog's among them, in the user's language, as the system's dialog
// on Windows speaks it.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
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
