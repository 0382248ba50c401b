#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ConversionTarget.h"
#include "InOutError.h"
#include "SafeReplace.h"
#include "TempFolder.h"

namespace brelvo {
namespace {

using test::Exists;
using test::Listing;
using test::Path;
using test::ReadBytes;
using test::WriteBytes;

const std::string kOriginal = "the original\r\n";
const std::string kNew = "the new content\r\n";

// What a conversion does through the replace: reads the file, writes `content`, commits it;
// `meanwhile` is another program at work before the commit.
void Replace(const std::string& path, const std::string& content, bool keepBackup,
             const std::function<void()>& meanwhile = {}) {
    const ConversionTarget target = ConversionTarget::Check(path, keepBackup, nullptr);
    SafeReplace replace(target);
    std::string read;
    char buffer[4096];
    for (std::size_t n = 0; (n = replace.Read(buffer, sizeof buffer)) > 0;) {
        read.append(buffer, n);
    }
    replace.Write(content.data(), content.size());
    if (meanwhile) {
        meanwhile();
    }
    replace.Commit(read != content, keepBackup);
}

void Restore(const std::string& path) {
    const ConversionTarget target = ConversionTarget::Check(path, true, nullptr);
    SafeReplace(target).PutBackupInPlace();
}

void Link(const test::TempFolder& f, const std::string& from, const std::string& to) {
    std::filesystem::create_hard_link(Path(f / from), Path(f / to));
}

// What a conversion or restore stopped at any point leaves, with the names a stopped one gives,
// and the next replace of the file meets: it cleans up, finishes what must be finished, and
// succeeds on the first try.
TEST(SafeReplaceTest, NextReplaceCleansUpAfterAStoppedOne) {
    struct Case {
        const char* name;
        std::function<void(const test::TempFolder&)> leave;
        bool keepBackup;
        const char* backup;  // what a.BAK holds after the replace, nullptr for no backup
    } const cases[] = {
        {"half the new content",
         [](const test::TempFolder& f) {
             WriteBytes(f / ".a.atr~brelvo.qwertyuiopas.tmp", "half a conversion");
         },
         false, nullptr},
        {"half the new content and the original swapped out, under their own names",
         [](const test::TempFolder& f) {
             WriteBytes(f / ".a.atr~brelvo.qwertyuiopas.tmp", "half a conversion");
             Link(f, "a.atr", ".a.atr~brelvo.zxcvbnmasdfg.tmp");
         },
         false, nullptr},
        {"the backup on its way, a second name of the file",
         [](const test::TempFolder& f) { Link(f, "a.atr", ".a.atr~brelvo.zxcvbnmasdfg.bak"); }, true,
         "original"},
        {"the backup on its way, a copy",
         [](const test::TempFolder& f) { WriteBytes(f / ".a.atr~brelvo.zxcvbnmasdfg.bak", kOriginal); }, true,
         "original"},
        {"the backup made, the new content not yet in place",
         [](const test::TempFolder& f) {
             WriteBytes(f / ".a.atr~brelvo.qwertyuiopas.tmp", kNew);
             Link(f, "a.atr", "a.BAK");
         },
         true, "original"},
        {"a second name of the file as its backup, no backup wanted",
         [](const test::TempFolder& f) { Link(f, "a.atr", "a.BAK"); }, false, "original"},
        {"the earlier backup set aside, the backup name free: it comes back",
         [](const test::TempFolder& f) {
             WriteBytes(f / ".a.atr~brelvo.poiuytrewqlk.old", "an earlier backup");
         },
         false, "an earlier backup"},
        {"the earlier backup set aside, the original under the backup name: it goes",
         [](const test::TempFolder& f) {
             WriteBytes(f / ".a.atr~brelvo.poiuytrewqlk.old", "an earlier backup");
             Link(f, "a.atr", "a.BAK");
         },
         true, "original"},
        {"a restore's replaced content, a second name of the file: the restore had not begun",
         [](const test::TempFolder& f) {
             WriteBytes(f / "a.BAK", "the backup");
             Link(f, "a.atr", ".a.atr~brelvo.mnbvcxzlkjhg.rst");
         },
         false, "the backup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        WriteBytes(folder / "a.atr", kOriginal);
        c.leave(folder);
        Replace(folder / "a.atr", kNew, c.keepBackup);
        EXPECT_EQ(ReadBytes(folder / "a.atr"), kNew);
        if (c.backup != nullptr) {
            EXPECT_EQ(ReadBytes(folder / "a.BAK"),
                      c.backup == std::string("original") ? kOriginal : c.backup);
            EXPECT_EQ(Listing(folder), (std::vector<std::string>{"a.BAK", "a.atr"}));
        } else {
            EXPECT_EQ(Listing(folder), (std::vector<std::string>{"a.atr"}));
        }
    }
}

// A restore stopped where names cannot be swapped, between the backup's copy taking the file's
// name and the replaced content taking the backup's: both names hold the backup's content, the
// replaced content only its hidden name. The next restore finishes it (and does not undo it);
// the next conversion finishes it first. Where the two names no longer agree, nothing goes.
TEST(SafeReplaceTest, StoppedRestoreIsFinishedNeverLost) {
    const std::string left = ".r.atr~brelvo.mnbvcxzlkjhg.rst";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> next;
        const char* file;    // what r.atr holds after the next replace
        const char* backup;  // and r.BAK
        int code;
    } const cases[] = {
        {"restored again", Restore, "the backup", "converted", 0},
        {"converted", [](const std::string& path) { Replace(path, kNew, false); }, "the new content\r\n",
         "converted", 0},
        {"converted keeping a backup", [](const std::string& path) { Replace(path, kNew, true); },
         "the new content\r\n", "the backup", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        WriteBytes(folder / "r.atr", "the backup");
        WriteBytes(folder / "r.BAK", "the backup");
        WriteBytes(folder / left, "converted");
        c.next(folder / "r.atr");
        EXPECT_EQ(ReadBytes(folder / "r.atr"), c.file);
        EXPECT_EQ(ReadBytes(folder / "r.BAK"), c.backup);
        EXPECT_EQ(Listing(folder), (std::vector<std::string>{"r.BAK", "r.atr"}));
    }

    test::TempFolder folder;
    WriteBytes(folder / "r.atr", "changed since");
    WriteBytes(folder / "r.BAK", "the backup");
    WriteBytes(folder / left, "converted");
    try {
        Restore(folder / "r.atr");
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), InOutError::kUnfinishedRestore);
        EXPECT_EQ(std::string(error.what()),
                  "中断された復元で置き換えられた内容が " + (folder / left) + " に残っています");
    }
    EXPECT_EQ(ReadBytes(folder / left), "converted");
    EXPECT_EQ(ReadBytes(folder / "r.atr"), "changed since");
    EXPECT_EQ(ReadBytes(folder / "r.BAK"), "the backup");
}

// Only names of exactly the shape a conversion gives its own files are ever removed: a user's
// file that merely begins alike stays, read-only or not, and so does one a conversion at work
// holds.
TEST(SafeReplaceTest, LeavesNamesThatAreNotLeftovers) {
    std::vector<std::string> lookAlikes = {
        ".a.atr~brelvo",
        ".a.atr~brelvo.notes",
        ".a.atr~brelvo.x.tmp",
        ".a.atr~brelvo-notes.txt",
        ".a.atr~brelvo.abcdefghijk.tmp",    // eleven letters
        ".a.atr~brelvo.abcdefghijklm.tmp",  // thirteen
        ".a.atr~brelvo.ABCDEFGHIJKL.tmp",
        ".a.atr~brelvo.abcdefghijkl.tmpx",
        ".a.atr~brelvo.abcdefghijkl.txt",
        ".a.atr~brelvo.abcdefghijkl.tmp.txt",
        ".a.atr~brelvo.abcdefghijk1.bak",
        ".b.atr~brelvo.abcdefghijkl.tmp",  // another file's
    };
#ifndef _WIN32
    lookAlikes.emplace_back(".a.atr~brelvo.");  // Windows drops a dot at a name's end
#endif
    test::TempFolder folder;
    WriteBytes(folder / "a.atr", kOriginal);
    for (const std::string& name : lookAlikes) {
        WriteBytes(folder / name, "the user's own " + name);
    }
    std::filesystem::permissions(Path(folder / ".a.atr~brelvo.notes"), std::filesystem::perms::owner_read);
    std::filesystem::create_directory(Path(folder / ".a.atr~brelvo.qqqqqqqqqqqq.tmp"));
    WriteBytes(folder / ".a.atr~brelvo.heldheldheld.tmp", "a conversion at work");
    WriteBytes(folder / ".a.atr~brelvo.leftleftleft.tmp", "a stopped conversion's");
    // Another conversion holds its new file (locks belong to the open file, not the process).
#ifdef _WIN32
    const HANDLE held = CreateFileW(Path(folder / ".a.atr~brelvo.heldheldheld.tmp").c_str(), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
#else
    const int held = ::open((folder / ".a.atr~brelvo.heldheldheld.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
#endif
    Replace(folder / "a.atr", kNew, false);
#ifdef _WIN32
    CloseHandle(held);
#else
    ::close(held);
#endif
    EXPECT_EQ(ReadBytes(folder / "a.atr"), kNew);
    for (const std::string& name : lookAlikes) {
        EXPECT_EQ(ReadBytes(folder / name), "the user's own " + name);
    }
    EXPECT_EQ(ReadBytes(folder / ".a.atr~brelvo.heldheldheld.tmp"), "a conversion at work");
    EXPECT_TRUE(std::filesystem::is_directory(Path(folder / ".a.atr~brelvo.qqqqqqqqqqqq.tmp")));
    EXPECT_FALSE(Exists(folder / ".a.atr~brelvo.leftleftleft.tmp"));
    std::filesystem::permissions(Path(folder / ".a.atr~brelvo.notes"), std::filesystem::perms::owner_all);
}

// A backup is a file of its own: where the file stays as it is (converted again with the same
// settings), the backup made is a copy, never a second name that would change with the file.
TEST(SafeReplaceTest, BackupOfAnUnchangedFileIsAFileOfItsOwn) {
    struct Case {
        const char* name;
        std::function<void(const test::TempFolder&)> before;
    } const cases[] = {
        {"no backup yet", [](const test::TempFolder&) {}},
        {"a second name of the file as the backup",
         [](const test::TempFolder& f) { Link(f, "u.atr", "u.BAK"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        WriteBytes(folder / "u.atr", kNew);
        c.before(folder);
        Replace(folder / "u.atr", kNew, true);
        EXPECT_EQ(ReadBytes(folder / "u.BAK"), kNew);
        EXPECT_FALSE(std::filesystem::equivalent(Path(folder / "u.atr"), Path(folder / "u.BAK")));
        std::ofstream(Path(folder / "u.atr"), std::ios::binary | std::ios::app) << "appended in place\r\n";
        EXPECT_EQ(ReadBytes(folder / "u.BAK"), kNew);
        EXPECT_EQ(Listing(folder), (std::vector<std::string>{"u.BAK", "u.atr"}));
    }
}

#ifndef _WIN32
// Converted through a symbolic link, the backup is the link itself; a restore through the link
// puts it back, and undoes itself when done again. Also where names cannot be swapped: the
// link's second name takes the file's name.
TEST(SafeReplaceTest, RestoreThroughASymbolicLinkPutsTheLinkBack) {
    test::TempFolder folder;
    std::filesystem::create_directory(Path(folder / "data"));
    WriteBytes(folder / "data/real.atr", kOriginal);
    std::filesystem::create_symlink("data/real.atr", Path(folder / "x.atr"));
    Replace(folder / "x.atr", kNew, true);
    ASSERT_TRUE(std::filesystem::is_symlink(Path(folder / "x.BAK")));
    Restore(folder / "x.atr");
    EXPECT_TRUE(std::filesystem::is_symlink(Path(folder / "x.atr")));
    EXPECT_EQ(std::filesystem::read_symlink(Path(folder / "x.atr")), "data/real.atr");
    EXPECT_EQ(ReadBytes(folder / "x.BAK"), kNew);
    EXPECT_EQ(ReadBytes(folder / "data/real.atr"), kOriginal);
    Restore(folder / "x.atr");
    EXPECT_EQ(ReadBytes(folder / "x.atr"), kNew);
    EXPECT_TRUE(std::filesystem::is_symlink(Path(folder / "x.BAK")));
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"data", "x.BAK", "x.atr"}));
}

// An extended attribute with an empty value is an attribute too.
TEST(SafeReplaceTest, KeepsAnAttributeWithAnEmptyValue) {
    test::TempFolder folder;
    const std::string path = folder / "e.atr";
    WriteBytes(path, kOriginal);
    if (::setxattr(path.c_str(), "user.flag", "", 0, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no user attributes";
    }
    Replace(path, kNew, false);
    EXPECT_EQ(::getxattr(path.c_str(), "user.flag", nullptr, 0), 0);
}
#endif

#ifndef _WIN32
mode_t Mode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The converted file is the user's file still: same permissions, owner and group, and
// extended attributes where the file system keeps them.
TEST(SafeReplaceTest, KeepsPermissionsOwnerAndAttributes) {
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
        WriteBytes(path, kOriginal);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const bool attributes = ::setxattr(path.c_str(), "user.renderer", "v2", 2, 0) == 0;
        if (c.otherOwner) {
            ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
        }
        struct stat before {};
        ::stat(path.c_str(), &before);
        Replace(path, kNew, true);
        struct stat after {};
        ::stat(path.c_str(), &after);
        EXPECT_EQ(ReadBytes(path), kNew);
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
TEST(SafeReplaceTest, FolderDefaultAccessListAddsNothing) {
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
    WriteBytes(path, kOriginal);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    Replace(path, kNew, false);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_LT(::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0), 0);
    EXPECT_EQ(Mode(path), 0640u);
}

TEST(SafeReplaceTest, SymbolicLinkIsReplacedAndItsTargetNeverWritten) {
    test::TempFolder folder;
    WriteBytes(folder / "target.atr", kOriginal);
    std::filesystem::create_symlink(folder / "target.atr", folder / "link.atr");
    Replace(folder / "link.atr", kNew, true);
    EXPECT_EQ(ReadBytes(folder / "target.atr"), kOriginal);
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "link.atr"));
    EXPECT_EQ(ReadBytes(folder / "link.atr"), kNew);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.BAK"));
}

// A name in the system code page (Shift-JIS here) is cut by bytes, never across the folder.
TEST(SafeReplaceTest, NameThatIsNotUtf8KeepsItsBackupInItsFolder) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder / "data");
    const std::string name = "\x83\x65\x83\x58\x83\x67";  // three characters, no extension
    WriteBytes(folder / ("data/" + name), kOriginal);
    WriteBytes(folder / "da.BAK", "the user's own file");
    Replace(folder / ("data/" + name), kNew, true);
    EXPECT_EQ(ReadBytes(folder / ("data/" + name)), kNew);
    EXPECT_EQ(ReadBytes(folder / "data/\x83\x65.BAK"), kOriginal);
    EXPECT_EQ(ReadBytes(folder / "da.BAK"), "the user's own file");
}
#endif

// Another program still writing the file (a renderer or exporter) while it is converted.
TEST(SafeReplaceTest, AnotherProgramsWritesAreNeverLost) {
    test::TempFolder folder;
    const std::string path = folder / "busy.atr";
    WriteBytes(path, kOriginal);
    bool accepted = false;
    int code = 0;
    try {
        Replace(path, kNew, false, [&] {
            std::ofstream out(Path(path), std::ios::binary | std::ios::app);
            out << "added by another program\n";
            accepted = static_cast<bool>(out.flush());
        });
    } catch (const InOutError& error) {
        code = error.code();
    }
    if (accepted) {
        EXPECT_EQ(code, InOutError::kFileChanged);
        EXPECT_EQ(ReadBytes(path), kOriginal + "added by another program\n");
    } else {
        // Windows holds the file against writers while it is converted.
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ReadBytes(path), kNew);
    }
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"busy.atr"}));
}

