#include <gtest/gtest.h>

#include "InOutError.h"

namespace brelvo {
namespace {

// The messages users see, by code: the system's own codes as the desktop programs have always
// shown them, the tool's refusals in words.
TEST(InOutErrorTest, MessagesByCode) {
    struct Case {
        int code;
        const char* detail;
        const char* message;
    } const cases[] = {
        {4, "", "オープンしたファイルが多すぎます"},
        {32, "", "I/O エラー (32)"},
        {112, "", "I/O エラー (112)"},
        {InOutError::kNameTooShort, "", "ファイル名が短すぎてバックアップ名を作れません"},
        {InOutError::kFileChanged, "", "変換中に別のプログラムがファイルを変更しました"},
        {InOutError::kGroupNotKept, "render", "変換後のファイルに元のグループ render を付けられません"},
        {InOutError::kBackupOfAnotherUser, "kim",
         "バックアップは別のユーザー (kim) のファイルです。そのままにします"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(InOutError::MessageFor(c.code, c.detail), c.message);
        EXPECT_EQ(std::string(InOutError(c.code, c.detail).what()), c.message);
    }
}

}  // namespace
}  // namespace brelvo
