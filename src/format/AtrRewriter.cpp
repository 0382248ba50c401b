#include "AtrRewriter.h"

namespace brelvo {

namespace {

constexpr std::string_view kKeyword = "celllookedge";
constexpr std::string_view kOptionPrefix = "opt ( ";  // the blank after "(" is part of it
constexpr std::string_view kSpecularPrefix = "spc (";
constexpr std::string_view kInsertedOptionStart = "\topt ( celllookedge";
constexpr std::string_view kSpecularLine = "\tspc ( 0.000 0.100 0.000 )";
constexpr std::string_view kBlockEnd = "}";

// Line kinds are told after the indentation: every character of code 0 to 32.
std::string_view Trimmed(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) {
        ++start;
    }
    return line.substr(start);
}

}  // namespace

bool AtrRewriter::Rewrite(LineReader& in, LineWriter& out) {
    m_changed = false;
    std::uint64_t block = 0;
    // A Ctrl-Z is an end-of-file mark only where a block would begin.
    while (!in.AtEndMark()) {
        m_listener.BlockStarted(++block);
        RewriteBlock(in, out);
    }
    // The mark and what follows it are not written.
    return m_changed || !in.Verbatim() || !in.AtEnd();
}

void AtrRewriter::RewriteBlock(LineReader& in, LineWriter& out) {
    bool optionSeen = false;
    std::string_view line;
    // Input that ends inside a block ends the block too: all lines read are still written.
    while (!in.AtEnd()) {
        m_listener.LineRead();
        in.ReadLine(line);
        if (!WriteConverted(line, optionSeen, out)) {
            m_changed = true;
        }
        // Only an unindented brace alone ends a block; an indented one is a closing line.
        if (line == kBlockEnd) {
            break;
        }
    }
    m_listener.BlockEnded();
}

bool AtrRewriter::WriteConverted(std::string_view line, bool& optionSeen, LineWriter& out) const {
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.starts_with(kOptionPrefix)) {
        optionSeen = true;
        const auto keyword = line.find(kKeyword);
        if (keyword == std::string_view::npos) {
            // Without the keyword the line's last character goes: normally its closing ")",
            // which the option text brings back.
            out.Write(line.substr(0, line.size() - 1));
            out.Write(kKeyword);
            out.WriteLine(m_edgeOptions);
            return false;
        }
        out.Write(line.substr(0, keyword));
        out.Write(kKeyword);
        out.WriteLine(m_edgeOptions);
        const std::string_view options = line.substr(keyword + kKeyword.size());
        return options == m_edgeOptions;
    }
    if (trimmed.starts_with('}') && !optionSeen) {
        out.Write(kInsertedOptionStart);
        out.WriteLine(m_edgeOptions);
        out.WriteLine(kBlockEnd);
        return false;
    }
    if (trimmed.starts_with(kSpecularPrefix)) {
        out.WriteLine(kSpecularLine);
        return line == kSpecularLine;
    }
    out.WriteLine(line);
    return true;
}

}  // namespace brelvo
