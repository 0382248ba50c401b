#include "TerminalProgress.h"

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
    char head[48];
    std::snprintf(head, sizeof head, "[%zu/%zu] ", index, count);
    const std::string tail = block.empty() ? std::string() : " : block " + block;
    std::string name = Printable(path);
    const int room = columns - 1 - Width(head) - Width(tail);
    if (Width(name) > room) {
        // The end of the name tells files apart best; what fits of it stays.
        const std::vector<Character> characters = Characters(name);
        int width = 3;
        std::size_t start = name.size();
        for (auto c = characters.rbegin(); c != characters.rend() && width + c->width <= room; ++c) {
            width += c->width;
            start = c->at;
        }
        name = room >= 3 ? "..." + name.substr(start) : std::string();
    }
    return head + name + tail;
}

void TerminalProgress::StartFile(std::size_t index, std::size_t count, const std::string& path) {
    m_index = index;
    m_count = count;
    m_path = path;
}

void TerminalProgress::ProgressChanged(const Progress& progress) {
    // The status text is the path, " : " and the block number.
    std::string block = progress.StatusText();
    const std::string prefix = m_path + " : ";
    block = block.starts_with(prefix) ? block.substr(prefix.size()) : std::string();
    while (!block.empty() && (block.back() == '\n' || block.back() == '\r')) {
        block.pop_back();
    }
    Draw(Line(m_index, m_count, m_path, block, m_columns));
}

void TerminalProgress::Draw(const std::string& line) {
    const int width = Width(line);
    // Blanks over what is left of a longer line before.
    const std::string blanks(static_cast<std::size_t>(m_drawnWidth > width ? m_drawnWidth - width : 0), ' ');
    std::fprintf(m_stream, "\r%s%s", line.c_str(), blanks.c_str());
    std::fflush(m_stream);
    m_drawnWidth = width;
}

void TerminalProgress::Finish() {
    if (m_drawnWidth > 0) {
        std::fprintf(m_stream, "\r%s\r", std::string(static_cast<std::size_t>(m_drawnWidth), ' ').c_str());
        std::fflush(m_stream);
        m_drawnWidth = 0;
    }
}

}  // namespace brelvo
