#pragma once

#include <map>
#include <string>
#include <vector>

namespace brelvo {

// The names that begin like a conversion's own files, read once for each folder: a run of many
// files in one folder looks for each file's leftovers here rather than reading the whole folder
// again for every file (which made a run's time grow with the square of the folder's size). What
// a name holds is looked at again before anything is done to it.
class LeftoverNames {
public:
    // The paths beside the file whose names begin as its temporary files' do
    // (TemporaryFile::Prefix), as its folder held them when this was first asked about it.
    std::vector<std::string> Beside(const std::string& path);

private:
    std::map<std::string, std::vector<std::string>> m_folders;
};

}  // namespace brelvo
