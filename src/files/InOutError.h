#pragma once

#include <stdexcept>
#include <string>

namespace brelvo {

// A failed file operation. The code follows the Windows system error numbers that users of
// attribute files know (2 file not found, 3 path not found, 5 access denied, 32 in use, 112 disk
// full...), whatever the platform, and selects the message the user sees.
class InOutError : public std::runtime_error {
public:
    explicit InOutError(int code);
    // With what the message names (the attribute that could not be kept, say).
    InOutError(int code, std::string detail);

    int code() const noexcept { return m_code; }
    const std::string& detail() const noexcept { return m_detail; }

    // The user-facing message for an error code, in Japanese: the desktop programs show these
    // whatever the system's language.
    static std::string MessageFor(int code, const std::string& detail = {});
    // The message of a failed restore, in Japanese: a restore, not a conversion, is what another
    // program disturbed or a stop cut short.
    static std::string RestoreMessageFor(int code, const std::string& detail = {});
    // The same in English, saying what is wrong where the Japanese text is general, for the
    // command line outside a Japanese locale.
    static std::string EnglishMessageFor(int code, const std::string& detail = {});

    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kTooManyOpenFiles = 4;
    static constexpr int kAccessDenied = 5;
    static constexpr int kGeneralFailure = 31;
    static constexpr int kSharingViolation = 32;
    static constexpr int kDiskFull = 112;
    static constexpr int kFileExists = 80;
    static constexpr int kFileTooLarge = 223;
    static constexpr int kIoDevice = 1117;
    // The tool's own refusals. Bit 29 marks application codes, which the system never uses.
    static constexpr int kNameTooShort = 0x20000001;
    static constexpr int kBackupNameTaken = 0x20000002;
    static constexpr int kFileChanged = 0x20000003;
    static constexpr int kConversionRunning = 0x20000004;
    static constexpr int kTemporaryPathTooLong = 0x20000006;
    static constexpr int kAppendOnlyFolder = 0x20000007;
    static constexpr int kNameWindowsAlters = 0x20000008;
    // More specific than the general codes whose messages the desktop programs show for them.
    static constexpr int kIsAFolder = 0x20000009;        // shown as kAccessDenied
    static constexpr int kBackupIsAFolder = 0x2000000A;  // shown as kAccessDenied
    static constexpr int kOwnBackupName = 0x2000000B;    // shown as kPathNotFound
    static constexpr int kLockedByAnotherProgram = 0x2000000C;
    static constexpr int kOwnerNotKept = 0x2000000D;
    static constexpr int kAttributeNotKept = 0x2000000E;  // the detail names the attribute
    static constexpr int kInterrupted = 0x2000000F;
    static constexpr int kNoBackup = 0x20000010;             // the detail names the backup looked for
    static constexpr int kBackupOfAnotherUser = 0x20000011;  // the detail names the backup's owner
    static constexpr int kGroupNotKept = 0x20000012;         // the detail names the group
    static constexpr int kUnfinishedRestore = 0x20000013;    // the detail names where its content is

private:
    int m_code;
    std::string m_detail;
};

}  // namespace brelvo
