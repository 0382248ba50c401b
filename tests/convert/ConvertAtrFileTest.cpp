#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>

#include "AtrFileWouldChange.h"
#include "ConvertAtrFile.h"
#include "EdgeOptions.h"
#include "InOutError.h"
#include "RestoreAtrFile.h"
#include "TempFolder.h"

namespace brelvo {
namespace {

using test::Exists;
using test::Path;
using test::ReadBytes;
using test::WriteBytes;

const std::string kOptions = MakeEdgeOptions(3, 0.003);
const std::string kInput = "mat\n\tspc ( 1 1 1 )\n}\n";
const std::string kConverted =
    "mat\r\n\tspc ( 0.000 0.100 0.000 )\r\n\topt ( celllookedge" + kOptions + "\r\n}\r\n";

void Convert(const std::string& path, bool makeBackup = false) {
    Progress progress;
    ConvertAtrFile(path, kOptions, makeBackup, progress);
}

// The names in a folder, to see that a conversion leaves nothing behind.
std::vector<std::string> Listing(const test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path(folder.path()))) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ConvertAtrFileTest, ConvertsInPlaceAndMakesNoBackupUnlessAsked) {
    test::TempFolder folder;
    WriteBytes(folder / "scene.atr", kInput);
    WriteBytes(folder / "other.atr", kInput);
    WriteBytes(folder / "other.BAK", "the user's own file");
    Convert(folder / "scene.atr");
    Convert(folder / "other.atr");
    EXPECT_EQ(ReadBytes(folder / "scene.atr"), kConverted);
    EXPECT_EQ(ReadBytes(folder / "other.atr"), kConverted);
    // Nothing the user did not ask for is deleted, and no temporary file stays.
    EXPECT_EQ(ReadBytes(folder / "other.BAK"), "the user's own file");
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"other.BAK", "other.atr", "scene.atr"}));
}

TEST(ConvertAtrFileTest, KeptBackupIsThePreviousContentAndReplacesAnEarlierOne) {
    test::TempFolder folder;
    WriteBytes(folder / "scene.atr", kInput);
    WriteBytes(folder / "scene.BAK", "an earlier backup");
    Convert(folder / "scene.atr", true);
    EXPECT_EQ(ReadBytes(folder / "scene.atr"), kConverted);
    EXPECT_EQ(ReadBytes(folder / "scene.BAK"), kInput);
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"scene.BAK", "scene.atr"}));
}

TEST(ConvertAtrFileTest, EmptyFileGivesEmptyFile) {
    test::TempFolder folder;
    WriteBytes(folder / "empty.atr", "");
    Convert(folder / "empty.atr");
    EXPECT_EQ(ReadBytes(folder / "empty.atr"), "");
}

TEST(ConvertAtrFileTest, JapaneseNamesAndRelativePaths) {
    test::TempFolder folder;
    std::filesystem::create_directory(Path(folder / "temp"));
    WriteBytes(folder / "temp/_temp.atr", kInput);
    WriteBytes(folder / "temp/材質 1.atr", kInput);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(Path(folder.path()));
    Convert("temp/_temp.atr");
    Convert("temp/材質 1.atr", true);
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadBytes(folder / "temp/_temp.atr"), kConverted);
    EXPECT_EQ(ReadBytes(folder / "temp/材質 1.atr"), kConverted);
    EXPECT_EQ(ReadBytes(folder / "temp/材質 1.BAK"), kInput);
}

