#pragma once

#include <QApplication>

namespace brelvo {

// The desktop program's application object. No failure may unwind through Qt's event loop:
// one a handler outside the presenter lets out (a slot, an event handler of a window) ends that
// handler and is shown in the error box, and the program goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace brelvo
