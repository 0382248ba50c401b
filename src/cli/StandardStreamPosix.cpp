#include <sys/ioctl.h>
#include <unistd.h>

#include "StandardStream.h"

namespace brelvo {

bool StandardStream::IsTerminal() const {
    return ::isatty(::fileno(m_stream)) != 0;
}

int StandardStream::Columns() const {
    winsize size{};
    if (::ioctl(::fileno(m_stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return 80;
    }
    return size.ws_col;
}

bool StandardStream::Write(std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), m_stream) == text.size() && std::fflush(m_stream) == 0;
}

}  // namespace brelvo