#ifndef _WIN32
mode_t Mode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The converted file is the user's file still: same permissions, owner and group, and
// extended attributes where the file system keeps them.
TEST(ConvertAtrFileTest, KeepsPermissionsOwnerAndAttributes) {
    struct Case {
        mode_t mode;
        bool otherOwner;  // owned by another user, which only root can arrange
    } const cases[] = {{0600, false}, {0664, false}, {0444, false}, {02755, false}, {0640, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode << (c.otherOwner ? " another owner" : ""));
        if (c.otherOwner && ::geteuid() != 0) {
            std::cout << "SKIP another owner: needs root\n";
            continue;
        }
        test::TempFolder folder;
        const std::string path = folder / "p.atr";
        WriteBytes(path, kInput);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const bool attributes = ::setxattr(path.c_str(), "user.renderer", "v2", 2, 0) == 0;
        if (c.otherOwner) {
            ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
        }
        struct stat before {};
        ::stat(path.c_str(), &before);
        Convert(path, true);
        struct stat after {};
        ::stat(path.c_str(), &after);
        EXPECT_EQ(ReadBytes(path), kConverted);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_NE(after.st_ino, before.st_ino);
        if (attributes) {
            char value[8] = {};
            EXPECT_EQ(::getxattr(path.c_str(), "user.renderer", value, sizeof value), 2);
            EXPECT_STREQ(value, "v2");
        }
        EXPECT_EQ(Mode(folder / "p.BAK"), c.mode);
    }
}

// A folder whose default access list lets another user write its new files: the converted
// file gives nobody more than the original gave.
TEST(ConvertAtrFileTest, FolderDefaultAccessListAddsNothing) {
    struct Entry {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    };
    // Owner rw, user 4321 rw, group r, mask rw, others r, in the kernel's attribute format.
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 6, 4321}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
    std::string acl("\x02\0\0\0", 4);
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    test::TempFolder folder;
    if (::setxattr(folder.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0) {
        GTEST_SKIP() << "this file system keeps no access lists";
    }
    const std::string path = folder / "p.atr";
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ::removexattr(path.c_str(), "system.posix_acl_access");  // the original has none
    WriteBytes(path, kInput);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    Convert(path);
    EXPECT_EQ(ReadBytes(path), kConverted);
    EXPECT_LT(::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0), 0);
    EXPECT_EQ(Mode(path), 0640u);
}

TEST(ConvertAtrFileTest, SymbolicLinkIsReplacedAndItsTargetNeverWritten) {
    test::TempFolder folder;
    WriteBytes(folder / "target.atr", kInput);
    std::filesystem::create_symlink(folder / "target.atr", folder / "link.atr");
    Convert(folder / "link.atr", true);
    EXPECT_EQ(ReadBytes(folder / "target.atr"), kInput);
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "link.atr"));
    EXPECT_EQ(ReadBytes(folder / "link.atr"), kConverted);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.BAK"));
}

// A name in the system code page (Shift-JIS here) is cut by bytes, never across the folder.
TEST(ConvertAtrFileTest, NameThatIsNotUtf8KeepsItsBackupInItsFolder) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder / "data");
    const std::string name = "\x83\x65\x83\x58\x83\x67";  // three characters, no extension
    WriteBytes(folder / ("data/" + name), kInput);
    WriteBytes(folder / "da.BAK", "the user's own file");
    Convert(folder / ("data/" + name), true);
    EXPECT_EQ(ReadBytes(folder / ("data/" + name)), kConverted);
    EXPECT_EQ(ReadBytes(folder / "data/\x83\x65.BAK"), kInput);
    EXPECT_EQ(ReadBytes(folder / "da.BAK"), "the user's own file");
}
#endif

// Another program still writing the file (a renderer or exporter) while it is converted.
class AppendingListener : public ProgressListener {
public:
    explicit AppendingListener(std::string path) : m_path(std::move(path)) {}
    void ProgressChanged(const Progress&) override {
        if (!m_appended) {
            m_appended = true;
            std::ofstream out(Path(m_path), std::ios::binary | std::ios::app);
            out << "added by another program\n";
            m_accepted = static_cast<bool>(out.flush());
        }
    }
    void ProgressSettled(const Progress&) override {}
    bool accepted() const { return m_accepted; }

private:
    std::string m_path;
    bool m_appended = false;
    bool m_accepted = false;
};

