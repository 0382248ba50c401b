#pragma once

#include <string>
#include <string_view>

#include "BlockListener.h"
#include "Indentation.h"
#include "LineReader.h"
#include "LineWriter.h"

namespace brelvo {

// Rewrites the lines of an attribute file for cel shading: every block gets the option text
// after "celllookedge" (in its option line, or in one inserted before its closing line), every
// specular line becomes the fixed low-specular line, and all other lines pass through. Lines are
// taken piece by piece as the reader hands them out, so that a line of any length costs no more
// memory than a short one.
class AtrRewriter {
public:
    AtrRewriter(std::string_view edgeOptions, BlockListener& listener)
        : m_edgeOptions(edgeOptions), m_listener(listener) {}

    // Converts all blocks from in to out, telling the listener of each block and line. True
    // when the bytes written differ from the bytes read (a file converted with these options
    // before gives the same bytes again).
    bool Rewrite(LineReader& in, LineWriter& out);

    // The longest prefix that tells a line's kind.
    static constexpr std::size_t kHeadSize = 6;

private:
    class LinePieces;

    void RewriteBlock(LineReader& in, LineWriter& out);
    // Reads one line and writes it as converted; true when it was a block end.
    bool RewriteLine(LineReader& in, LineWriter& out, bool& optionSeen);
    // Writes an option line's text after its indentation, which begins with gathered + rest,
    // with the keyword and the option text.
    void RewriteOptionLine(std::string_view gathered, std::string_view rest, LinePieces& line,
                           LineWriter& out);

    std::string m_edgeOptions;
    BlockListener& m_listener;
    Indentation m_indentation;
    char m_head[kHeadSize];  // a line's head, when it spans pieces
    bool m_changed = false;
};

}  // namespace brelvo
