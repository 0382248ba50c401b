#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "CommandLine.h"
#include "ConversionRun.h"
#include "EdgeOptions.h"
#include "Printable.h"
#include "Progress.h"
#include "ProgressThrottle.h"
#include "TerminalProgress.h"
#ifdef _WIN32
#include "WidePath.h"
#include "Wildcards.h"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: brelvo-convert [--preset=N] [--rate=R] [--keep-backup] [--any-name] FILE...\n"
    "       brelvo-convert --print-options [--preset=N] [--rate=R]\n"
    "\n"
    "Prepares attribute files (.atr) for cel-shaded rendering, in place: every block gets the\n"
    "edge-shading options, every specular line the fixed low-specular line; every line written\n"
    "ends in CR LF. The converted file is written beside the original and replaces it in one\n"
    "step once it is on the disk, with the original's permissions; a file another program\n"
    "changes meanwhile, or another conversion holds, is left alone.\n"
    "\n"
    "  --preset=N       shading-band preset 1 to 4 (default 4)\n"
    "  --rate=R         outline rate, a decimal number such as 0.003 or 1e-05 (default 0.003)\n"
    "  --keep-backup    keep each file's previous content as its backup: the name less its\n"
    "                   last four characters, then \".BAK\" (replacing an earlier one)\n"
    "  --any-name       convert files whose names do not end in .atr too (refused otherwise)\n"
    "  --print-options  print the option text written after \"celllookedge\", then exit\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "Options may be written as --opt=value or --opt value.\n"
    "\n"
    "Files are converted in order; the first failure stops the run (files before it stay\n"
    "converted, the failing file keeps its content under its own name).\n"
    "Exit status: 0 all files converted, 1 a conversion failed, 2 usage error.\n";

#ifdef _WIN32
// The command line as UTF-8: the narrow argv of Windows holds the system code page, which
// cannot spell every file name.
std::vector<std::string> Arguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(brelvo::Utf8Path(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

// The messages are UTF-8 Japanese; the console gets its own code page back at the end.
class ConsoleCodePage {
public:
    ConsoleCodePage() : m_saved(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
    ~ConsoleCodePage() { SetConsoleOutputCP(m_saved); }
    ConsoleCodePage(const ConsoleCodePage&) = delete;
    ConsoleCodePage& operator=(const ConsoleCodePage&) = delete;

private:
    UINT m_saved;
};

bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

int TerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info) == 0) {
        return 80;
    }
    return info.srWindow.Right - info.srWindow.Left + 1;
}
#else
std::vector<std::string> Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

int TerminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return 80;
    }
    return size.ws_col;
}
#endif

const char* FailureMessage(const std::exception& failure) {
    // A line is held whole, so a file of one giant line can exhaust memory; the file is then
    // left as it was.
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return "not enough memory";
    }
    return failure.what();
}

// Writes text to standard output; a failed write (a full disk, a closed pipe) is an error.
int Print(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "brelvo-convert: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

int Convert(const brelvo::CommandLine& line, const std::string& edgeOptions) {
    brelvo::TerminalProgress terminal(stderr, TerminalColumns());
    brelvo::ProgressThrottle throttle(terminal, std::chrono::milliseconds(100));
    brelvo::Progress progress(StandardErrorIsTerminal() ? &throttle : nullptr);
    brelvo::ConversionRun run(edgeOptions, line.keepBackup, progress);
    try {
        for (std::size_t i = 0; i < line.files.size(); ++i) {
            terminal.StartFile(i + 1, line.files.size(), line.files[i]);
            run.ConvertOne(line.files[i]);
        }
    } catch (const std::exception& failure) {
        terminal.Finish();
        std::fprintf(stderr, "brelvo-convert: %s: %s\n", brelvo::Printable(run.FailedFile()).c_str(),
                     FailureMessage(failure));
        return 1;
    }
    terminal.Finish();
    return 0;
}

int UsageFailure(const brelvo::UsageError& error) {
    std::fprintf(stderr, "brelvo-convert: %s\nTry 'brelvo-convert --help'.\n",
                 brelvo::Printable(error.what()).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    const ConsoleCodePage utf8;
#endif
    const std::vector<std::string> arguments = Arguments(argc, argv);
    brelvo::CommandLine line;
    try {
        line = brelvo::CommandLine::Parse(arguments);
#ifdef _WIN32
        line.files = brelvo::ExpandWildcards(line.files);
#endif
        if (line.action == brelvo::CommandLine::Action::Convert) {
            line.RequireAtrNames();
        }
    } catch (const brelvo::UsageError& error) {
        return UsageFailure(error);
    }
    const std::string edgeOptions = brelvo::MakeEdgeOptions(line.preset - 1, line.rate);
    switch (line.action) {
        case brelvo::CommandLine::Action::Help:
            return Print(kUsage);
        case brelvo::CommandLine::Action::Version:
            return Print(std::string("brelvo-convert ") + BRELVO_VERSION + "\n");
        case brelvo::CommandLine::Action::PrintOptions:
            return Print(edgeOptions + "\n");
        default:
            break;
    }
    return Convert(line, edgeOptions);
}
