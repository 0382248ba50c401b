/*
 * Checks the command line's texts in English and Japanese. It covers choosing the language from a
 * locale name, summaries of a conversion, a check and a restore with their singular and plural
 * forms, the check lines scripts read, and the text for a failed file. Failed-file texts are built
 * from an exception_ptr that holds an InOutError or another exception.
 */
#include <gtest/gtest.h>

#include <new>

#include "InOutError.h"
#include "Messages.h"

namespace brelvo {
namespace {

// Under "ja", "ja_JP.UTF-8" and "ja_JP.eucJP" the texts are Japanese whatever the encoding; C,
// C.UTF-8, POSIX and other languages' locales all give English.
TEST(MessagesTest, JapaneseOnlyUnderAJapaneseLocale) {
    const std::pair<const char*, Messages::Language> cases[] = {
        {"ja_JP.UTF-8", Messages::Language::Japanese}, {"ja_JP.eucJP", Messages::Language::Japanese},
        {"ja", Messages::Language::Japanese},          {"C", Messages::Language::English},
        {"C.UTF-8", Messages::Language::English},      {"POSIX", Messages::Language::English},
        {"en_US.UTF-8", Messages::Language::English},  {"de_DE.UTF-8", Messages::Language::English},
    };
    for (const auto& [locale, language] : cases) {
        // Streaming the locale name labels whichever case fails.
        EXPECT_EQ(Messages::LanguageOfLocale(locale), language) << locale;
    }
}

// Each case is checked in both languages with the same counts, so the two texts must agree on
// which clauses appear.
TEST(MessagesTest, SummarySaysWhatWasDone) {
    struct Case {
        std::size_t converted;
        std::size_t unchanged;
        bool backups;
        // The count of files not converted adds a clause only when it is above zero: 1 gives "left
        // as it was", 2 gives "left as they were".
        std::size_t left;
        const char* english;
        // The backup clause sits apart from the counts in each language. For {2, 1, true, 0},
        // English puts "backups kept" last, while Japanese puts "(バックアップあり)" straight after the
        // converted count.
        const char* japanese;
    } const cases[] = {
        {3, 0, true, 0, "3 files converted, backups kept", "3 個のファイルを変換しました (バックアップあり)"},
        {1, 0, false, 0, "1 file converted", "1 個のファイルを変換しました"},
        {1, 0, true, 0, "1 file converted, backup kept", "1 個のファイルを変換しました (バックアップあり)"},
        {1, 0, false, 2, "1 file converted, 2 left as they were",
         "1 個のファイルを変換しました。2 個は変換していません"},
        {0, 0, true, 1, "0 files converted, 1 left as it was",
         "0 個のファイルを変換しました。1 個は変換していません"},
        // Files converted already are left as they were, and counted apart.
        {2, 1, true, 0, "2 files converted, 1 unchanged (converted already), backups kept",
         "2 個のファイルを変換しました (バックアップあり)。1 個は変換済みのため変更していません"},
        {0, 2, false, 1, "0 files converted, 2 unchanged (converted already), 1 left as it was",
         "0 個のファイルを変換しました。2 個は変換済みのため変更していません。1 個は変換していません"},
    };
    for (const auto& c : cases) {
        // The English text names the case for both checks that follow.
        SCOPED_TRACE(c.english);
        EXPECT_EQ(Messages(Messages::Language::English).Summary(c.converted, c.unchanged, c.backups, c.left),
                  c.english);
        EXPECT_EQ(Messages(Messages::Language::Japanese).Summary(c.converted, c.unchanged, c.backups, c.left),
                  c.japanese);
    }
}

// CheckSummary takes the changed count and then the total; RestoreSummary takes the restored count
// and then the count left alone.
TEST(MessagesTest, CheckAndRestoreSummariesCountRight) {
    const Messages english(Messages::Language::English);
    const Messages japanese(Messages::Language::Japanese);
    // The noun follows the total, not the first number: 0 of 1 gives "file", and 2 of 3 gives
    // "files".
    EXPECT_EQ(english.CheckSummary(0, 1), "0 of 1 file would change");
    EXPECT_EQ(english.CheckSummary(2, 3), "2 of 3 files would change");
    EXPECT_EQ(japanese.CheckSummary(2, 3), "3 個のうち 2 個のファイルが変換で変わります");
    EXPECT_EQ(english.RestoreSummary(1, 0), "1 file restored from its backup");
    // Two restored files read "their backups", while one reads "its backup".
    EXPECT_EQ(english.RestoreSummary(2, 1), "2 files restored from their backups, 1 left as it was");
    EXPECT_EQ(japanese.RestoreSummary(0, 2),
              "0 個のファイルをバックアップから戻しました。2 個は戻していません");
}

// The lines scripts read do not follow the locale.
TEST(MessagesTest, CheckLinesAreTheSameInEveryLanguage) {
    // CheckLine is static and takes no language, so its text is the same under every locale;
    // Japanese in the name passes through.
    EXPECT_EQ(Messages::CheckLine(true, "材質.atr"), "would change: 材質.atr");
    EXPECT_EQ(Messages::CheckLine(false, "a.atr"), "unchanged: a.atr");
}

// What happened to a file, said in both languages: not the desktop program's general texts
// (a missing folder is no "invalid file name"), and a restore is no conversion.
TEST(MessagesTest, FailuresSayWhatHappened) {
    struct Case {
        int code;
        // The flag picks restore wording over conversion wording, as kFileChanged shows with
        // "conversion" against "restore".
        bool restoring;
        const char* english;
        const char* japanese;
    } const cases[] = {
        {InOutError::kPathNotFound, false, "folder not found", "フォルダーが見つかりません"},
        {InOutError::kFileNotFound, false, "file not found", "ファイルが見つかりません"},
        {InOutError::kIsAFolder, false, "is a folder", "フォルダーです"},
        {InOutError::kOwnBackupName, false, "the file would be its own backup (.BAK)",
         "ファイル自身がバックアップ (.BAK) になってしまいます"},
        {InOutError::kDiskFull, false, "disk full", "ディスクがいっぱいです"},
        {InOutError::kFileChanged, false, "another program changed the file during the conversion",
         "変換中に別のプログラムがファイルを変更しました"},
        {InOutError::kFileChanged, true, "another program changed the file during the restore",
         "復元中に別のプログラムがファイルを変更しました"},
        {InOutError::kInterrupted, true, "the restore was interrupted", "復元が中断されました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        // Failure takes an exception_ptr, so each code is wrapped as a thrown InOutError would be.
        const auto failure = std::make_exception_ptr(InOutError(c.code));
        EXPECT_EQ(Messages(Messages::Language::English).Failure(failure, c.restoring), c.english);
        EXPECT_EQ(Messages(Messages::Language::Japanese).Failure(failure, c.restoring), c.japanese);
    }
}

// A file's failure in the user's language, with what the message names (an attribute that
// could not be kept).
TEST(MessagesTest, FailuresKeepTheirDetail) {
    const auto failure = std::make_exception_ptr(InOutError(InOutError::kAttributeNotKept, "user.origin"));
    // Only the named attribute's presence is checked here, not the wording around it.
    EXPECT_NE(Messages(Messages::Language::English).Failure(failure).find("user.origin"), std::string::npos);
    EXPECT_NE(Messages(Messages::Language::Japanese).Failure(failure).find("user.origin"), std::string::npos);
    // A backup another user owns is theirs, which a restore must say as a conversion does.
    const auto foreign = std::make_exception_ptr(InOutError(InOutError::kBackupOfAnotherUser, "alice"));
    // With restoring set, the owner's name from the error appears in parentheses in both
    // languages.
    EXPECT_EQ(Messages(Messages::Language::English).Failure(foreign, true),
              "the backup belongs to another user (alice) and is left alone");
    EXPECT_EQ(Messages(Messages::Language::Japanese).Failure(foreign, true),
              "バックアップは別のユーザー (alice) のファイルです。そのままにします");
    // Called without a restoring flag on an exception that is not an InOutError, bad_alloc still
    // gets a text of its own.
    EXPECT_EQ(Messages(Messages::Language::English).Failure(std::make_exception_ptr(std::bad_alloc())),
              "not enough memory");
}

}  // namespace
}  // namespace brelvo
