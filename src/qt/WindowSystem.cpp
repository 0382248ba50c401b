#include "WindowSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include "WindowDesign.h"

namespace brelvo {

void WindowSystem::Answer() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool WindowSystem::AnswerUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    bool held = done();
    while (!held && waited.elapsed() < WindowDesign::kWindowManagerPatience.count()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        held = done();
    }
    Answer();
    return held;
}

bool WindowSystem::AwaitShown(QWidget& window) {
    return AnswerUntil(
        [&window] { return window.windowHandle() == nullptr || window.windowHandle()->isExposed(); });
}

bool WindowSystem::Activate(QWidget& window) {
    window.activateWindow();
    return AnswerUntil([&window] { return window.isActiveWindow(); });
}

}  // namespace brelvo
