#pragma once

#include <functional>

namespace brelvo::test {

// Whether a dialog with this title comes up while `show` runs or while the messages it left are
// handled (a menu's command is posted), within a few seconds; once up it is cancelled, by a timer
// that the dialog's own message loop runs.
bool DialogShown(const char* title, const std::function<void()>& show);

}  // namespace brelvo::test
