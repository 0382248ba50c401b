#include "InOutError.h"

namespace brelvo {

InOutError::InOutError(int code) : std::runtime_error(MessageFor(code)), m_code(code) {}

std::string InOutError::MessageFor(int code) {
    switch (code) {
        case kFileNotFound:
            return "ファイルが見つかりません";
        case kPathNotFound:
            return "不正なファイル名です";
        case kTooManyOpenFiles:
            return "オープンしたファイルが多すぎます";
        case kAccessDenied:
            return "ファイルへのアクセスが拒否されました";
        case kNameTooShort:
            return "ファイル名が短すぎてバックアップ名を作れません";
        case kBackupNameTaken:
            return "バックアップ名がこの変換の別のファイルのバックアップと重なります";
        case kFileChanged:
            return "変換中に別のプログラムがファイルを変更しました";
        case kConversionRunning:
            return "このファイルは別の変換で処理中です";
        case kTemporaryNameTaken:
            return "変換用の一時ファイルの名前が別のフォルダーかファイルに使われています";
        case kTemporaryPathTooLong:
            return "パスが長すぎて変換用の一時ファイルを作れません";
        case kAppendOnlyFolder:
            return "フォルダーが追加専用のためファイルを置き換えられません";
        case kNameWindowsAlters:
            return "Windows では使えないファイル名です";
        default:
            return "I/O エラー (" + std::to_string(code) + ")";
    }
}

}  // namespace brelvo
