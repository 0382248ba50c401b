#pragma once

#include <string>
#include <vector>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace brelvo {

// What a file manager drags onto the program's windows: the local files, as the bytes of their
// names (names that are not UTF-8 stay whole).
class DroppedFiles {
public:
    // Nothing for a drag that carries no local file.
    static std::vector<std::string> From(const QMimeData* data);
    // A drag entering or moving over a window: taken where it carries files.
    static void AcceptFiles(QDragMoveEvent& event);
    // The drop's files, the drop accepted where it carries any.
    static std::vector<std::string> Take(QDropEvent& event);
};

}  // namespace brelvo
