#include "AtrRewriter.h"

#include <algorithm>
#include <cstring>

namespace brelvo {

namespace {

constexpr std::string_view kKeyword = "celllookedge";
constexpr std::string_view kOptionPrefix = "opt ( ";  // the blank after "(" is part of it
constexpr std::string_view kSpecularPrefix = "spc (";
constexpr std::string_view kInsertedOptionStart = "\topt ( celllookedge";
constexpr std::string_view kSpecularLine = "\tspc ( 0.000 0.100 0.000 )";
constexpr std::string_view kBlockEnd = "}";

// Follows text, piece by piece, against the text expected.
class Comparison {
public:
    explicit Comparison(std::string_view expected) : m_expected(expected) {}
    void Take(std::string_view text) {
        m_same = m_same &&
                 (text.empty() || (text.size() <= m_expected.size() - m_at &&
                                   std::memcmp(m_expected.data() + m_at, text.data(), text.size()) == 0));
        m_at += text.size();
    }
    bool Same() const { return m_same && m_at == m_expected.size(); }

private:
    std::string_view m_expected;
    std::size_t m_at = 0;
    bool m_same = true;
};

// Writes an option line's text up to the first "celllookedge", which may stand across pieces.
// It holds back the last characters given, which may begin the keyword; they always include
// the last one, which goes when the keyword never comes.
class KeywordSearch {
public:
    explicit KeywordSearch(LineWriter& out) : m_out(out) {}

    // Takes the next piece of the line; true when the keyword is complete in it, after being
    // what follows the keyword in the piece. Everything before the keyword is then written.
    bool Take(std::string_view piece, std::string_view& after) {
        if (piece.empty()) {
            return false;
        }
        return m_heldSize == 0 ? TakeFirst(piece, after) : TakeMore(piece, after);
    }

    // Without the keyword the line's last character goes: normally its closing ")", which the
    // option text brings back.
    void WriteAllButLast() {
        if (m_heldSize > 0) {
            m_out.Write(std::string_view(m_held, m_heldSize - 1));
        }
    }

private:
    static constexpr std::size_t kHeld = kKeyword.size() - 1;

    // Most option lines come whole in their first piece.
    bool TakeFirst(std::string_view piece, std::string_view& after) {
        const auto at = piece.find(kKeyword);
        if (at == std::string_view::npos) {
            Hold(piece);
            return false;
        }
        m_out.Write(piece.substr(0, at));
        after = piece.substr(at + kKeyword.size());
        return true;
    }

    bool TakeMore(std::string_view piece, std::string_view& after) {
        // An occurrence beginning in what is held ends in the piece's first characters.
        char joined[2 * kHeld];
        const std::size_t more = std::min(kHeld, piece.size());
        std::memcpy(joined, m_held, m_heldSize);
        std::memcpy(joined + m_heldSize, piece.data(), more);
        const auto joinedAt = std::string_view(joined, m_heldSize + more).find(kKeyword);
        if (joinedAt != std::string_view::npos) {
            m_out.Write(std::string_view(m_held, joinedAt));
            after = piece.substr(joinedAt + kKeyword.size() - m_heldSize);
            return true;
        }
        const auto at = piece.find(kKeyword);
        if (at != std::string_view::npos) {
            m_out.Write(std::string_view(m_held, m_heldSize));
            m_out.Write(piece.substr(0, at));
            after = piece.substr(at + kKeyword.size());
            return true;
        }
        Hold(piece);
        return false;
    }

    // Writes all but the last characters given so far, which are held.
    void Hold(std::string_view piece) {
        if (piece.size() >= kHeld) {
            m_out.Write(std::string_view(m_held, m_heldSize));
            m_out.Write(piece.substr(0, piece.size() - kHeld));
            std::memcpy(m_held, piece.data() + piece.size() - kHeld, kHeld);
            m_heldSize = kHeld;
            return;
        }
        const std::size_t total = m_heldSize + piece.size();
        if (total > kHeld) {
            const std::size_t leaving = total - kHeld;
            m_out.Write(std::string_view(m_held, leaving));
            std::memmove(m_held, m_held + leaving, m_heldSize - leaving);
            m_heldSize -= leaving;
        }
        std::memcpy(m_held + m_heldSize, piece.data(), piece.size());
        m_heldSize += piece.size();
    }

    LineWriter& m_out;
    char m_held[kHeld];
    std::size_t m_heldSize = 0;
};

}  // namespace

// A line's kind shows in its first characters after the indentation.
static_assert(AtrRewriter::kHeadSize == kOptionPrefix.size());

// The pieces of one line, as the reader hands them out, empty ones skipped.
class AtrRewriter::LinePieces {
public:
    explicit LinePieces(LineReader& in) : m_in(in) {}

    // The line's first piece; false for an empty line.
    bool First(std::string_view& piece) {
        if (!m_in.ReadPiece(piece, m_ended)) {
            m_ended = true;
            return false;
        }
        return !piece.empty() || Next(piece);
    }
    // The next piece; false once the line has ended.
    bool Next(std::string_view& piece) { return !m_ended && More(piece); }

