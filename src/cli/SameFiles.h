#pragma once

#include <set>
#include <string>

#include "FileSystem.h"

namespace brelvo {

// The files a run has handled, by what they are rather than by name: a file named twice, or by
// two paths, is handled once. Handling it again would be wrong, not just slow: a second
// conversion takes the first's backup for another file's, a second restore undoes the first.
class SameFiles {
public:
    bool Handled(const std::string& file) const;
    // Notes the file under the name now: a conversion or a restore puts another file there.
    void Add(const std::string& file);

private:
    std::set<FileSystem::FileId> m_handled;
};

}  // namespace brelvo
