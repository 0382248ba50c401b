#include "Progress.h"

#include <algorithm>

namespace brelvo {

void Progress::Name(std::string_view file, std::uint64_t block) {
    m_named = true;
    m_namedFile.assign(file);
    m_namedBlock = block;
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
        m_fileNamed = true;
        Name(m_file, 0);
    }
}

void Progress::BlockStarted(std::uint64_t number) {
    m_fileNamed = true;
    m_named = true;
    m_namedFile = m_file;
    m_namedBlock = number;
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
