#include "SameFiles.h"

namespace brelvo {

bool SameFiles::Handled(const std::string& file) const {
    const FileSystem::FileStatus status = FileSystem::Status(file, true);
    return status.error == 0 && m_handled.contains(status.id);
}

void SameFiles::Add(const std::string& file) {
    const FileSystem::FileStatus status = FileSystem::Status(file, true);
    if (status.error == 0) {
        m_handled.insert(status.id);
    }
}

}  // namespace brelvo