    // True once the line's last piece was handed out.
    bool Ended() const { return m_ended; }

    void SkipRest() {
        std::string_view piece;
        while (Next(piece)) {
        }
    }

private:
    // Kept out of line: most lines come in one piece, and the way through them stays short.
    [[gnu::noinline]] bool More(std::string_view& piece) {
        while (!m_ended) {
            if (!m_in.ReadPiece(piece, m_ended)) {
                m_ended = true;
                return false;
            }
            if (!piece.empty()) {
                return true;
            }
        }
        return false;
    }

    LineReader& m_in;
    bool m_ended = false;
};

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
    // Input that ends inside a block ends the block too: all lines read are still written.
    while (!in.AtEnd()) {
        m_listener.LineRead();
        if (RewriteLine(in, out, optionSeen)) {
            break;
        }
    }
    m_listener.BlockEnded();
}

bool AtrRewriter::RewriteLine(LineReader& in, LineWriter& out, bool& optionSeen) {
    LinePieces line(in);
    std::string_view piece;
    // Line kinds are told after the indentation, every character of code 0 to 32, which some
    // rules drop: it is kept aside until the first other character.
    m_indentation.Clear();
    std::size_t indentation = 0;
    bool text = line.First(piece);
    while (text) {
        indentation = m_indentation.Take(piece, out);
        if (indentation < piece.size()) {
            break;
        }
        text = line.Next(piece);
    }
    if (!text) {
        // Empty, or indentation alone: copied.
        m_indentation.WriteTo(out);
        out.EndLine();
        return false;
    }
    // The line so far is its indentation, then gathered + rest: the head (the first characters
    // after the indentation, enough to tell the kind) and the rest of the piece it ended in.
    // Only a head that spans pieces is gathered; usually it stands in the piece, rest begins
    // with it, and so does the line, indentation included.
    std::string_view rest = piece.substr(indentation);
    std::string_view gathered;
    std::string_view head = rest.substr(0, kHeadSize);
    const bool inOnePiece = head.size() == kHeadSize || line.Ended();
    if (!inOnePiece) {
        m_indentation.Own(out);  // the next read replaces the piece it stands in
        std::size_t headSize = 0;
        piece = rest;
        do {
            const std::size_t n = std::min(kHeadSize - headSize, piece.size());
            std::memcpy(m_head + headSize, piece.data(), n);
            headSize += n;
            rest = piece.substr(n);
        } while (headSize < kHeadSize && line.Next(piece));
        gathered = head = std::string_view(m_head, headSize);
    }
    // Only an unindented brace alone ends a block; an indented one is a closing line. A head
    // shorter than the longest prefix is the whole line.
    const bool blockEnd = m_indentation.Size() == 0 && head == kBlockEnd;

    if (head.starts_with(kOptionPrefix)) {
        optionSeen = true;
        m_indentation.WriteTo(out);
        RewriteOptionLine(gathered, rest, line, out);
        return false;
    }
    if (head.starts_with('}') && !optionSeen) {
        m_indentation.Drop();
        line.SkipRest();
        out.Write(kInsertedOptionStart);
        out.WriteLine(m_edgeOptions);
        out.WriteLine(kBlockEnd);
        m_changed = true;
        return blockEnd;
    }
    if (head.starts_with(kSpecularPrefix)) {
        m_indentation.Drop();
        const bool oneTab = m_indentation.IsOneTab();
        Comparison same(kSpecularLine.substr(1));
        same.Take(gathered);
        same.Take(rest);
        while (line.Next(piece)) {
            same.Take(piece);
        }
        m_changed = m_changed || !oneTab || !same.Same();
        out.WriteLine(kSpecularLine);
        return false;
    }
    if (inOnePiece && m_indentation.Size() == indentation) {
        out.Write(piece);  // the line so far, indentation included, in one
    } else {
        m_indentation.WriteTo(out);
        out.Write(gathered);
        out.Write(rest);
    }
    while (line.Next(piece)) {
        out.Write(piece);
    }
    out.EndLine();
    return blockEnd;
}

void AtrRewriter::RewriteOptionLine(std::string_view gathered, std::string_view rest, LinePieces& line,
                                    LineWriter& out) {
    KeywordSearch search(out);
    std::string_view after;
    bool found = search.Take(gathered, after) || search.Take(rest, after);
    std::string_view piece;
    while (!found && line.Next(piece)) {
        found = search.Take(piece, after);
    }
    if (!found) {
        search.WriteAllButLast();
        out.Write(kKeyword);
        out.WriteLine(m_edgeOptions);
        m_changed = true;
        return;
    }
    // The keyword and everything after it are replaced; a file converted with these options
    // before keeps its bytes.
    out.Write(kKeyword);
    out.WriteLine(m_edgeOptions);
    Comparison same(m_edgeOptions);
    same.Take(after);
    while (line.Next(piece)) {
        same.Take(piece);
    }
    m_changed = m_changed || !same.Same();
}

}  // namespace brelvo
