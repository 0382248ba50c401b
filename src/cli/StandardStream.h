#pragma once

#include <cstdio>
#include <string_view>

namespace brelvo {

// Standard output or standard error as the converter writes to them: UTF-8 text, which a
// Windows console is given as wide characters (whatever its code page), and Windows files and
// pipes in the console's code page; elsewhere files and pipes get the bytes as they are.
class StandardStream {
public:
    explicit StandardStream(std::FILE* stream) : m_stream(stream) {}

    // A terminal or console the user watches, rather than a file or a pipe.
    bool IsTerminal() const;
    // The terminal's width in columns; 80 where it cannot be told.
    int Columns() const;
    // Writes the text at once; false when it could not (a full disk, a closed pipe).
    bool Write(std::string_view text);

private:
    std::FILE* m_stream;
};

}  // namespace brelvo
