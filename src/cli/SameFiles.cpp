#include "SameFiles.h"

#include <algorithm>

namespace brelvo {

bool SameFiles::Handled(const std::string& file) const {
    const FileSystem::FileStatus status = FileSystem::Status(file, true);
    return status.error == 0 && std::find(m_handled.begin(), m_handled.end(), status.id) != m_handled.end();
}

void SameFiles::Add(const std::string& file) {
    const FileSystem::FileStatus status = FileSystem::Status(file, true);
    if (status.error == 0) {
        m_handled.push_back(status.id);
    }
}

}  // namespace brelvo