struct RefusalCase {
    const char* name;
    std::function<std::string(const test::TempFolder&)> prepare;  // returns the path to convert
    bool makeBackup;
    int code;
};

// Refused before anything is touched: every file in the folder keeps its content.
TEST(SafeReplaceTest, RefusalsTouchNothing) {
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
             WriteBytes(f / "a.atr", kOriginal);
             std::filesystem::create_directory(Path(f / "a.BAK"));
             return f / "a.atr";
         },
         true, InOutError::kBackupIsAFolder},
        {"path names its own backup",
         [](const test::TempFolder& f) {
             WriteBytes(f / "own.BAK", kOriginal);
             return f / "own.BAK";
         },
         true, InOutError::kOwnBackupName},
        {"path names its own backup in other capitals",
         [](const test::TempFolder& f) {
             WriteBytes(f / "own.bak", kOriginal);
             return f / "own.bak";
         },
         true, InOutError::kOwnBackupName},
        {"a NUL in the name, which would cut it to another file's",
         [](const test::TempFolder& f) {
             WriteBytes(f / "notes", kOriginal);
             return f / std::string("notes\0x.atr", 11);
         },
         true, InOutError::kPathNotFound},
        {"name of three characters",
         [](const test::TempFolder& f) {
             WriteBytes(f / "x.a", kOriginal);
             return f / "x.a";
         },
         false, InOutError::kNameTooShort},
        {"name of four characters",
         [](const test::TempFolder& f) {
             WriteBytes(f / "abcd", kOriginal);
             return f / "abcd";
         },
         true, InOutError::kNameTooShort},
        {"a dash",
         [](const test::TempFolder& f) {
             WriteBytes(f / "-", kOriginal);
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
             WriteBytes(f / "x.BAK", kOriginal);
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
             WriteBytes(path, kOriginal);
             return path;
         },
         false, InOutError::kTemporaryPathTooLong},
