#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ConversionTarget.h"
#include "Progress.h"

namespace brelvo {

// Converts a list of attribute files in order while the progress bar counts them. The first
// failure ends the run; the files before it stay converted.
class ConversionRun {
public:
    using Filter = std::function<bool(const std::string& name)>;

    ConversionRun(std::string_view edgeOptions, bool makeBackup, Progress& progress)
        : m_edgeOptions(edgeOptions), m_makeBackup(makeBackup), m_progress(progress) {}

    // Starts the run's bar (Progress::RunStarted) and steps it once before each file. A name
    // that convertible rejects is stepped past without a word. A failure propagates untouched; FailedFile()
    // names it.
    void Convert(const std::vector<std::string>& files, bool restartBar = true,
                 const Filter& convertible = {});

    // Converts one file without touching the run's bar. Returns whether the file changed: a
    // file converted already is left as it was.
    bool ConvertOne(const std::string& path);

    // The file whose conversion failed, once Convert or ConvertOne has thrown.
    const std::string& FailedFile() const { return m_current; }

private:
    std::string m_edgeOptions;
    bool m_makeBackup;
    Progress& m_progress;
    std::string m_current;
    // With backups kept, no file's backup may take the place of another's made in this run.
    ConversionTarget::BackupsMade m_backups;
};

}  // namespace brelvo
