#include "ConversionRun.h"

#include <algorithm>
#include <exception>

#include "FilePath.h"
#include "Interruption.h"
#include "RewriteAtrFile.h"

namespace brelvo {

ConversionRun::~ConversionRun() = default;

void ConversionRun::Convert(const std::vector<std::string>& files, bool restartBar,
                            const Filter& convertible) {
    m_progress.RunStarted(files.size(), restartBar);
    for (const std::string& file : files) {
        m_progress.StepIt();
        if (!convertible || convertible(file)) {
            Add(file);
        }
    }
    Finish();
}

bool ConversionRun::ConvertOne(const std::string& path) {
    Add(path);
    Finish();
    return m_lastChanged;
}

void ConversionRun::Add(const std::string& path) {
    bool committing = false;
    try {
        m_current = path;
        Interruption::ThrowIfRequested();
        m_progress.FileStarted(path);
        ConversionTarget target = ConversionTarget::Check(path, m_makeBackup, &m_backups);
        if (MeetsPending(target)) {
            // The same file again, or a backup name one of them takes: only once those are in
            // place can this one be looked at as it will be.
            committing = true;
            CommitPending();
            committing = false;
            m_current = path;
            m_progress.FileStarted(path);
            target = ConversionTarget::Check(path, m_makeBackup, &m_backups);
        }
        auto replace = std::make_unique<SafeReplace>(target, &m_leftovers);
        const bool changed = RewriteAtrFile(*replace, m_edgeOptions, m_progress);
        m_pendingBytes += replace->NewSize();
        m_pending.push_back({std::move(replace), changed});
        m_progress.Settle();
    } catch (...) {
        if (committing) {
            throw;  // a file before it failed, and is named
        }
        const std::exception_ptr failure = std::current_exception();
        // The files before it are put in their places first; a failure among them comes first.
        CommitPending();
        m_current = path;
        m_progress.FileFailed();
        std::rethrow_exception(failure);
    }
    if (m_pending.size() >= kGroupFiles || m_pendingBytes >= kGroupBytes) {
        CommitPending();
    }
}

void ConversionRun::Finish() {
    CommitPending();
}

bool ConversionRun::MeetsPending(const ConversionTarget& target) const {
    return std::any_of(m_pending.begin(), m_pending.end(), [&](const Pending& pending) {
        const ConversionTarget& other = pending.replace->Target();
        return other.Contents() == target.Contents() || other.Entry() == target.Entry() ||
               FilePath::SameIgnoringAsciiCase(other.Backup(), target.Backup()) ||
               FilePath::SameIgnoringAsciiCase(other.Backup(), target.Path()) ||
               FilePath::SameIgnoringAsciiCase(other.Path(), target.Backup());
    });
}

void ConversionRun::CommitPending() {
    if (m_pending.empty()) {
        return;
    }
    std::vector<Pending> pending = std::move(m_pending);
    m_pending.clear();
    m_pendingBytes = 0;
    std::vector<SafeReplace::Pending> together;
    for (const Pending& file : pending) {
        together.push_back({file.replace.get(), file.changed, m_makeBackup});
    }
    const auto failure = SafeReplace::CommitTogether(together);
    const std::size_t committed = failure ? failure->index : pending.size();
    for (std::size_t i = 0; i < committed; ++i) {
        const SafeReplace& replace = *pending[i].replace;
        if (m_makeBackup) {
            m_backups.push_back({FileSystem::Status(replace.Target().Backup(), false).id, replace.Result()});
        }
        m_lastChanged = pending[i].changed;
        if (m_done) {
            m_done(replace.Target().Path(), pending[i].changed);
        }
    }
    if (!failure) {
        return;
    }
    m_current = pending[failure->index].replace->Target().Path();
    // The failing file and those after it: what their replaces did is undone.
    pending.clear();
    m_progress.FileStarted(m_current);
    m_progress.FileFailed();
    std::rethrow_exception(failure->error);
}

}  // namespace brelvo