TEST(ConvertAtrFileTest, AnotherProgramsWritesAreNeverLost) {
    test::TempFolder folder;
    const std::string path = folder / "busy.atr";
    WriteBytes(path, kInput);
    AppendingListener other(path);
    Progress progress(&other);
    int code = 0;
    try {
        ConvertAtrFile(path, kOptions, false, progress);
    } catch (const InOutError& error) {
        code = error.code();
    }
    if (other.accepted()) {
        EXPECT_EQ(code, InOutError::kFileChanged);
        EXPECT_EQ(ReadBytes(path), kInput + "added by another program\n");
    } else {
        // Windows holds the file against writers while it is converted.
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ReadBytes(path), kConverted);
    }
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"busy.atr"}));
    EXPECT_EQ(InOutError::MessageFor(InOutError::kFileChanged),
              "変換中に別のプログラムがファイルを変更しました");
}

struct RefusalCase {
    const char* name;
    std::function<std::string(const test::TempFolder&)> prepare;  // returns the path to convert
    bool makeBackup;
    int code;
};

// Refused before anything is touched: every file in the folder keeps its content.
TEST(ConvertAtrFileTest, RefusalsTouchNothing) {
    const RefusalCase cases[] = {
        {"missing file keeps an earlier backup",
         [](const test::TempFolder& f) {
             WriteBytes(f / "gone.BAK", "earlier");
             return f / "gone.atr";
         },
         true, InOutError::kFileNotFound},
        {"missing folder", [](const test::TempFolder& f) { return f / "no/such/file.atr"; }, false,
         InOutError::kPathNotFound},
        {"a file where a folder should be",
         [](const test::TempFolder& f) {
             WriteBytes(f / "plain", "x");
             return f / "plain/file.atr";
         },
         false, InOutError::kPathNotFound},
        {"folder named like a file",
         [](const test::TempFolder& f) {
             std::filesystem::create_directory(Path(f / "dir.atr"));
             return f / "dir.atr";
         },
         false, InOutError::kIsAFolder},
        {"backup name is a folder",
         [](const test::TempFolder& f) {
             WriteBytes(f / "a.atr", kInput);
             std::filesystem::create_directory(Path(f / "a.BAK"));
             return f / "a.atr";
         },
         true, InOutError::kBackupIsAFolder},
        {"path names its own backup",
         [](const test::TempFolder& f) {
             WriteBytes(f / "own.BAK", kInput);
             return f / "own.BAK";
         },
         true, InOutError::kOwnBackupName},
        {"path names its own backup in other capitals",
         [](const test::TempFolder& f) {
             WriteBytes(f / "own.bak", kInput);
             return f / "own.bak";
         },
         true, InOutError::kOwnBackupName},
        {"a NUL in the name, which would cut it to another file's",
         [](const test::TempFolder& f) {
             WriteBytes(f / "notes", kInput);
             return f / std::string("notes\0x.atr", 11);
         },
         true, InOutError::kPathNotFound},
        {"name of three characters",
         [](const test::TempFolder& f) {
             WriteBytes(f / "x.a", kInput);
             return f / "x.a";
         },
         false, InOutError::kNameTooShort},
        {"name of four characters",
         [](const test::TempFolder& f) {
             WriteBytes(f / "abcd", kInput);
             return f / "abcd";
         },
         true, InOutError::kNameTooShort},
        {"a dash",
         [](const test::TempFolder& f) {
             WriteBytes(f / "-", kInput);
             return f / "-";
         },
         false, InOutError::kNameTooShort},
#ifndef _WIN32
        {"dangling symbolic link",
         [](const test::TempFolder& f) {
             std::filesystem::create_symlink(f / "nowhere", f / "dangling.atr");
             return f / "dangling.atr";
         },
         false, InOutError::kFileNotFound},
        {"symbolic link to its own backup name",
         [](const test::TempFolder& f) {
             WriteBytes(f / "x.BAK", kInput);
             std::filesystem::create_symlink(f / "x.BAK", f / "x.atr");
             return f / "x.atr";
         },
         true, InOutError::kOwnBackupName},
        {"temporary name beyond the path limit",
         [](const test::TempFolder& f) {
             // Folders of 200 characters until the file's path is just short enough itself.
             std::string path = f.path();
             while (path.size() + 201 + 10 < PATH_MAX) {
                 path += "/" + std::string(200, 'd');
             }
             const std::size_t nameLength = PATH_MAX - 1 - path.size() - 1 - 6;
             path += '/';
             path.append(nameLength, 'n');
             path += ".atr";
             std::filesystem::create_directories(Path(path).parent_path());
             WriteBytes(path, kInput);
             return path;
         },
         false, InOutError::kTemporaryPathTooLong},
#else
        {"name Windows strips a dot from",
         [](const test::TempFolder& f) {
             WriteBytes(f / "dot.atr", kInput);
             return f / "dot.atr.";
         },
         true, InOutError::kNameWindowsAlters},
        {"device name", [](const test::TempFolder& f) { return f / "nul.x.atr"; }, false,
         InOutError::kNameWindowsAlters},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::string path = c.prepare(folder);
        const auto listing = Listing(folder);
        std::vector<std::string> contents;
        for (const auto& name : listing) {
            contents.push_back(
                std::filesystem::is_regular_file(Path(folder / name)) ? ReadBytes(folder / name) : "");
        }
        try {
            Convert(path, c.makeBackup);
            ADD_FAILURE() << "no error";
        } catch (const InOutError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(std::string(error.what()), InOutError::MessageFor(c.code));
        }
        EXPECT_EQ(Listing(folder), listing);
        for (std::size_t i = 0; i < listing.size(); ++i) {
            if (std::filesystem::is_regular_file(Path(folder / listing[i]))) {
                EXPECT_EQ(ReadBytes(folder / listing[i]), contents[i]) << listing[i];
            }
        }
    }
}

