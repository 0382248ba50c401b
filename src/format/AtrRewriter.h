#pragma once

#include <string>
#include <string_view>

#include "BlockListener.h"
#include "LineReader.h"
#include "LineWriter.h"

namespace brelvo {

// Rewrites the lines of an attribute file for cel shading: every block gets the option text
// after "celllookedge" (in its option line, or in one inserted before its closing line), every
// specular line becomes the fixed low-specular line, and all other lines pass through.
class AtrRewriter {
public:
    AtrRewriter(std::string_view edgeOptions, BlockListener& listener)
        : m_edgeOptions(edgeOptions), m_listener(listener) {}

    // Converts all blocks from in to out, telling the listener of each block and line. True
    // when the bytes written differ from the bytes read (a file converted with these options
    // before gives the same bytes again).
    bool Rewrite(LineReader& in, LineWriter& out);

private:
    void RewriteBlock(LineReader& in, LineWriter& out);
    // Writes the line as converted; true when that is the line itself.
    bool WriteConverted(std::string_view line, bool& optionSeen, LineWriter& out) const;

    std::string m_edgeOptions;
    BlockListener& m_listener;
    bool m_changed = false;
};

}  // namespace brelvo
