#pragma once

#include <QSlider>
#include <functional>
#include <utility>

namespace brelvo {

// The outline-thickness track bar: 0 to 10, ticks on both sides, arrow keys move by 1 and page
// keys by 2. Every scroll notification of the user (keys, click beside the thumb, drag, end of
// a drag or key press) raises its change event after the position is read back, whether or
// not the position moved; a position set by the program raises nothing.
class TrackBar : public QSlider {
    Q_OBJECT

public:
    explicit TrackBar(QWidget* parent);

    // The change event, OnChange.
    void SetOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    template <typename Handle>
    void Notifying(Handle handle);
    void RaiseChange();

    std::function<void()> m_onChange;
    bool m_actionTriggered = false;
    bool m_pressed = false;
};

}  // namespace brelvo
