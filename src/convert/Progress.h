#pragma once

#include <string>
#include <string_view>

#include "ProgressBarModel.h"
#include "ProgressListener.h"

namespace brelvo {

// What the progress window shows: a status text and the bar. Conversions write it; the
// listener is told of every change, each step of the bar included, and is handed the state.
class Progress {
public:
    explicit Progress(ProgressListener* listener = nullptr) : m_listener(listener) {}

    void SetListener(ProgressListener* listener) { m_listener = listener; }

    const std::string& StatusText() const { return m_statusText; }
    const ProgressBarModel& Bar() const { return m_bar; }

    void SetStatusText(std::string_view text);
    void SetStep(int step);
    void SetPosition(int position);
    void SetBarVisible(bool visible);
    void StepIt() {
        m_bar.StepIt();
        Notify();
    }
    // Tells the listener that the progress reached a point worth showing at once.
    void Settle();

private:
    void Notify() {
        if (m_listener != nullptr) {
            m_listener->ProgressChanged(*this);
        }
    }

    ProgressListener* m_listener;
    std::string m_statusText = "Labl1";
    ProgressBarModel m_bar;
};

}  // namespace brelvo
