// Converts one attribute file through the desktop program's real windows (a drop run, with the
// progress window drawing) and the same file with the command-line converter, and prints both
// times. Usage (offscreen platform is fine):
//   QT_QPA_PLATFORM=offscreen brelvo_gui_bench BRELVO_CONVERT FILE.atr
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "ErrorBox.h"
#include "MainWindow.h"
#include "ProgressWindow.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the converter in a child process on the file and returns the wall time until the child
// ends. The sync first flushes the fresh copy's pages so they do not count against this run.
double TimeConverter(const char* convert, const std::string& file) {
    sync();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(convert, convert, file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BRELVO_CONVERT FILE.atr\n", argv[0]);
        return 2;
    }
    const std::string source = argv[2];
    const std::string work = source + ".bench.atr";
    // Error boxes are replaced so that their text is printed to stderr.
    brelvo::ErrorBox::ReplaceForTests(
        [](const QString& text) { std::fprintf(stderr, "error: %s\n", text.toUtf8().constData()); });
    brelvo::MainWindow form1;
    brelvo::ProgressWindow form2(&form1);
    form1.SetProgressWindow(&form2);
    form1.show();
    // Lets the shown window handle its pending events before the first timed run.
    QApplication::processEvents();

    // Each entry keeps the fastest of the three rounds. The starting value of 1e9 ensures the
    // first round's time replaces it.
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        // Every run starts from a fresh copy of the source, because the run before it rewrote
        // work.
        std::filesystem::copy_file(source, work, std::filesystem::copy_options::overwrite_existing);
        best[0] = std::min(best[0], TimeConverter(argv[1], work));
        std::filesystem::copy_file(source, work, std::filesystem::copy_options::overwrite_existing);
        sync();
        const auto start = std::chrono::steady_clock::now();
        // Times a drop of the file on the main window, up to the moment WMDropFiles returns.
        form1.Presenter().WMDropFiles({work});
        best[1] = std::min(best[1], Seconds(start));
    }
    std::filesystem::remove(work);
    std::printf("%-34s %8.3f s\n", "brelvo-convert", best[0]);
    std::printf("%-34s %8.3f s\n", "desktop program, progress window", best[1]);
    std::printf("%-34s %8.2f x\n", "desktop / converter", best[1] / best[0]);
    return 0;
}
