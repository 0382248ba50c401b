#include "CommandRun.h"

#include <chrono>
#include <exception>

#include "AtrFileWouldChange.h"
#include "ConversionRun.h"
#include "ConversionTarget.h"
#include "InOutError.h"
#include "Interruption.h"
#include "Printable.h"
#include "Progress.h"
#include "ProgressThrottle.h"
#include "RestoreAtrFile.h"
#include "SameFiles.h"
#include "TerminalProgress.h"

namespace brelvo {

namespace {

bool Stopped() {
    return Interruption::Requested();
}

// A folder of the walk that could not be listed fails where its files would have been handled.
void ThrowIfNotListed(const FolderWalk::Found& found) {
    if (found.error != 0) {
        throw InOutError(found.error);
    }
}

}  // namespace

int CommandRun::Run(const std::vector<FolderWalk::Found>& files) {
    switch (m_line.action) {
        case CommandLine::Action::Check:
            return Check(files);
        case CommandLine::Action::Restore:
            return Restore(files);
        default:
            return Convert(files);
    }
}

bool CommandRun::Say(const std::string& text) {
    return m_output.Print(Printable(text) + "\n") == 0;
}

void CommandRun::Finish(const std::string& summary, const std::string& lastDone) {
    if (Stopped()) {
        // Said whether or not anyone watches: a stop can come after the last file was done,
        // and nothing else would tell that it was.
        m_output.Complain(m_output.messages.StoppedAfter(lastDone) + ": " + summary);
    } else if (m_output.error.IsTerminal()) {
        m_output.error.Write(summary + "\n");
    }
}

// The files go to the run one after the other and reach their places in groups: a file is said
// and counted once it is on the disk, never before.
int CommandRun::Convert(const std::vector<FolderWalk::Found>& files) {
    const Messages& messages = m_output.messages;
    const bool watched = m_output.error.IsTerminal();
    TerminalProgress terminal(m_output.error, messages.Block());
    ProgressThrottle throttle(terminal, std::chrono::milliseconds(100));
    Progress progress(watched ? &throttle : nullptr);
    std::size_t converted = 0;
    std::size_t unchanged = 0;
    std::size_t finished = 0;  // converted, unchanged or handled already
    std::string lastDone;
    bool unsaid = false;  // a --verbose line could not be written
    const auto say = [&](const std::string& line) {
        if (m_line.verbose && !unsaid) {
            terminal.Finish();
            unsaid = !Say(line);
        }
    };
    SameFiles handled;
    ConversionRun run(m_edgeOptions, m_line.keepBackup, progress, [&](const std::string& file, bool changed) {
        // As it is now: a converted file is another file under the name.
        handled.Add(file);
        ++(changed ? converted : unchanged);
        ++finished;
        lastDone = file;
        const std::string backup = m_line.keepBackup ? ConversionTarget::BackupName(file) : "";
        say(changed ? messages.Converted(file, backup) : messages.Unchanged(file));
    });
    bool failed = false;
    std::size_t next = 0;
    bool inRun = false;
    try {
        for (; next < files.size() && !Stopped() && !unsaid; ++next) {
            const std::string& file = files[next].path;
            // What is said of this file comes after what is said of the files before it.
            if (files[next].error != 0 || handled.Handled(file)) {
                inRun = true;
                run.Finish();
                inRun = false;
                ThrowIfNotListed(files[next]);
                ++finished;
                say(messages.AlreadyConverted(file));
                continue;
            }
            terminal.StartFile(next + 1, files.size(), file);
            inRun = true;
            run.Add(file);
            inRun = false;
            handled.Add(file);
        }
        inRun = true;
        run.Finish();
    } catch (...) {
        terminal.Finish();
        const std::string& file = inRun ? run.FailedFile() : files[next].path;
        m_output.Complain(file + ": " + messages.Failure(std::current_exception()));
        failed = true;
    }
    terminal.Finish();
    if (unsaid) {
        return 1;
    }
    Finish(messages.Summary(converted, unchanged, m_line.keepBackup, files.size() - finished), lastDone);
    return failed ? 1 : 0;
}

// A file that cannot be read is reported and the others are still looked at: the answer is
// about all of them.
int CommandRun::Check(const std::vector<FolderWalk::Found>& files) {
    SameFiles handled;
    std::size_t checked = 0;
    std::size_t wouldChange = 0;
    std::string lastDone;
    bool unread = false;
    for (std::size_t i = 0; i < files.size() && !Stopped(); ++i) {
        const std::string& file = files[i].path;
        try {
            ThrowIfNotListed(files[i]);
            if (handled.Handled(file)) {
                continue;
            }
            const bool changes = AtrFileWouldChange(file, m_edgeOptions);
            handled.Add(file);
            ++checked;
            wouldChange += changes ? 1 : 0;
            lastDone = file;
            if ((changes || m_line.verbose) && !Say(Messages::CheckLine(changes, file))) {
                return 2;
            }
        } catch (...) {
            m_output.Complain(file + ": " + m_output.messages.Failure(std::current_exception()));
            unread = true;
        }
    }
    Finish(m_output.messages.CheckSummary(wouldChange, checked), lastDone);
    return unread ? 2 : wouldChange > 0 ? 1 : 0;
}

// Each file once: a second restore of it would undo the first.
int CommandRun::Restore(const std::vector<FolderWalk::Found>& files) {
    const Messages& messages = m_output.messages;
    SameFiles handled;
    std::size_t restored = 0;
    std::string lastDone;
    std::size_t done = 0;
    bool failed = false;
    for (; done < files.size() && !Stopped(); ++done) {
        const std::string& file = files[done].path;
        std::string line;
        try {
            ThrowIfNotListed(files[done]);
            if (handled.Handled(file)) {
                line = messages.AlreadyRestored(file);
            } else {
                RestoreAtrFile(file);
                handled.Add(file);
                ++restored;
                lastDone = file;
                line = messages.Restored(file, ConversionTarget::BackupName(file));
            }
        } catch (...) {
            m_output.Complain(file + ": " + messages.Failure(std::current_exception(), true));
            failed = true;
            break;
        }
        if (m_line.verbose && !Say(line)) {
            return 1;
        }
    }
    Finish(messages.RestoreSummary(restored, files.size() - done), lastDone);
    return failed ? 1 : 0;
}

}  // namespace brelvo
