#include "WindowDesign.h"

#include "FilePath.h"

namespace brelvo {

std::string WindowDesign::StatusLine(std::string_view file, std::uint64_t block) {
    std::string line(file);
    line += " : ";
    line += std::to_string(block);
    return line.substr(0, line.find_first_of("\r\n"));
}

std::string WindowDesign::Main::TitleWaiting(const std::vector<std::string>& files) {
    if (files.empty()) {
        return kTitle;
    }
    std::string what = files.size() == 1 ? std::string(FilePath::NameOf(files.front()))
                                         : std::to_string(files.size()) + kFilesCounted;
    return what + kTitleAfterName + kTitle;
}

}  // namespace brelvo
