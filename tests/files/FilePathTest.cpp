#include <gtest/gtest.h>

#include "FilePath.h"

namespace brelvo {
namespace {

TEST(FilePathTest, FolderAndName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    } const cases[] = {
        {"scene.atr", ".", "scene.atr"},
        {"temp/_temp.atr", "temp", "_temp.atr"},
        {"/scene.atr", "/", "scene.atr"},
        {"/a/b/モデル.atr", "/a/b", "モデル.atr"},
        {"dir/", "dir", ""},
#ifdef _WIN32
        {"C:\\scene.atr", "C:\\", "scene.atr"},
        {"C:\\a\\b.atr", "C:\\a", "b.atr"},
        {"a/b\\c.atr", "a/b", "c.atr"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FilePath::FolderOf(c.path), c.folder);
        EXPECT_EQ(FilePath::NameOf(c.path), c.name);
    }
}

TEST(FilePathTest, AtrEndings) {
    for (const char* name : {"a.atr", "a.ATR", "a.AtR", ".atr", "/x/y z/モデル.atr"}) {
        EXPECT_TRUE(FilePath::HasAtrEnding(name)) << name;
    }
    for (const char* name : {"atr", "a.at", "a.atr ", "a.atrx", "a_atr", "a.ａｔｒ", ""}) {
        EXPECT_FALSE(FilePath::HasAtrEnding(name)) << name;
    }
}

}  // namespace
}  // namespace brelvo
