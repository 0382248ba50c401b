#pragma once

#include <QPushButton>

namespace brelvo {

// RUN: the window's default button, with a focus frame of the style's own when it has the
// focus (Fusion draws none on push buttons, and the default button's look is the same with the
// focus or without).
class DefaultButton : public QPushButton {
    Q_OBJECT

public:
    DefaultButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brelvo
