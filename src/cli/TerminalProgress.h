#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "ProgressListener.h"
#include "StandardStream.h"

namespace brelvo {

// Shows which file of how many is converted, and its block, on one terminal line that fits
// the terminal's width ("[2/5] scene.atr : block 1234"), measured at every drawing, so that a
// window made narrower meanwhile gets no wrapped lines. It draws with a carriage return and
// blanks only, which every console understands. Put a ProgressThrottle in front of it.
class TerminalProgress : public ProgressListener {
public:
    // blockWord: the word before a block's number, in the user's language.
    TerminalProgress(StandardStream& stream, std::string blockWord)
        : m_stream(stream), m_blockWord(std::move(blockWord)) {}

    // The file whose blocks follow: the index-th (from 1) of count.
    void StartFile(std::size_t index, std::size_t count, const std::string& path);
    void ProgressChanged(const Progress& progress) override;
    void ProgressSettled(const Progress&) override {}
    // Clears the line so that messages after it start on a clean one.
    void Finish();

    // The line for a block of the file ("block 1234", or empty), in columns - 1 at most, the
    // last column left free so that no terminal wraps it: the file's name is shortened from the
    // left ("...") where the whole would not fit; on a terminal too narrow for that the block
    // goes, then the name, then the line itself (an empty line is not drawn).
    static std::string Line(std::size_t index, std::size_t count, const std::string& path,
                            const std::string& block, int columns);
    // How many columns the text takes on a terminal: East Asian wide characters take two.
    static int Width(const std::string& text);

private:
    void Draw(const std::string& line, int columns);
    void Clear(int columns);

    StandardStream& m_stream;
    std::string m_blockWord;
    std::size_t m_index = 0;
    std::size_t m_count = 0;
    std::string m_path;
    int m_drawnWidth = 0;
};

}  // namespace brelvo
