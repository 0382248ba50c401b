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

#include "AtrFileWouldChange.h"
#include "CommandLine.h"
#include "ConversionRun.h"
#include "ConversionTarget.h"
#include "EdgeOptions.h"
#include "FileSystem.h"
#include "Interruption.h"
#include "Messages.h"
#include "Printable.h"
#include "Progress.h"
#include "ProgressThrottle.h"
#include "RestoreAtrFile.h"
#include "SameFiles.h"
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
    "       brelvo-convert --check [--preset=N] [--rate=R] [--any-name] [--verbose] FILE...\n"
    "       brelvo-convert --restore [--any-name] [--verbose] FILE...\n"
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
    "  --check          write nothing; list the files a conversion would change\n"
    "                   (\"would change: FILE\" on standard output)\n"
    "  --restore        put each file's backup back in its place; the content it replaces\n"
    "                   becomes the backup, so a second --restore undoes the first\n"
    "  --any-name       take files whose names do not end in .atr too (refused otherwise)\n"
    "  --verbose        list each file as it is handled\n"
    "  --print-options  print the option text written after \"celllookedge\", then exit\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "Options may be written as --opt=value or --opt value.\n"
    "\n"
    "Files are handled in order, a file named twice once. The first failure stops a conversion\n"
    "or a restore (files before it stay done, the failing file keeps its content under its own\n"
    "name); --check goes on to the next file. On a terminal the last line says what was done.\n"
    "Messages are in Japanese under a Japanese locale, in English otherwise.\n"
    "Exit status: 0 all files converted or restored, 1 one failed, 2 usage error.\n"
    "With --check: 0 no file would change, 1 some would, 2 usage error or a file not read.\n";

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

// Converts the files in order, each file once however often it is named.
int Convert(Output& output, const brelvo::CommandLine& line, const std::string& edgeOptions) {
    const bool watched = output.error.IsTerminal();
    brelvo::TerminalProgress terminal(output.error);
    brelvo::ProgressThrottle throttle(terminal, std::chrono::milliseconds(100));
    brelvo::Progress progress(watched ? &throttle : nullptr);
    brelvo::ConversionRun run(edgeOptions, line.keepBackup, progress);
    brelvo::SameFiles converted;
    std::size_t count = 0;
    const auto say = [&](const std::string& text) {
        terminal.Finish();
        return Print(output, brelvo::Printable(text) + "\n");
    };
    std::size_t done = 0;
    try {
        for (; done < line.files.size(); ++done) {
            const std::string& file = line.files[done];
            if (converted.Handled(file)) {
                if (line.verbose && say(output.messages.AlreadyConverted(file)) != 0) {
                    return 1;
                }
                continue;
            }
            terminal.StartFile(done + 1, line.files.size(), file);
            run.ConvertOne(file);
            converted.Add(file);
            ++count;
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
            output.error.Write(output.messages.Summary(count, line.keepBackup, line.files.size() - done) +
                               "\n");
        }
        return 1;
    }
    terminal.Finish();
    if (watched) {
        output.error.Write(output.messages.Summary(count, line.keepBackup, 0) + "\n");
    }
    return 0;
}

// Lists the files a conversion would change, changing none. A file that cannot be read is
// reported and the others are still looked at: the answer is about all of them.
int Check(Output& output, const brelvo::CommandLine& line, const std::string& edgeOptions) {
    brelvo::SameFiles checked;
    std::size_t count = 0;
    std::size_t wouldChange = 0;
    bool unread = false;
    for (const std::string& file : line.files) {
        if (checked.Handled(file)) {
            continue;
        }
        try {
            const bool changes = brelvo::AtrFileWouldChange(file, edgeOptions);
            checked.Add(file);
            ++count;
            wouldChange += changes ? 1 : 0;
            if (changes || line.verbose) {
                const std::string text =
                    changes ? output.messages.WouldChange(file) : output.messages.Unchanged(file);
                if (Print(output, brelvo::Printable(text) + "\n") != 0) {
                    return 2;
                }
            }
        } catch (...) {
            output.Complain(file + ": " + output.messages.Failure(std::current_exception()));
            unread = true;
            // A stop ends the check: the files after it are not looked at.
            if (brelvo::Interruption::Requested() != 0) {
                break;
            }
        }
    }
    if (output.error.IsTerminal()) {
        output.error.Write(output.messages.CheckSummary(wouldChange, count) + "\n");
    }
    return unread ? 2 : wouldChange > 0 ? 1 : 0;
}

// Puts each file's backup back, each file once: a second restore of it would undo the first.
int Restore(Output& output, const brelvo::CommandLine& line) {
    brelvo::SameFiles restored;
    std::size_t count = 0;
    std::size_t done = 0;
    const auto say = [&](const std::string& text) { return Print(output, brelvo::Printable(text) + "\n"); };
    try {
        for (; done < line.files.size(); ++done) {
            const std::string& file = line.files[done];
            if (restored.Handled(file)) {
                if (line.verbose && say(output.messages.AlreadyRestored(file)) != 0) {
                    return 1;
                }
                continue;
            }
            brelvo::RestoreAtrFile(file);
            restored.Add(file);
            ++count;
            if (line.verbose &&
                say(output.messages.Restored(file, brelvo::ConversionTarget::BackupName(file))) != 0) {
                return 1;
            }
        }
    } catch (...) {
        output.Complain(line.files[done] + ": " + output.messages.Failure(std::current_exception()));
        if (output.error.IsTerminal()) {
            output.error.Write(output.messages.RestoreSummary(count, line.files.size() - done) + "\n");
        }
        return 1;
    }
    if (output.error.IsTerminal()) {
        output.error.Write(output.messages.RestoreSummary(count, 0) + "\n");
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
        if (!line.files.empty()) {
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
    const int status = line.action == brelvo::CommandLine::Action::Check ? Check(output, line, edgeOptions)
                       : line.action == brelvo::CommandLine::Action::Restore
                           ? Restore(output, line)
                           : Convert(output, line, edgeOptions);
    stops.EndIfRequested();
    return status;
}
