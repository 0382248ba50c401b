/*
 * Builds the text of each error once, when the exception is made, from its code and, for the codes
 * whose text names something, its detail. The code and detail are kept beside that text, so a
 * caller can render the same failure again through RestoreMessageFor or EnglishMessageFor. Several
 * tool codes reuse a general code's Japanese text, while the English texts keep them apart.
 */
#include "InOutError.h"

namespace brelvo {

// With no detail, the codes whose text splices one in, such as kNoBackup, get an empty name at
// that spot.
InOutError::InOutError(int code) : std::runtime_error(MessageFor(code)), m_code(code) {}

// The base is built before the members, so MessageFor reads detail before it is moved into
// m_detail.
InOutError::InOutError(int code, std::string detail)
    : std::runtime_error(MessageFor(code, detail)), m_code(code), m_detail(std::move(detail)) {}

// Codes that share a case share one text: kOwnBackupName reads as kPathNotFound does, and
// kIsAFolder and kBackupIsAFolder read as kAccessDenied does.
std::string InOutError::MessageFor(int code, const std::string& detail) {
    switch (code) {
        case kFileNotFound:
            return "ファイルが見つかりません";
        case kPathNotFound:
        case kOwnBackupName:
            return "不正なファイル名です";
        case kTooManyOpenFiles:
            return "オープンしたファイルが多すぎます";
        case kAccessDenied:
        case kIsAFolder:
        case kBackupIsAFolder:
            return "ファイルへのアクセスが拒否されました";
        case kNameTooShort:
            return "ファイル名が短すぎてバックアップ名を作れません";
        case kBackupNameTaken:
            return "バックアップ名がこの変換の別のファイルのバックアップと重なります";
        case kFileChanged:
            return "変換中に別のプログラムがファイルを変更しました";
        case kConversionRunning:
            return "このファイルは別の変換で処理中です";
        case kTemporaryPathTooLong:
            return "パスが長すぎて変換用の一時ファイルを作れません";
        case kAppendOnlyFolder:
            return "フォルダーが追加専用のためファイルを置き換えられません";
        case kNameWindowsAlters:
            return "Windows では使えないファイル名です";
        case kLockedByAnotherProgram:
            return "このファイルは別のプログラムがロックしています";
        case kOwnerNotKept:
            return "変換後のファイルに元の所有者を付けられません";
        // The detail goes into the sentence as given, with nothing added around it.
        case kAttributeNotKept:
            return "変換後のファイルに拡張属性 " + detail + " を付けられません";
        case kInterrupted:
            return "変換が中断されました";
        case kNoBackup:
            return "バックアップ " + detail + " がありません";
        case kBackupOfAnotherUser:
            return "バックアップは別のユーザー (" + detail + ") のファイルです。そのままにします";
        case kGroupNotKept:
            return "変換後のファイルに元のグループ " + detail + " を付けられません";
        case kUnfinishedRestore:
            return "中断された復元で置き換えられた内容が " + detail + " に残っています";
        // This covers every code without a case of its own, system codes included:
        // kSharingViolation, kDiskFull, kFileTooLarge and kIoDevice have English texts but no
        // Japanese one, so kDiskFull shows the general text ending in (112).
        default:
            return "I/O エラー (" + std::to_string(code) + ")";
    }
}

// Only kFileChanged and kInterrupted read differently for a restore. Every other code, detail
// included, gives exactly MessageFor's text.
std::string InOutError::RestoreMessageFor(int code, const std::string& detail) {
    switch (code) {
        case kFileChanged:
            return "復元中に別のプログラムがファイルを変更しました";
        case kInterrupted:
            return "復元が中断されました";
        default:
            return MessageFor(code, detail);
    }
}

// Every code that has a case in MessageFor also has one here, plus kSharingViolation, kDiskFull,
// kFileTooLarge and kIoDevice. kIsAFolder therefore reads as is a folder rather than as access
// denied.
std::string InOutError::EnglishMessageFor(int code, const std::string& detail) {
    switch (code) {
        case kFileNotFound:
            return "file not found";
        case kPathNotFound:
            return "folder not found";
        case kTooManyOpenFiles:
            return "too many open files";
        case kAccessDenied:
            return "access denied";
        case kSharingViolation:
            return "in use by another program";
        case kDiskFull:
            return "disk full";
        case kFileTooLarge:
            return "file too large";
        case kIoDevice:
            return "input/output error on the device";
        case kIsAFolder:
            return "is a folder";
        case kBackupIsAFolder:
            return "the backup name (.BAK) is a folder";
        case kOwnBackupName:
            return "the file would be its own backup (.BAK)";
        case kNameTooShort:
            return "name too short to make the backup name from (.BAK)";
        case kBackupNameTaken:
            return "another file of this run has the same backup name (.BAK)";
        case kFileChanged:
            return "another program changed the file during the conversion";
        case kConversionRunning:
            return "another conversion is working on this file";
        case kTemporaryPathTooLong:
            return "path too long for the conversion's temporary file";
        case kAppendOnlyFolder:
            return "the folder is append-only: the file cannot be replaced";
        case kNameWindowsAlters:
            return "a file name Windows cannot use";
        case kLockedByAnotherProgram:
            return "another program holds a lock on the file";
        case kOwnerNotKept:
            return "the converted file could not keep the file's owner";
        case kAttributeNotKept:
            return "the converted file could not keep the extended attribute " + detail;
        case kInterrupted:
            return "the conversion was interrupted";
        case kNoBackup:
            return "no backup to restore (" + detail + ")";
        case kBackupOfAnotherUser:
            return "the backup belongs to another user (" + detail + ") and is left alone";
        case kGroupNotKept:
            return "the converted file could not keep the file's group " + detail;
        case kUnfinishedRestore:
            return "an interrupted restore left the content it replaced in " + detail;
        // kGeneralFailure and kFileExists have no case in either language, so kFileExists gives
        // input/output error (80).
        default:
            return "input/output error (" + std::to_string(code) + ")";
    }
}

}  // namespace brelvo
