#include "TerminalProgress.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Printable.h"
#include "Progress.h"

namespace brelvo {

namespace {

// The length of the UTF-8 sequence starting with this byte, 1 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
    return lead >= 0xF0 && lead < 0xF5   ? 4
           : lead >= 0xE0 && lead < 0xF0 ? 3
           : lead >= 0xC2 && lead < 0xE0 ? 2
                                         : 1;
}

char32_t CodePoint(const std::string& text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[at + i]));
    };
    switch (length) {
        case 2:
            return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        case 4:
            return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
        default:
            return byte(0);
    }
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Where each character of the text starts, and the columns up to there.
struct Character {
    std::size_t at;
    int width;
};

std::vector<Character> Characters(const std::string& text) {
    std::vector<Character> characters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        if (at + length > text.size()) {
            length = 1;
        }
        characters.push_back({at, IsWide(CodePoint(text, at, length)) ? 2 : 1});
        at += length;
    }
    return characters;
}

}  // namespace

int TerminalProgress::Width(const std::string& text) {
    int width = 0;
    for (const Character& character : Characters(text)) {
        width += character.width;
    }
    return width;
}

std::string TerminalProgress::Line(std::size_t index, std::size_t count, const std::string& path,
                                   const std::string& block, int columns) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "[%zu/%zu] ", index, count);
    const std::string head = buffer;
    const int room = columns - 1;
    // The end of the name tells files apart best: what fits of it stays, after "...", as long
    // as one character of it does.
    const auto shortened = [](const std::string& name, int width) -> std::string {
        if (Width(name) <= width) {
            return name;
        }
        const std::vector<Character> characters = Characters(name);
        int used = 3;
        std::size_t start = name.size();
        for (auto c = characters.rbegin(); c != characters.rend() && used + c->width <= width; ++c) {
            used += c->width;
            start = c->at;
        }
        return start < name.size() ? "..." + name.substr(start) : std::string();
    };
    const std::string name = Printable(path);
    const std::string tail = block.empty() ? std::string() : " : " + block;
    std::string fitted = shortened(name, room - Width(head) - Width(tail));
    if (!fitted.empty()) {
        return head + fitted + tail;
    }
    fitted = shortened(name, room - Width(head));
    if (!fitted.empty()) {
        return head + fitted;
    }
    return Width(head) - 1 <= room ? head.substr(0, head.size() - 1) : std::string();
}

void TerminalProgress::StartFile(std::size_t index, std::size_t count, const std::string& path) {
    m_index = index;
    m_count = count;
    m_path = path;
}

void TerminalProgress::ProgressChanged(const Progress& progress) {
    std::string block;
    if (progress.Named() && progress.NamedFile() == m_path) {
        block = m_blockWord + " " + std::to_string(progress.NamedBlock());
    }
    const int columns = m_stream.Columns();
    Draw(Line(m_index, m_count, m_path, block, columns), columns);
}

void TerminalProgress::Draw(const std::string& line, int columns) {
    if (line.empty()) {
        Clear(columns);
        return;
    }
    const int width = Width(line);
    // Blanks over what is left of a longer line before, never into the last column: a window
    // made narrower has wrapped that line already, and blanks beyond it would wrap again.
    const int blanks = std::max(0, std::min(m_drawnWidth, columns - 1) - width);
    m_stream.Write("\r" + line + std::string(static_cast<std::size_t>(blanks), ' '));
    m_drawnWidth = width;
}

void TerminalProgress::Clear(int columns) {
    if (m_drawnWidth > 0) {
        const int blanks = std::max(0, std::min(m_drawnWidth, columns - 1));
        std::string text(static_cast<std::size_t>(blanks) + 2, ' ');
        text.front() = '\r';
        text.back() = '\r';
        m_stream.Write(text);
        m_drawnWidth = 0;
    }
}

void TerminalProgress::Finish() {
    Clear(m_stream.Columns());
}

}  // namespace brelvo
