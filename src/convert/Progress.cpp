#include "Progress.h"

#include <algorithm>
#include <charconv>

namespace brelvo {

void Progress::SetStatusText(std::string_view text) {
    m_statusText.assign(text);
    Notify();
}

void Progress::SetStep(int step) {
    m_bar.SetStep(step);
    Notify();
}

void Progress::SetPosition(int position) {
    m_bar.SetPosition(position);
    Notify();
}

void Progress::SetBarVisible(bool visible) {
    m_bar.SetVisible(visible);
    Notify();
}

void Progress::RunStarted(std::size_t files, bool restartBar) {
    if (files > 0) {
        m_bar.SetStep(m_bar.Max() / static_cast<int>(std::min<std::size_t>(files, 1000)));
    }
    if (restartBar) {
        m_bar.SetPosition(m_bar.Min());
    }
    m_bar.SetVisible(true);
    Notify();
}

void Progress::FileStarted(std::string_view path) {
    m_file.assign(path);
    m_fileNamed = false;
}

void Progress::FileFailed() {
    if (!m_fileNamed) {
        NameFile(0);
        Notify();
    }
}

void Progress::NameFile(std::uint64_t block) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, block).ptr;
    m_statusText.assign(m_file);
    m_statusText += " : ";
    m_statusText.append(digits, end);
    m_statusText += "\r\n";
    m_fileNamed = true;
}

void Progress::BlockStarted(std::uint64_t number) {
    NameFile(number);
    m_bar.SetStep(m_bar.Max() / kBlockSteps);
    m_bar.SetPosition(m_bar.Min());
    m_bar.SetVisible(true);
    Notify();
}

void Progress::Settle() {
    if (m_listener != nullptr) {
        m_listener->ProgressSettled(*this);
    }
}

}  // namespace brelvo
