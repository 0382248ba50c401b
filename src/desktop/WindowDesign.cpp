#include "WindowDesign.h"

namespace brelvo {

std::string WindowDesign::StatusLine(std::string_view text) {
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

}  // namespace brelvo