#ifndef _WIN32
TEST(ConvertAtrFileTest, ReadOnlyFolderFailsBeforeAnythingIsWritten) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root: folder permissions do not apply (the read-only file system "
                        "test covers this case)";
    }
    test::TempFolder folder;
    std::filesystem::create_directory(folder / "ro");
    WriteBytes(folder / "ro/a.atr", kInput);
    WriteBytes(folder / "ro/a.BAK", "earlier");
    ::chmod((folder / "ro").c_str(), 0555);
    try {
        Convert(folder / "ro/a.atr", true);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), 5);
    }
    EXPECT_EQ(ReadBytes(folder / "ro/a.atr"), kInput);
    EXPECT_EQ(ReadBytes(folder / "ro/a.BAK"), "earlier");
}

TEST(ConvertAtrFileTest, TooManyOpenFilesLeavesTheFileAsItWas) {
    test::TempFolder folder;
    WriteBytes(folder / "many.atr", kInput);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Room for exactly one more file: the original opens, the new file does not.
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree + 1);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    int code = 0;
    try {
        Convert(folder / "many.atr", true);
    } catch (const InOutError& error) {
        code = error.code();
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(ReadBytes(folder / "many.atr"), kInput);
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"many.atr"}));
}
#endif

#ifdef _WIN32
// Another program holding a file open without letting others delete or rename it.
class HeldOpen {
public:
    explicit HeldOpen(const std::string& path)
        : m_handle(CreateFileW(Path(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() { CloseHandle(m_handle); }
    bool ok() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

TEST(ConvertAtrFileTest, FilesHeldOpenElsewhereKeepTheirContent) {
    for (const bool holdBackup : {false, true}) {
        SCOPED_TRACE(holdBackup ? "backup held" : "file held");
        test::TempFolder folder;
        WriteBytes(folder / "held.atr", kInput);
        WriteBytes(folder / "held.BAK", "earlier");
        HeldOpen held(folder / (holdBackup ? "held.BAK" : "held.atr"));
        ASSERT_TRUE(held.ok());
        EXPECT_THROW(Convert(folder / "held.atr", true), InOutError);
        EXPECT_EQ(ReadBytes(folder / "held.atr"), kInput);
        EXPECT_EQ(ReadBytes(folder / "held.BAK"), "earlier");
        EXPECT_EQ(Listing(folder), (std::vector<std::string>{"held.BAK", "held.atr"}));
    }
}

TEST(ConvertAtrFileTest, ReadOnlyFileStaysReadOnlyAndSoDoesItsBackup) {
    test::TempFolder folder;
    WriteBytes(folder / "ro.atr", kInput);
    const std::wstring path = Path(folder / "ro.atr").wstring();
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    Convert(folder / "ro.atr", true);
    EXPECT_EQ(ReadBytes(folder / "ro.atr"), kConverted);
    EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(GetFileAttributesW(Path(folder / "ro.BAK").wstring().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(Path(folder / "ro.BAK").wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

TEST(ConvertAtrFileTest, TellsWhetherAConversionWouldChangeAFile) {
    struct Case {
        const char* name;
        std::string content;
        std::string options;
        bool changes;
    } const cases[] = {
        {"not converted yet", kInput, kOptions, true},
        {"converted with these options", kConverted, kOptions, false},
        {"converted with other options", kConverted, MakeEdgeOptions(0, 0.01), true},
        {"converted, but a line ends in LF alone", kConverted + "x\n}\r\n", kOptions, true},
        {"converted, then an end-of-file mark", kConverted + "\x1a", kOptions, true},
        {"nothing to convert", "", kOptions, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        WriteBytes(folder / "c.atr", c.content);
        EXPECT_EQ(AtrFileWouldChange(folder / "c.atr", c.options), c.changes);
        EXPECT_EQ(ReadBytes(folder / "c.atr"), c.content);
        EXPECT_EQ(Listing(folder), (std::vector<std::string>{"c.atr"}));
    }
}

// A restore puts the backup back and keeps what it replaced as the backup: a second one undoes it.
TEST(ConvertAtrFileTest, RestorePutsTheBackupBackAndCanBeUndone) {
    test::TempFolder folder;
    WriteBytes(folder / "r.atr", kInput);
    Convert(folder / "r.atr", true);
    RestoreAtrFile(folder / "r.atr");
    EXPECT_EQ(ReadBytes(folder / "r.atr"), kInput);
    EXPECT_EQ(ReadBytes(folder / "r.BAK"), kConverted);
    RestoreAtrFile(folder / "r.atr");
    EXPECT_EQ(ReadBytes(folder / "r.atr"), kConverted);
    EXPECT_EQ(ReadBytes(folder / "r.BAK"), kInput);
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"r.BAK", "r.atr"}));

    WriteBytes(folder / "none.atr", kInput);
    try {
        RestoreAtrFile(folder / "none.atr");
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), InOutError::kNoBackup);
        EXPECT_EQ(std::string(error.what()), "バックアップ " + (folder / "none.BAK") + " がありません");
    }
    EXPECT_EQ(ReadBytes(folder / "none.atr"), kInput);
}

TEST(ConvertAtrFileTest, MessagesByCode) {
    EXPECT_EQ(InOutError::MessageFor(4), "オープンしたファイルが多すぎます");
    EXPECT_EQ(InOutError::MessageFor(32), "I/O エラー (32)");
    EXPECT_EQ(InOutError::MessageFor(112), "I/O エラー (112)");
    EXPECT_EQ(InOutError::MessageFor(InOutError::kNameTooShort),
              "ファイル名が短すぎてバックアップ名を作れません");
}

}  // namespace
}  // namespace brelvo
