#pragma once

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <string>
#include <vector>

#include "Owned.h"

namespace brelvo {

// Files dropped from the shell on one of the program's windows (WM_DROPFILES): the drop is
// released when the object goes, however it goes.
class ShellDrop {
public:
    explicit ShellDrop(HDROP drop) : m_drop(drop) {}

    // The dropped names in the shell's order, whole whatever their length (UTF-8).
    std::vector<std::string> Names() const;

private:
    Owned<HDROP, &DragFinish> m_drop;
};

}  // namespace brelvo
