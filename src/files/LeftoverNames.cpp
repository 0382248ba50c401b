/*
 * Finds the temporary files left beside a path. Each folder is listed once and kept in m_folders,
 * so later calls for files in the same folder reuse that listing rather than reading the folder
 * again.
 */
#include "LeftoverNames.h"

#include "FilePath.h"
#include "FileSystem.h"
#include "TemporaryFile.h"

namespace brelvo {

std::vector<std::string> LeftoverNames::Beside(const std::string& path) {
    const std::string prefix = TemporaryFile::Prefix(path);
    const std::size_t nameStart = FilePath::NameStart(prefix);
    const std::string folder = FilePath::FolderOf(path);
    auto listed = m_folders.find(folder);
    if (listed == m_folders.end()) {
        listed = m_folders.emplace(folder, FileSystem::NamesContaining(folder, TemporaryFile::kMark)).first;
    }
    std::vector<std::string> paths;
    // Only the prefix's name part is matched against the listed names, and the folder part is put
    // back in front of each match.
    const std::string_view start = std::string_view(prefix).substr(nameStart);
    for (const std::string& name : listed->second) {
        if (name.starts_with(start)) {
            paths.push_back(prefix.substr(0, nameStart) + name);
        }
    }
    return paths;
}

}  // namespace brelvo
