#include "Messages.h"

#include <cstdlib>
#include <new>

#include "InOutError.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace brelvo {

namespace {

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

Messages::Language Messages::UserLanguage() {
#ifdef _WIN32
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::Japanese
                                                                      : Language::English;
#else
    // The first of these that is set decides, as it does for every program's messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return LanguageOfLocale(value);
        }
    }
    return Language::English;
#endif
}

Messages::Language Messages::LanguageOfLocale(const std::string& locale) {
    return locale.starts_with("ja") ? Language::Japanese : Language::English;
}

std::string Messages::UsageText(Language language, UsageError::Problem problem, const std::string& argument) {
    using Problem = UsageError::Problem;
    const bool japanese = language == Language::Japanese;
    const std::string quoted = Quoted(argument);
    switch (problem) {
        case Problem::UnknownOption:
            return japanese ? "不明なオプションです: " + quoted : "unknown option " + quoted;
        case Problem::NeedsValue:
            return japanese ? "オプション " + quoted + " には値が必要です"
                            : "option " + quoted + " needs a value";
        case Problem::TakesNoValue:
            return japanese ? "オプション " + quoted + " は値を取りません"
                            : "option " + quoted + " takes no value";
        case Problem::InvalidPreset:
            return japanese ? "プリセット " + quoted + " はありません: 1, 2, 3, 4 のどれかです"
                            : "invalid preset " + quoted + ": expected 1, 2, 3 or 4";
        case Problem::InvalidRate:
            return japanese ? "輪郭線の比率 " + quoted + " は数ではありません: 0.003 のように書きます"
                            : "invalid rate " + quoted + ": expected a decimal number such as 0.003";
        case Problem::RateOutOfRange:
            return japanese ? "輪郭線の比率 " + quoted + " は範囲外です: 0 から 0.999 まで"
                            : "rate " + quoted + " out of range: allowed are 0 to 0.999";
        case Problem::PrintOptionsAlone:
            return japanese ? "--print-options にはファイルも --keep-backup も --any-name も付けられません"
                            : "--print-options takes no files, no --keep-backup and no --any-name";
        case Problem::NoFiles:
            return japanese ? "変換するファイルがありません" : "no files to convert";
        case Problem::NotAnAtrName:
            return japanese
                       ? quoted +
                             " は属性ファイル (.atr) ではありません。それでも変換するには --any-name "
                             "を付けます"
                       : quoted + " is not an attribute file (.atr); give --any-name to convert it anyway";
        case Problem::NoMatch:
            return japanese ? quoted + " に合うファイルがありません" : "no file matches " + quoted;
        case Problem::NotWithCheck:
            return japanese ? "--check はファイルを変えません: " + quoted + " は付けられません"
                            : "--check changes no file: " + quoted + " cannot go with it";
        case Problem::NotWithRestore:
            return japanese ? "--restore はバックアップを戻すだけです: " + quoted + " は付けられません"
                            : "--restore only puts backups back: " + quoted + " cannot go with it";
    }
    return argument;
}

std::string Messages::Usage(const UsageError& error) const {
    return UsageText(m_language, error.Reason(), error.Argument());
}

std::string Messages::TryHelp() const {
    return m_language == Language::Japanese ? "使い方は 'brelvo-convert --help' で表示します。"
                                            : "Try 'brelvo-convert --help'.";
}

std::string Messages::Failure(std::exception_ptr failure) const {
    const bool japanese = m_language == Language::Japanese;
    try {
        std::rethrow_exception(failure);
    } catch (const InOutError& error) {
        return japanese ? error.what() : InOutError::EnglishMessageFor(error.code(), error.detail());
    } catch (const std::bad_alloc&) {
        // A line is held whole, so a file of one giant line can exhaust memory; the file is
        // then left as it was.
        return japanese ? "メモリが不足しています" : "not enough memory";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return japanese ? "予期しないエラーが発生しました" : "unexpected error";
    }
}

std::string Messages::CannotWriteOutput(const std::string& reason) const {
    return (m_language == Language::Japanese ? "標準出力に書き込めません: "
                                             : "cannot write to standard output: ") +
           reason;
}

std::string Messages::Converted(const std::string& file, const std::string& backup) const {
    if (m_language == Language::Japanese) {
        return "変換しました: " + file + (backup.empty() ? "" : " (バックアップ: " + backup + ")");
    }
    return "converted: " + file + (backup.empty() ? "" : " (backup: " + backup + ")");
}

std::string Messages::AlreadyConverted(const std::string& file) const {
    return (m_language == Language::Japanese ? "変換済み (同じファイル): "
                                             : "already converted (the same file): ") +
           file;
}

std::string Messages::WouldChange(const std::string& file) const {
    return (m_language == Language::Japanese ? "変換で変わります: " : "would change: ") + file;
}

std::string Messages::Unchanged(const std::string& file) const {
    return (m_language == Language::Japanese ? "変換しても変わりません: " : "unchanged: ") + file;
}

std::string Messages::Restored(const std::string& file, const std::string& backup) const {
    if (m_language == Language::Japanese) {
        return "バックアップから戻しました: " + file + " (置き換えた内容は " + backup + " に)";
    }
    return "restored: " + file + " (the content it replaced is now " + backup + ")";
}

std::string Messages::AlreadyRestored(const std::string& file) const {
    return (m_language == Language::Japanese ? "戻し済み (同じファイル): "
                                             : "already restored (the same file): ") +
           file;
}

std::string Messages::CheckSummary(std::size_t wouldChange, std::size_t checked) const {
    const std::string count = std::to_string(wouldChange);
    const std::string of = std::to_string(checked);
    if (m_language == Language::Japanese) {
        return of + " 個のうち " + count + " 個のファイルが変換で変わります";
    }
    return count + " of " + of + (checked == 1 ? " file" : " files") + " would change";
}

std::string Messages::RestoreSummary(std::size_t restored, std::size_t leftAsTheyWere) const {
    const std::string count = std::to_string(restored);
    const std::string left = std::to_string(leftAsTheyWere);
    if (m_language == Language::Japanese) {
        std::string text = count + " 個のファイルをバックアップから戻しました";
        return leftAsTheyWere > 0 ? text + "。" + left + " 個は戻していません" : text;
    }
    std::string text = count + (restored == 1 ? " file" : " files") + " restored from " +
                       (restored == 1 ? "its backup" : "their backups");
    if (leftAsTheyWere > 0) {
        text += ", " + left + " left as " + (leftAsTheyWere == 1 ? "it was" : "they were");
    }
    return text;
}

std::string Messages::Summary(std::size_t converted, bool backupsKept, std::size_t leftAsTheyWere) const {
    const std::string count = std::to_string(converted);
    const std::string left = std::to_string(leftAsTheyWere);
    backupsKept = backupsKept && converted > 0;
    if (m_language == Language::Japanese) {
        std::string text = count + " 個のファイルを変換しました" + (backupsKept ? " (バックアップあり)" : "");
        return leftAsTheyWere > 0 ? text + "。" + left + " 個は変換していません" : text;
    }
    std::string text = count + (converted == 1 ? " file" : " files") + " converted";
    if (backupsKept) {
        text += converted == 1 ? ", backup kept" : ", backups kept";
    }
    if (leftAsTheyWere > 0) {
        text += ", " + left + " left as " + (leftAsTheyWere == 1 ? "it was" : "they were");
    }
    return text;
}

}  // namespace brelvo