#else
        {"name Windows strips a dot from",
         [](const test::TempFolder& f) {
             WriteBytes(f / "dot.atr", kOriginal);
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
            Replace(path, kNew, c.makeBackup);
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
TEST(SafeReplaceTest, ReadOnlyFolderFailsBeforeAnythingIsWritten) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root: folder permissions do not apply (the read-only file system "
                        "test covers this case)";
    }
    test::TempFolder folder;
    std::filesystem::create_directory(folder / "ro");
    WriteBytes(folder / "ro/a.atr", kOriginal);
    WriteBytes(folder / "ro/a.BAK", "earlier");
    ::chmod((folder / "ro").c_str(), 0555);
    try {
        Replace(folder / "ro/a.atr", kNew, true);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), 5);
    }
    EXPECT_EQ(ReadBytes(folder / "ro/a.atr"), kOriginal);
    EXPECT_EQ(ReadBytes(folder / "ro/a.BAK"), "earlier");
}

TEST(SafeReplaceTest, TooManyOpenFilesLeavesTheFileAsItWas) {
    test::TempFolder folder;
    WriteBytes(folder / "many.atr", kOriginal);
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
        Replace(folder / "many.atr", kNew, true);
    } catch (const InOutError& error) {
        code = error.code();
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(ReadBytes(folder / "many.atr"), kOriginal);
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

TEST(SafeReplaceTest, FilesHeldOpenElsewhereKeepTheirContent) {
    for (const bool holdBackup : {false, true}) {
        SCOPED_TRACE(holdBackup ? "backup held" : "file held");
        test::TempFolder folder;
        WriteBytes(folder / "held.atr", kOriginal);
        WriteBytes(folder / "held.BAK", "earlier");
        HeldOpen held(folder / (holdBackup ? "held.BAK" : "held.atr"));
        ASSERT_TRUE(held.ok());
        EXPECT_THROW(Replace(folder / "held.atr", kNew, true), InOutError);
        EXPECT_EQ(ReadBytes(folder / "held.atr"), kOriginal);
        EXPECT_EQ(ReadBytes(folder / "held.BAK"), "earlier");
        EXPECT_EQ(Listing(folder), (std::vector<std::string>{"held.BAK", "held.atr"}));
    }
}

TEST(SafeReplaceTest, ReadOnlyFileStaysReadOnlyAndSoDoesItsBackup) {
    test::TempFolder folder;
    WriteBytes(folder / "ro.atr", kOriginal);
    const std::wstring path = Path(folder / "ro.atr").wstring();
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    Replace(folder / "ro.atr", kNew, true);
    EXPECT_EQ(ReadBytes(folder / "ro.atr"), kNew);
    EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(GetFileAttributesW(Path(folder / "ro.BAK").wstring().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(Path(folder / "ro.BAK").wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

// A restore puts the backup back and keeps what it replaced as the backup: a second one undoes it.
TEST(SafeReplaceTest, RestorePutsTheBackupBackAndCanBeUndone) {
    test::TempFolder folder;
    WriteBytes(folder / "r.atr", kOriginal);
    Replace(folder / "r.atr", kNew, true);
    Restore(folder / "r.atr");
    EXPECT_EQ(ReadBytes(folder / "r.atr"), kOriginal);
    EXPECT_EQ(ReadBytes(folder / "r.BAK"), kNew);
    Restore(folder / "r.atr");
    EXPECT_EQ(ReadBytes(folder / "r.atr"), kNew);
    EXPECT_EQ(ReadBytes(folder / "r.BAK"), kOriginal);
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"r.BAK", "r.atr"}));

    WriteBytes(folder / "none.atr", kOriginal);
    try {
        Restore(folder / "none.atr");
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.code(), InOutError::kNoBackup);
        EXPECT_EQ(std::string(error.what()), "バックアップ " + (folder / "none.BAK") + " がありません");
    }
    EXPECT_EQ(ReadBytes(folder / "none.atr"), kOriginal);
}

}  // namespace
}  // namespace brelvo
