#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "ProgressListener.h"

namespace brelvo {

// Shows which file of how many is converted, and its block, on one terminal line that fits
// the terminal's width ("[2/5] scene.atr : block 1234"). It draws with a carriage return and
// blanks only, which every console understands. Put a ProgressThrottle in front of it.
class TerminalProgress : public ProgressListener {
public:
    TerminalProgress(std::FILE* stream, int columns) : m_stream(stream), m_columns(columns) {}

    // The file whose blocks follow: the index-th (from 1) of count.
    void StartFile(std::size_t index, std::size_t count, const std::string& path);
    void ProgressChanged(const Progress& progress) override;
    void ProgressSettled(const Progress&) override {}
    // Clears the line so that messages after it start on a clean one.
    void Finish();

    // The line for a block of the file: the file's name is shortened from the left ("...")
    // where the whole would not fit in columns - 1, the last column left free so that no
    // terminal wraps it.
    static std::string Line(std::size_t index, std::size_t count, const std::string& path,
                            const std::string& block, int columns);
    // How many columns the text takes on a terminal: East Asian wide characters take two.
    static int Width(const std::string& text);

private:
    void Draw(const std::string& line);

    std::FILE* m_stream;
    int m_columns;
    std::size_t m_index = 0;
    std::size_t m_count = 0;
    std::string m_path;
    int m_drawnWidth = 0;
};

}  // namespace brelvo
