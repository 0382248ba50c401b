/*
 * Checks that Printable keeps ordinary and multibyte text as it is, and writes C0 controls, DEL
 * and a UTF-8 encoded C1 control as \xNN with capital hex digits.
 */
#include <gtest/gtest.h>

#include "Printable.h"

namespace brelvo {
namespace {

TEST(PrintableTest, EscapesWhatATerminalWouldObey) {
    // "\xC2\x9B" is escaped as two bytes, yet "\xC2\xA0" with the same lead byte stays, because
    // only the control code point is escaped.
    const std::pair<std::string, std::string> cases[] = {
        {"scene.atr", "scene.atr"},
        {"材質 1.atr", "材質 1.atr"},
        {"\x83\x65\x83\x58.atr", "\x83\x65\x83\x58.atr"},  // Shift-JIS bytes are no controls
        {"a\x1b]0;pwned\x07.atr", "a\\x1B]0;pwned\\x07.atr"},
        {"clear\x1b[2J", "clear\\x1B[2J"},
        {"line\nbreak\r\t\x7f", "line\\x0Abreak\\x0D\\x09\\x7F"},
        {"c1 \xc2\x9b"
         "2J",
         "c1 \\xC2\\x9B2J"},
        {"\xc2\xa0no-break space", "\xc2\xa0no-break space"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Printable(text), shown);
    }
}

}  // namespace
}  // namespace brelvo
