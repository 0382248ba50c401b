#include <gtest/gtest.h>

#include "UriList.h"

namespace brelvo {
namespace {

TEST(UriListTest, LocalFilesAsTheBytesOfTheirNames) {
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> files;
    } const cases[] = {
        {"plain", "file:///tmp/a.atr\r\n", {"/tmp/a.atr"}},
        {"several, last line without a line end", "file:///a.atr\r\nfile:///b.ATR", {"/a.atr", "/b.ATR"}},
        {"blanks and UTF-8 Japanese", "file:///x/my%20%E6%9D%90%E8%B3%AA.atr\n", {"/x/my 材質.atr"}},
        {"Shift-JIS bytes stay as they are",
         "file:///x/%83%65%83%58%83%67.atr\r\n",
         {"/x/\x83\x65\x83\x58\x83\x67.atr"}},
        {"localhost and the short form", "file://localhost/a.atr\r\nfile:/b.atr\r\n", {"/a.atr", "/b.atr"}},
        {"comments, remote and other schemes are left out",
         "# from a file "
         "manager\r\nhttps://example.org/r.atr\r\nfile://server/share/s.atr\r\nfile:///ok.atr\r\n",
         {"/ok.atr"}},
        {"a percent sign that encodes nothing stays", "file:///100%.atr\r\n", {"/100%.atr"}},
        // The name is refused when it is converted; cut at the NUL it would name another file.
        {"a NUL stays in the name", "file:///d/notes%00x.atr\r\n", {std::string("/d/notes\0x.atr", 14)}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalFilesFromUriList(c.list), c.files);
    }
}

}  // namespace
}  // namespace brelvo
