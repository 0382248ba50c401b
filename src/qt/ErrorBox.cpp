#include "ErrorBox.h"

#include <QMessageBox>
#include <QScreen>

#include "WindowDesign.h"
#include "WindowPlacement.h"
#include "X11Hints.h"

namespace brelvo {

namespace {

std::function<void(const QString&)>& Replacement() {
    static std::function<void(const QString&)> replacement;
    return replacement;
}

WindowPlacement::Rect ToPlacement(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// A message box that stands clear of a window: it takes its size when it is shown, and is
// placed then, before it reaches the screen.
class ClearOfBox : public QMessageBox {
public:
    ClearOfBox(const QString& text, QWidget* owner, const QWidget* keepInSight)
        : QMessageBox(QMessageBox::Critical, QString::fromUtf8(WindowDesign::ErrorBox::kTitle), text,
                      QMessageBox::Ok, owner),
          m_keepInSight(keepInSight) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (m_keepInSight == nullptr || m_keepInSight->screen() == nullptr) {
            return;
        }
        // Not framed yet: the window manager frames it as it framed the window to keep in sight.
        const QRect frame = m_keepInSight->frameGeometry();
        const QRect client = m_keepInSight->geometry();
        const QSize outer = size() + (frame.size() - client.size());
        const auto place =
            WindowPlacement::ClearOf(ToPlacement(frame), outer.width(), outer.height(),
                                     ToPlacement(m_keepInSight->screen()->availableGeometry()));
        move(place.x, place.y);
    }

private:
    const QWidget* m_keepInSight;
};

}  // namespace

void ErrorBox::Show(QWidget* owner, const QString& text, const QWidget* keepInSight) {
    if (Replacement()) {
        Replacement()(text);
        return;
    }
    ClearOfBox box(text, owner, keepInSight);
    box.setWindowModality(Qt::ApplicationModal);
    // Above the stay-on-top progress window, and clear of its status line, which names the
    // file that failed.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    X11Hints::SkipTaskbar(box);
    box.exec();
}

void ErrorBox::ReplaceForTests(std::function<void(const QString&)> replacement) {
    Replacement() = std::move(replacement);
}

}  // namespace brelvo
