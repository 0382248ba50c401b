#include <QIcon>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "MainWindow.h"
#include "ProgramInfo.h"
#include "ProgressWindow.h"
#include "StartArguments.h"
#include "StopRequests.h"
#include "UserFolder.h"
#include "WindowDesign.h"

namespace {

int Print(const std::string& text) {
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

std::vector<std::string> Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

// Whether the toolkit would find no screen to show the window on: it would abort then.
bool WithoutDisplay(const std::vector<std::string>& arguments) {
#ifdef __linux__
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return false;
        }
    }
    for (const std::string& argument : arguments) {
        if (argument == "-platform" || argument == "--platform") {
            return false;
        }
    }
    return true;
#else
    static_cast<void>(arguments);
    return false;
#endif
}

// What is left of the arguments once the toolkit has taken its own options (-platform,
// -style...). Without a display, the toolkit takes them on its offscreen platform, which needs
// none, so that a wrong option is told as such wherever the program starts.
std::vector<std::string> LeftByToolkit(int& argc, char** argv, bool withoutDisplay) {
    if (!withoutDisplay) {
        return Arguments(argc, argv);
    }
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    std::vector<char*> arguments = {argv[0], platformOption, offscreen};
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    // Its notes on this platform (no runtime folder, and the like) are not for the user.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    std::vector<std::string> left;
    {
        const QApplication toolkit(count, arguments.data());
        left.assign(arguments.begin() + 1, arguments.begin() + count);
    }
    qInstallMessageHandler(previous);
    return left;
}

// A menu start works in the user's own folder, whose temp/_temp.atr RUN converts, made from the
// sample that ships beside the program; the files handed over keep naming the same files.
void EnterUserFolder(std::vector<std::string>& files) {
    for (std::string& file : files) {
        file = std::filesystem::absolute(file).string();
    }
    const std::string folder = brelvo::UserFolder::Path();
    const std::string sample =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/" BRELVO_SAMPLE_FROM_PROGRAM))
            .toStdString();
    try {
        brelvo::UserFolder::Prepare(folder, sample);
        std::filesystem::current_path(folder);
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "brelvo: cannot work in %s (%s); working in the current folder\n",
                     folder.c_str(), error.code().message().c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so that they need no display.
    const brelvo::StartArguments asked = brelvo::StartArguments::Parse(Arguments(argc, argv));
    if (asked.action == brelvo::StartArguments::Action::Help) {
        return Print(brelvo::ProgramInfo::Usage());
    }
    if (asked.action == brelvo::StartArguments::Action::Version) {
        return Print(brelvo::ProgramInfo::About());
    }

    const bool withoutDisplay = WithoutDisplay(Arguments(argc, argv));
    std::unique_ptr<brelvo::Application> application;
    if (!withoutDisplay) {
        application = std::make_unique<brelvo::Application>(argc, argv);
    }
    const brelvo::StartArguments start =
        brelvo::StartArguments::Parse(LeftByToolkit(argc, argv, withoutDisplay));
    if (!start.unknown.empty()) {
        std::fputs(brelvo::ProgramInfo::UnknownOption(start.unknown.front()).c_str(), stderr);
        return 2;
    }
    if (withoutDisplay) {
        std::fputs(
            "brelvo: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "Start it from a desktop session, or on a virtual screen: xvfb-run -a brelvo\n",
            stderr);
        return 1;
    }
    std::vector<std::string> files = start.files;
    if (start.userFolder) {
        EnterUserFolder(files);
    }
    QApplication::setApplicationName(QString::fromUtf8(brelvo::WindowDesign::Main::kTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brelvo.Brelvo"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/brelvo-32.png"));
    icon.addFile(QStringLiteral(":/brelvo-48.png"));
    QApplication::setWindowIcon(icon);

    brelvo::MainWindow form1;
    brelvo::ProgressWindow form2(&form1);
    form1.SetProgressWindow(&form2);
    // As "Open with" and the menu entry hand them over: they wait for RUN, named in the title
    // the window shows from the start.
    form1.Presenter().OpenAtStart(std::move(files));
    form1.show();
    // Asked to end by the system (SIGTERM at logout, SIGHUP, Ctrl-C in the terminal it started
    // from): the file in hand stays as it was, and the window closes as the user would close it,
    // after the run. The program then ends with the signal's own status.
    brelvo::StopRequests stops;
    std::unique_ptr<QSocketNotifier> stopRequested;
    if (stops.WakeDescriptor() != -1) {
        stopRequested = std::make_unique<QSocketNotifier>(stops.WakeDescriptor(), QSocketNotifier::Read);
        QObject::connect(stopRequested.get(), &QSocketNotifier::activated, &form1, [&] {
            stopRequested->setEnabled(false);
            // A box or the open dialog of a run waits for a user who is leaving: it goes, and
            // the run ends as after a cancel.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
            form1.close();
        });
    }
    const int status = QApplication::exec();
    stops.EndIfRequested();
    return status;
}
