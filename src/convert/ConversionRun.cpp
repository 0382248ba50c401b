#include "ConversionRun.h"

#include "ConvertAtrFile.h"
#include "Interruption.h"

namespace brelvo {

void ConversionRun::Convert(const std::vector<std::string>& files, bool restartBar,
                            const Filter& convertible) {
    m_progress.RunStarted(files.size(), restartBar);
    for (const std::string& file : files) {
        m_progress.StepIt();
        if (!convertible || convertible(file)) {
            ConvertOne(file);
        }
    }
}

bool ConversionRun::ConvertOne(const std::string& path) {
    m_current = path;
    Interruption::ThrowIfRequested();
    bool changed = false;
    try {
        changed = ConvertAtrFile(path, m_edgeOptions, m_makeBackup, m_progress, &m_backups);
    } catch (...) {
        m_progress.FileFailed();
        throw;
    }
    m_progress.Settle();
    return changed;
}

}  // namespace brelvo
