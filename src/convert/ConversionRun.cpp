#include "ConversionRun.h"

#include <algorithm>

#include "ConvertAtrFile.h"

namespace brelvo {

void ConversionRun::Convert(const std::vector<std::string>& files, bool restartBar,
                            const Filter& convertible) {
    if (!files.empty()) {
        const auto count = static_cast<int>(std::min<std::size_t>(files.size(), 1000));
        m_progress.SetStep(m_progress.Bar().Max() / count);
    }
    if (restartBar) {
        m_progress.SetPosition(m_progress.Bar().Min());
    }
    m_progress.SetBarVisible(true);
    for (const std::string& file : files) {
        m_progress.StepIt();
        if (!convertible || convertible(file)) {
            ConvertOne(file);
        }
    }
}

void ConversionRun::ConvertOne(const std::string& path) {
    m_current = path;
    ConvertAtrFile(path, m_edgeOptions, m_makeBackup, m_progress, &m_backups);
    m_progress.Settle();
}

}  // namespace brelvo
