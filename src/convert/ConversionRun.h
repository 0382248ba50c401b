#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ConversionTarget.h"
#include "LeftoverNames.h"
#include "Progress.h"
#include "SafeReplace.h"

namespace brelvo {

// Converts a list of attribute files in order while the progress bar counts them. The first
// failure ends the run; the files before it stay converted. Files are converted into new files
// beside them a group at a time, and each group takes its files' places together: the new files
// reach the disk in one flush where the file system has one, and each folder is flushed once;
// at every instant each file's name holds a complete version, and a file is done (Done) only
// once it and its backup are on the disk. With makeBackup a file's previous content becomes its
// backup; otherwise no backup is made and an earlier one is left alone. A file the conversion
// would not change keeps its content and its backup. Refusals (ConversionTarget::Check) and
// failures before the new content took the name leave the file and its backup exactly as they
// were; a file another program changed meanwhile is not replaced.
class ConversionRun {
public:
    using Filter = std::function<bool(const std::string& name)>;
    // Told of each file once it is converted and on the disk, in order: whether it changed (a
    // file converted already is left as it was).
    using Done = std::function<void(const std::string& path, bool changed)>;

    // A group is committed once it holds this many files, or this much new content: what a
    // crash leaves behind stays small, and so do the open files.
    static constexpr std::size_t kGroupFiles = 64;
    static constexpr std::uint64_t kGroupBytes = 64u << 20;

    ConversionRun(std::string_view edgeOptions, bool makeBackup, Progress& progress, Done done = {})
        : m_edgeOptions(edgeOptions),
          m_makeBackup(makeBackup),
          m_progress(progress),
          m_done(std::move(done)) {}
    // Files added and not yet finished are given up: each stays as it was.
    ~ConversionRun();
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    // Starts the run's bar (Progress::RunStarted) and steps it once before each file. A name
    // that convertible rejects is stepped past without a word. A failure propagates;
    // FailedFile() names it.
    void Convert(const std::vector<std::string>& files, bool restartBar = true,
                 const Filter& convertible = {});

    // Converts one file without touching the run's bar. Returns whether the file changed.
    bool ConvertOne(const std::string& path);

    // Converts the file into a new file beside it, which takes the file's place with the files
    // added before it, at Finish or once the group is full. A failure (a stop requested
    // included) first puts the files added before it in their places, then propagates.
    void Add(const std::string& path);
    // Puts every file added in its place.
    void Finish();

    // The file whose conversion failed, once a call above has thrown.
    const std::string& FailedFile() const { return m_current; }

private:
    struct Pending {
        std::unique_ptr<SafeReplace> replace;
        bool changed;
    };
    bool MeetsPending(const ConversionTarget& target) const;
    void CommitPending();

    std::string m_edgeOptions;
    bool m_makeBackup;
    Progress& m_progress;
    Done m_done;
    std::string m_current;
    bool m_lastChanged = false;
    // With backups kept, no file's backup may take the place of another's made in this run.
    ConversionTarget::BackupsMade m_backups;
    LeftoverNames m_leftovers;
    std::vector<Pending> m_pending;
    std::uint64_t m_pendingBytes = 0;
};

}  // namespace brelvo
