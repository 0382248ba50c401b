#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <shellapi.h>
#endif

#include "CommandLine.h"
#include "ConversionRun.h"
#include "ConversionTarget.h"
#include "EdgeOptions.h"
#include "FileSystem.h"
#include "Messages.h"
#include "Printable.h"
#include "Progress.h"
#include "ProgressThrottle.h"
#include "StandardStream.h"
#include "StopRequests.h"
#include "TerminalProgress.h"
#ifdef _WIN32
#include "WidePath.h"
#include "Wildcards.h"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: brelvo-convert [--preset=N] [--rate=R] [--keep-backup] [--any-name] [--verbose] FILE...\n"
    "       brelvo-convert --print-options [--preset=N] [--rate=R]\n"
    "\n"
    "Prepares attribute files (.atr) for cel-shaded rendering, in place: every block gets the\n"
    "edge-shading options, every specular line the fixed low-specular line; every line written\n"
    "ends in CR LF. The converted file is written beside the original and replaces it in one\n"
    "step once it is on the disk, with the original's permissions; a file another program\n"
    "changes meanwhile, or another conversion holds, is left alone.\n"
    "\n"
    "  --preset=N       shading-band preset 1 to 4 (default 4)\n"
    "  --rate=R         outline rate, a decimal number from 0 to 0.999 such as 0.003 or 1e-05\n"
    "                   (default 0.003)\n"
    "  --keep-backup    keep each file's previous content as its backup: the name less its\n"
    "                   last four characters, then \".BAK\" (replacing an earlier one)\n"
    "  --any-name       convert files whose names do not end in .atr too (refused otherwise)\n"
    "  --verbose        list each file as it is converted\n"
    "  --print-options  print the option text written after \"celllookedge\", then exit\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "Options may be written as --opt=value or --opt value.\n"
    "\n"
    "Files are converted in order, a file named twice once; the first failure stops the run\n"
    "(files before it stay converted, the failing file keeps its content under its own name).\n"
    "On a terminal the last line says how many files were converted. Messages are in Japanese\n"
    "under a Japanese locale, in English otherwise.\n"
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
#else
std::vector<std::string> Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}
#endif

// Everything the converter writes goes through here: its two streams and its language.
struct Output {
    brelvo::StandardStream out{stdout};
    brelvo::StandardStream error{stderr};
    brelvo::Messages messages{brelvo::Messages::UserLanguage()};

    // A line on standard error: the program's name, then the text, made safe for a terminal.
    void Complain(const std::string& text) {
        error.Write("brelvo-convert: " + brelvo::Printable(text) + "\n");
    }
};

// Writes text to standard output; a failed write (a full disk, a closed pipe) is an error.
int Print(Output& output, const std::string& text) {
    if (!output.out.Write(text)) {
        output.Complain(output.messages.CannotWriteOutput(std::strerror(errno)));
        return 1;
    }
    return 0;
}

// Converts the files in order, each file once however often it is named: a file's second
// conversion would find the first's backup and take it for another file's.
int Convert(Output& output, const brelvo::CommandLine& line, const std::string& edgeOptions) {
    const bool watched = output.error.IsTerminal();
    brelvo::TerminalProgress terminal(output.error);
    brelvo::ProgressThrottle throttle(terminal, std::chrono::milliseconds(100));
    brelvo::Progress progress(watched ? &throttle : nullptr);
    brelvo::ConversionRun run(edgeOptions, line.keepBackup, progress);
    std::vector<brelvo::FileSystem::FileId> converted;
    const auto isConverted = [&](const std::string& file) {
        const auto status = brelvo::FileSystem::Status(file, true);
        return status.error == 0 &&
               std::find(converted.begin(), converted.end(), status.id) != converted.end();
    };
    const auto say = [&](const std::string& text) {
        terminal.Finish();
        return Print(output, brelvo::Printable(text) + "\n");
    };
    std::size_t done = 0;
    try {
        for (; done < line.files.size(); ++done) {
            const std::string& file = line.files[done];
            if (isConverted(file)) {
                if (line.verbose && say(output.messages.AlreadyConverted(file)) != 0) {
                    return 1;
                }
                continue;
            }
            terminal.StartFile(done + 1, line.files.size(), file);
            run.ConvertOne(file);
            // The converted file is a new one: it is what a second name of it leads to now.
            converted.push_back(brelvo::FileSystem::Status(file, true).id);
            if (line.verbose &&
                say(output.messages.Converted(
                    file, line.keepBackup ? brelvo::ConversionTarget::BackupName(file) : "")) != 0) {
                return 1;
            }
        }
    } catch (...) {
        terminal.Finish();
        output.Complain(run.FailedFile() + ": " + output.messages.Failure(std::current_exception()));
        if (watched) {
            output.error.Write(
                output.messages.Summary(converted.size(), line.keepBackup, line.files.size() - done) + "\n");
        }
        return 1;
    }
    terminal.Finish();
    if (watched) {
        output.error.Write(output.messages.Summary(converted.size(), line.keepBackup, 0) + "\n");
    }
    return 0;
}

int UsageFailure(Output& output, const brelvo::UsageError& error) {
    output.Complain(output.messages.Usage(error));
    output.error.Write(output.messages.TryHelp() + "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Output output;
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
        return UsageFailure(output, error);
    }
    const std::string edgeOptions = brelvo::MakeEdgeOptions(line.preset - 1, line.rate);
    switch (line.action) {
        case brelvo::CommandLine::Action::Help:
            return Print(output, kUsage);
        case brelvo::CommandLine::Action::Version:
            return Print(output, std::string("brelvo-convert ") + BRELVO_VERSION + "\n");
        case brelvo::CommandLine::Action::PrintOptions:
            return Print(output, edgeOptions + "\n");
        default:
            break;
    }
    brelvo::StopRequests stops;
    const int status = Convert(output, line, edgeOptions);
    stops.EndIfRequested();
    return status;
}
