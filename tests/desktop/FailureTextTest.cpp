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

// A restore's box names a file without a backup, and says what was disturbed in a restore's
// words; other failures read as in a conversion.
TEST(FailureTextTest, RestoreFailuresNameTheFileAndSayRestore) {
    const std::string file = std::string("scenes") + "/" + "部屋.atr";
    const struct {
        std::exception_ptr failure;
        const char* shown;
    } cases[] = {
        {std::make_exception_ptr(InOutError(InOutError::kNoBackup, "scenes/部屋.BAK")),
         "部屋.atr にはバックアップ 部屋.BAK がありません."},
        {std::make_exception_ptr(InOutError(InOutError::kFileChanged)),
         "復元中に別のプログラムがファイルを変更しました."},
        {std::make_exception_ptr(InOutError(InOutError::kAccessDenied)),
         "ファイルへのアクセスが拒否されました."},
        {std::make_exception_ptr(std::bad_alloc()), "メモリが不足しています."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RestoreFailureText(c.failure, file), c.shown);
    }
}

}  // namespace
}  // namespace brelvo
