#pragma once

#include <functional>
#include <string>

namespace brelvo::test {

// What the modal box with this title says, shown by `show`: once the box is up it is closed with
// OK, by a timer that the box's own message loop runs.
std::string BoxText(const char* title, const std::function<void()>& show);

}  // namespace brelvo::test
