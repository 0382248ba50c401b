#include "ErrorBox.h"

#include <QMessageBox>

#include "WindowDesign.h"
#include "X11Hints.h"

namespace brelvo {

namespace {

std::function<void(const QString&)>& Presenter() {
    static std::function<void(const QString&)> presenter;
    return presenter;
}

}  // namespace

void ErrorBox::Show(QWidget* owner, const QString& text) {
    if (Presenter()) {
        Presenter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(WindowDesign::ErrorBox::kTitle), text,
                    QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    // Above the stay-on-top progress window, which shows where a run failed.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    X11Hints::SkipTaskbar(box);
    box.exec();
}

void ErrorBox::SetPresenterForTests(std::function<void(const QString&)> presenter) {
    Presenter() = std::move(presenter);
}

}  // namespace brelvo
