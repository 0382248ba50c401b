#include "Messages.h"

#include <new>

#include "InOutError.h"

namespace brelvo {

namespace {

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

Messages::Language Messages::LanguageOfLocale(const std::string& locale) {
    return locale.starts_with("ja") ? Language::Japanese : Language::English;
}

std::string Messages::CheckLine(bool wouldChange, const std::string& file) {
    return (wouldChange ? "would change: " : "unchanged: ") + file;
}

std::string Messages::Help() const {
    if (m_language == Language::Japanese) {
        return "使い方: brelvo-convert [--preset=N] [--rate=R] [--keep-backup] [--any-name] [--recursive]\n"
               "                       [--verbose] ファイル...\n"
               "        brelvo-convert --check [--preset=N] [--rate=R] [--any-name] [--recursive]\n"
               "                       [--verbose] ファイル...\n"
               "        brelvo-convert --restore [--any-name] [--recursive] [--verbose] ファイル...\n"
               "        brelvo-convert --print-options [--preset=N] [--rate=R]\n"
               "\n"
               "属性ファイル (.atr) をセルアニメ調レンダリング用にその場で書き換えます。各ブロックに\n"
               "輪郭線のオプションを入れ、スペキュラ行を固定の低スペキュラ行に置き換えます。書き出す\n"
               "行の改行はすべて CR LF です。変換後の内容は元のファイルの隣に書き、ディスクに書き込んで\n"
               "から一度に元のファイルと置き換えます (アクセス権は元のまま)。変換中に別のプログラムが\n"
               "変更したファイルや、別の変換が処理中のファイルには手を付けません。\n"
               "\n"
               "  --preset=N       シェーディングのプリセット 1～4 (既定は 4)\n"
               "  --rate=R         輪郭線の比率。0.003、-0.005、1E-5、1e+300 のような 10 進数\n"
               "                   (既定は 0.003)。メインウィンドウの欄の数の 1000 分の 1 です\n"
               "  --keep-backup    変換前の内容をバックアップとして残します。名前はファイル名の\n"
               "                   最後の 4 文字を \".BAK\" に替えたものです (前のものは置き換えます)\n"
               "  --check          何も書き換えず、変換で変わるファイルを標準出力に一覧します\n"
               "                   (どの言語でも \"would change: ファイル\" の形です)\n"
               "  --restore        バックアップを元の場所に戻します。置き換えた内容がバックアップ\n"
               "                   になるので、もう一度 --restore すると元に戻ります\n"
               "  --recursive      指定したフォルダーとそのサブフォルダーの .atr ファイルを名前の\n"
               "                   順に処理します。フォルダーへのリンクはたどりません\n"
               "  --any-name       名前が .atr で終わらない指定のファイルも処理します\n"
               "                   (付けないと拒否します)\n"
               "  --verbose        処理したファイルを 1 つずつ表示します\n"
               "  --print-options  \"celllookedge\" の後に書くオプションの文字列を表示して終了します\n"
               "  --help           この使い方を表示します\n"
               "  --version        バージョンを表示します\n"
               "オプションは --opt=値 とも --opt 値 とも書けます。\"--\" の後はすべてファイル名です。\n"
               "\n"
               "ファイルは指定の順に処理し、同じファイルは 1 回だけ処理します。変換と復元は最初の\n"
               "失敗で止まります (それまでのファイルは処理済み、失敗したファイルは元の内容のまま)。\n"
               "--check は次のファイルに進みます。端末では最後の行に結果を表示します。Ctrl-C などで\n"
               "止めると、処理中のファイルを元のまま (または完了させて) 終了し、その旨を表示します。\n"
               "メッセージは日本語のロケールでは日本語、それ以外では英語です。\n"
               "終了ステータス: 0 すべて変換または復元した、1 失敗した、2 使い方の誤り。\n"
               "--check では: 0 変わるファイルなし、1 変わるファイルあり、2 使い方の誤りか\n"
               "読めないファイルあり。\n";
    }
    return "Usage: brelvo-convert [--preset=N] [--rate=R] [--keep-backup] [--any-name] [--recursive]\n"
           "                      [--verbose] FILE...\n"
           "       brelvo-convert --check [--preset=N] [--rate=R] [--any-name] [--recursive]\n"
           "                      [--verbose] FILE...\n"
           "       brelvo-convert --restore [--any-name] [--recursive] [--verbose] FILE...\n"
           "       brelvo-convert --print-options [--preset=N] [--rate=R]\n"
           "\n"
           "Prepares attribute files (.atr) for cel-shaded rendering, in place: every block gets the\n"
           "edge-shading options, every specular line the fixed low-specular line; every line written\n"
           "ends in CR LF. The converted file is written beside the original and replaces it in one\n"
           "step once it is on the disk, with the original's permissions; a file another program\n"
           "changes meanwhile, or another conversion holds, is left alone.\n"
           "\n"
           "  --preset=N       shading-band preset 1 to 4 (default 4)\n"
           "  --rate=R         outline rate, a decimal number such as 0.003, -0.005, 1E-5 or 1e+300\n"
           "                   (default 0.003): the main window's box sets its number / 1000\n"
           "  --keep-backup    keep each file's previous content as its backup: the name less its\n"
           "                   last four characters, then \".BAK\" (replacing an earlier one)\n"
           "  --check          write nothing; list the files a conversion would change\n"
           "                   (\"would change: FILE\" on standard output, in every language)\n"
           "  --restore        put each file's backup back in its place; the content it replaces\n"
           "                   becomes the backup, so a second --restore undoes the first\n"
           "  --recursive      take the .atr files in each folder named and in its sub-folders,\n"
           "                   in the order of their names; links to folders are not followed\n"
           "  --any-name       take files named whose names do not end in .atr too (refused\n"
           "                   otherwise)\n"
           "  --verbose        list each file as it is handled\n"
           "  --print-options  print the option text written after \"celllookedge\", then exit\n"
           "  --help           show this help\n"
           "  --version        show the version\n"
           "Options may be written as --opt=value or --opt value; after \"--\" all are files.\n"
           "\n"
           "Files are handled in order, a file named twice once. The first failure stops a conversion\n"
           "or a restore (files before it stay done, the failing file keeps its content under its own\n"
           "name); --check goes on to the next file. On a terminal the last line says what was done.\n"
           "A stop (Ctrl-C) ends the run after the file in hand, which stays as it was or completes,\n"
           "and says which files were done.\n"
           "Messages are in Japanese under a Japanese locale, in English otherwise.\n"
           "Exit status: 0 all files converted or restored, 1 one failed, 2 usage error.\n"
           "With --check: 0 no file would change, 1 some would, 2 usage error or a file not read.\n";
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
            return japanese ? "輪郭線の比率 " + quoted +
                                  " は数ではありません: 0.003、-0.005、1E-5 のように書きます"
                            : "invalid rate " + quoted +
                                  ": expected a decimal number such as 0.003, -0.005 or 1E-5";
        case Problem::RateTooLarge:
            return japanese ? "輪郭線の比率 " + quoted + " は大きすぎます: 扱える大きさは約 1.8E308 までです"
                            : "rate " + quoted + " too large: a rate can be at most about 1.8E308 in size";
        case Problem::PrintOptionsAlone:
            return japanese ? "--print-options に付けられるのは --preset と --rate だけです "
                              "(ファイルも付けられません)"
                            : "--print-options takes no files and no options but --preset and --rate";
        case Problem::NoFiles:
            return japanese ? "変換するファイルがありません" : "no files to convert";
        case Problem::NotAnAtrName:
            return japanese
                       ? quoted +
                             " は属性ファイル (.atr) ではありません。それでも変換するには --any-name "
                             "を付けます"
                       : quoted + " is not an attribute file (.atr); give --any-name to convert it anyway";
        case Problem::IsAFolder:
            return japanese
                       ? quoted +
                             " はフォルダーです。中の .atr ファイルをサブフォルダーまで処理するには "
                             "--recursive を付けます"
                       : quoted +
                             " is a folder; give --recursive for the .atr files in it and its sub-folders";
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

std::string Messages::Failure(std::exception_ptr failure, bool restoring) const {
    const bool japanese = m_language == Language::Japanese;
    try {
        std::rethrow_exception(failure);
    } catch (const InOutError& error) {
        if (restoring && error.code() == InOutError::kFileChanged) {
            return japanese ? InOutError::RestoreMessageFor(error.code())
                            : "another program changed the file during the restore";
        }
        if (restoring && error.code() == InOutError::kInterrupted) {
            return japanese ? InOutError::RestoreMessageFor(error.code()) : "the restore was interrupted";
        }
        if (!japanese) {
            return InOutError::EnglishMessageFor(error.code(), error.detail());
        }
        // The desktop programs' Japanese texts are those of the system's messages, which say
        // little for these: the command line says what happened.
        switch (error.code()) {
            case InOutError::kPathNotFound:
                return "フォルダーが見つかりません";
            case InOutError::kIsAFolder:
                return "フォルダーです";
            case InOutError::kBackupIsAFolder:
                return "バックアップ名 (.BAK) がフォルダーです";
            case InOutError::kOwnBackupName:
                return "ファイル自身がバックアップ (.BAK) になってしまいます";
            case InOutError::kSharingViolation:
                return "別のプログラムが使用中です";
            case InOutError::kDiskFull:
                return "ディスクがいっぱいです";
            case InOutError::kFileTooLarge:
                return "ファイルが大きすぎます";
            case InOutError::kIoDevice:
                return "デバイスの入出力エラーです";
            default:
                return error.what();
        }
    } catch (const std::bad_alloc&) {
        // A line's indentation of mixed characters is kept aside up to a bound, and the system
        // may refuse memory; the file is then left as it was.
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

std::string Messages::Block() const {
    return m_language == Language::Japanese ? "ブロック" : "block";
}

std::string Messages::Unchanged(const std::string& file) const {
    return (m_language == Language::Japanese ? "変換済みのため変更なし: "
                                             : "unchanged (converted already): ") +
           file;
}

std::string Messages::AlreadyConverted(const std::string& file) const {
    return (m_language == Language::Japanese ? "変換済み (同じファイル): "
                                             : "already converted (the same file): ") +
           file;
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

std::string Messages::Summary(std::size_t converted, std::size_t unchanged, bool backupsKept,
                              std::size_t leftAsTheyWere) const {
    const std::string count = std::to_string(converted);
    const std::string same = std::to_string(unchanged);
    const std::string left = std::to_string(leftAsTheyWere);
    backupsKept = backupsKept && converted > 0;
    if (m_language == Language::Japanese) {
        std::string text = count + " 個のファイルを変換しました" + (backupsKept ? " (バックアップあり)" : "");
        if (unchanged > 0) {
            text += "。" + same + " 個は変換済みのため変更していません";
        }
        return leftAsTheyWere > 0 ? text + "。" + left + " 個は変換していません" : text;
    }
    std::string text = count + (converted == 1 ? " file" : " files") + " converted";
    if (unchanged > 0) {
        text += ", " + same + " unchanged (converted already)";
    }
    if (backupsKept) {
        text += converted == 1 ? ", backup kept" : ", backups kept";
    }
    if (leftAsTheyWere > 0) {
        text += ", " + left + " left as " + (leftAsTheyWere == 1 ? "it was" : "they were");
    }
    return text;
}

std::string Messages::StoppedAfter(const std::string& lastDone) const {
    if (m_language == Language::Japanese) {
        return lastDone.empty() ? "最初のファイルを終える前に中断しました" : lastDone + " の後で中断しました";
    }
    return lastDone.empty() ? "stopped before the first file was done" : "stopped after " + lastDone;
}

}  // namespace brelvo
