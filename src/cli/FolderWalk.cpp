#include "FolderWalk.h"

#include <algorithm>
#include <optional>

#include "FilePath.h"
#include "InOutError.h"
#include "Interruption.h"

namespace brelvo {

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty() || FilePath::IsSeparator(folder.back())) {
        return folder + name;
    }
    // Windows' own separator, unless the user wrote the folder's path with the other one.
    const bool slash = !FilePath::FollowsWindowsNames() ||
                       (folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos);
    return folder + (slash ? '/' : '\\') + name;
}

// A folder being walked: its entries in order, and how far the walk has come.
struct Level {
    std::string path;
    std::vector<FileSystem::FolderEntry> entries;
    std::size_t next = 0;
};

}  // namespace

void FolderWalk::Add(const std::string& folder, std::vector<Found>& found) {
    std::vector<Level> levels;
    // Lists a folder and goes down into it, unless it was entered before or is a link now.
    const auto enter = [&](const std::string& path, bool followLink) {
        std::optional<FileSystem::FolderListing> listing;
        try {
            listing = FileSystem::ListFolder(path, followLink);
        } catch (const InOutError& error) {
            found.push_back({path, error.code()});
            return;
        }
        if (!listing || m_entered.contains(listing->id)) {
            return;
        }
        m_entered.insert(listing->id);
        std::sort(listing->entries.begin(), listing->entries.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        levels.push_back({path, std::move(listing->entries)});
    };
    // A walk over a large tree on a slow share takes a while: a stop request ends it.
    enter(folder, true);
    while (!levels.empty() && !Interruption::Requested()) {
        Level& level = levels.back();
        if (level.next == level.entries.size()) {
            levels.pop_back();
            continue;
        }
        const FileSystem::FolderEntry& entry = level.entries[level.next++];
        const std::string path = Joined(level.path, entry.name);
        using Kind = FileSystem::FolderEntry::Kind;
        if (entry.kind == Kind::Folder) {
            enter(path, false);  // may add a level: `level` is not used after this
        } else if (FilePath::HasAtrEnding(entry.name) &&
                   (entry.kind == Kind::File ||
                    (entry.kind == Kind::Link && FileSystem::Status(path, true).regular))) {
            found.push_back({path});
        }
    }
}

}  // namespace brelvo
