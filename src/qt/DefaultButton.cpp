#include "DefaultButton.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace brelvo {

DefaultButton::DefaultButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setDefault(true);
}

void DefaultButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton button;
    initStyleOption(&button);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &button, this);
    focus.backgroundColor = palette().button().color();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

}  // namespace brelvo
