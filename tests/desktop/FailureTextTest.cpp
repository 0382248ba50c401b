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

// The command line tells these cases apart; the windows keep the texts they always showed.
TEST(FailureTextTest, SpecificFileErrorsShowTheGeneralText) {
    const std::pair<int, const char*> cases[] = {
        {InOutError::kIsAFolder, "ファイルへのアクセスが拒否されました."},
        {InOutError::kBackupIsAFolder, "ファイルへのアクセスが拒否されました."},
        {InOutError::kOwnBackupName, "不正なファイル名です."},
    };
    for (const auto& [code, shown] : cases) {
        EXPECT_EQ(FailureText(std::make_exception_ptr(InOutError(code))), shown) << code;
    }
}

}  // namespace
}  // namespace brelvo
