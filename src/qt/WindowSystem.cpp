#include "WindowSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

namespace brelvo {

namespace {

constexpr int kWaitMs = 1000;

template <typename Condition>
void AwaitWindowSystem(Condition done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void WindowSystem::AwaitExposed(QWidget& window) {
    AwaitWindowSystem(
        [&window] { return window.windowHandle() == nullptr || window.windowHandle()->isExposed(); });
}

void WindowSystem::Activate(QWidget& window) {
    window.activateWindow();
    AwaitWindowSystem([&window] { return window.isActiveWindow(); });
}

}  // namespace brelvo
