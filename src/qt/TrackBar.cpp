#include "TrackBar.h"

#include "WindowDesign.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionSlider>

namespace brelvo {

namespace {

bool IsScrollKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

}  // namespace

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName("TrackBar1");
    using Design = WindowDesign::Main;
    setRange(Design::kTrackBarMinimum, Design::kTrackBarMaximum);
    setValue(Design::kTrackBarStart);
    setSingleStep(Design::kTrackBarLine);
    setPageStep(Design::kTrackBarPage);
    setTickPosition(QSlider::TicksBothSides);
    setTickInterval(1);
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { m_actionTriggered = true; });
}

void TrackBar::RaiseChange() {
    if (m_onChange) {
        m_onChange();
    }
}

// Runs Qt's own handling, then raises the change if it amounted to a scroll notification.
template <typename Handle>
void TrackBar::Notifying(Handle handle) {
    m_actionTriggered = false;
    handle();
    if (m_actionTriggered) {
        m_actionTriggered = false;
        RaiseChange();
    }
}

void TrackBar::keyPressEvent(QKeyEvent* event) {
    Notifying([&] { QSlider::keyPressEvent(event); });
}

void TrackBar::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    if (IsScrollKey(event->key()) && !event->isAutoRepeat()) {
        RaiseChange();  // the end of the scroll
    }
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
    m_pressed = true;
    Notifying([&] {
        // A click on a row of ticks, beside the thumb, pages toward it as a click in the channel
        // does (as the Windows track bar does): Qt's slider takes it at the channel's height.
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QPoint point = event->position().toPoint();
        const QStyle::SubControl hit =
            style()->hitTestComplexControl(QStyle::CC_Slider, &option, point, this);
        if (hit == QStyle::SC_SliderHandle || hit == QStyle::SC_SliderGroove) {
            QSlider::mousePressEvent(event);
            return;
        }
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const QPointF inChannel(event->position().x(), groove.center().y());
        QMouseEvent press(event->type(), inChannel, mapToGlobal(inChannel), event->button(), event->buttons(),
                          event->modifiers());
        QSlider::mousePressEvent(&press);
        event->setAccepted(press.isAccepted());
    });
}

void TrackBar::mouseMoveEvent(QMouseEvent* event) {
    Notifying([&] { QSlider::mouseMoveEvent(event); });
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (m_pressed) {
        m_pressed = false;
        RaiseChange();  // the end of the drag or click
    }
}

void TrackBar::wheelEvent(QWheelEvent* event) {
    Notifying([&] { QSlider::wheelEvent(event); });
}

void TrackBar::timerEvent(QTimerEvent* event) {
    Notifying([&] { QSlider::timerEvent(event); });
}

}  // namespace brelvo
