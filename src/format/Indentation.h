#pragma once

#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "LineWriter.h"

namespace brelvo {

// Keeps a line's indentation (its leading characters of code 0 to 32) aside until the rest of
// the line tells whether it is written or dropped, in little memory whatever its length: a run
// of one character is kept as the character and its count, so blanks and tabs by the megabyte
// take a few bytes. Only characters that change at nearly every byte take a byte each, up to
// kLimit; beyond it what is kept is written, as if the line kept it.
class Indentation {
public:
    // The most bytes the kept runs take. Only a line that is no attribute file's comes near it:
    // a megabyte of mixed control characters before the first text.
    static constexpr std::size_t kLimit = 1024 * 1024;

    // Forgets what is kept, to take a new line's indentation.
    void Clear() {
        if (m_runsSize > 0 || m_writtenSize > 0) {
            ClearRuns();
        }
        m_view = {};
    }
    // Takes the leading characters of code 0 to 32 of a piece of the line and returns how many
    // there are. Where text follows them in the piece, they are kept as a view into it, valid as
    // long as the piece: Own copies them before it goes. Characters beyond the limit go to out.
    std::size_t Take(std::string_view piece, LineWriter& out) {
        std::size_t count = 0;
        while (count < piece.size() && static_cast<unsigned char>(piece[count]) <= 32) {
            ++count;
        }
        if (count < piece.size()) {
            m_view = piece.substr(0, count);
        } else {
            Add(piece, out);
        }
        return count;
    }
    void Own(LineWriter& out) {
        Add(m_view, out);
        m_view = {};
    }

    std::uint64_t Size() const { return m_writtenSize + m_runsSize + m_view.size(); }
    // The rewriter's own lines are indented with one tab.
    bool IsOneTab() const {
        return Size() == 1 && (m_view.empty() ? m_runCharacter == '\t' : m_view == "\t");
    }
    // Writes the indentation (what is not written yet) for a line that keeps it.
    void WriteTo(LineWriter& out) const {
        if (m_runsSize > 0) {
            WriteRunsTo(out);
        }
        out.Write(m_view);
    }
    // For a line that goes without its indentation. Fails with std::bad_alloc when part of it
    // is written already: the line would have needed more memory than is kept for it.
    void Drop() const {
        if (m_writtenSize > 0) {
            throw std::bad_alloc();
        }
    }

private:
    void ClearRuns();
    void Add(std::string_view characters, LineWriter& out);
    void EndRun(LineWriter& out);
    void WriteRunsTo(LineWriter& out) const;

    // Each ended run: its character, then, for more than one, the count less one in groups of
    // seven bits, each with the high bit set (characters of the indentation are below 128).
    std::vector<unsigned char> m_runs;
    char m_runCharacter = 0;
    std::uint64_t m_runCount = 0;  // the run under way, not yet in m_runs
    std::uint64_t m_runsSize = 0;  // characters in m_runs and the run under way
    std::uint64_t m_writtenSize = 0;
    std::string_view m_view;
};

}  // namespace brelvo
