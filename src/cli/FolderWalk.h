#pragma once

#include <set>
#include <string>
#include <vector>

#include "FileSystem.h"

namespace brelvo {

// The attribute files under folders, for --recursive. Each folder's entries come in the order
// of their names' bytes, the same on every system and in every locale, a sub-folder's files
// where its name falls. Links to folders (symbolic links, junctions) are never followed and no
// folder is entered twice, so a link loop, or a folder named twice, adds nothing. A link to a
// file counts as that file; a name of another kind (a device, a link that leads nowhere) is left
// out. A requested stop (Interruption) ends the walk where it is.
class FolderWalk {
public:
    // A file to handle, or a folder that could not be listed: its failure (an InOutError code)
    // stands where its files would have, for the run to meet in turn.
    struct Found {
        std::string path;
        int error = 0;
    };

    // Adds the attribute files under the folder, following a link under the folder's own name:
    // the user named it.
    void Add(const std::string& folder, std::vector<Found>& found);

private:
    std::set<FileSystem::FileId> m_entered;
};

}  // namespace brelvo
