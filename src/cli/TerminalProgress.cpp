#include "TerminalProgress.h"

#include <string>

#include "Printable.h"
#include "Progress.h"

namespace brelvo {

void TerminalProgress::ProgressChanged(const Progress& progress) {
    std::string text = progress.StatusText();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    std::fprintf(m_stream, "\r\033[K%s", Printable(text).c_str());
    std::fflush(m_stream);
    m_drawn = true;
}

void TerminalProgress::Finish() {
    if (m_drawn) {
        std::fprintf(m_stream, "\r\033[K");
        std::fflush(m_stream);
        m_drawn = false;
    }
}

}  // namespace brelvo
