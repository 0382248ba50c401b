#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "FailureText.h"
#include "InOutError.h"

namespace brelvo {
namespace {

TEST(FailureTextTest, FullStopOnlyAfterCharactersAboveThePoint) {
    const std::pair<const char*, const char*> cases[] = {
        {"ファイルが見つかりません", "ファイルが見つかりません."},
        {"I/O エラー (112)", "I/O エラー (112)"},
        {"done.", "done."},
        {"stop!", "stop!"},
        {"trailing ", "trailing "},
        {"a/b", "a/b."},
        {"Z", "Z."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(WithFullStop(message), shown) << message;
    }
}

TEST(FailureTextTest, EveryKindOfFailureHasAText) {
    EXPECT_EQ(FailureText(std::make_exception_ptr(InOutError(5))), "ファイルへのアクセスが拒否されました.");
    EXPECT_EQ(FailureText(std::make_exception_ptr(std::bad_alloc())), "メモリが不足しています.");
    EXPECT_EQ(FailureText(std::make_exception_ptr(42)), "予期しないエラーが発生しました.");
}

}  // namespace
}  // namespace brelvo
