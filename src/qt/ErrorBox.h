#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace brelvo {

// The application's error box: a stop icon, the program's title, the text and OK.
class ErrorBox {
public:
    // Shows the box modal to the application, owned by `owner` so that it stands above it, and
    // returns when the user has confirmed it. With a window to keep in sight, the box stands
    // clear of it; otherwise centred over its owner.
    static void Show(QWidget* owner, const QString& text, const QWidget* keepInSight = nullptr);

    // Replaces the box by a function given its text, for tests: a modal box would stop a
    // headless run.
    static void ReplaceForTests(std::function<void(const QString&)> replacement);
};

}  // namespace brelvo
