#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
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
using test::Path;
using test::ReadBytes;
using test::WriteBytes;

const std::string kOriginal = "the original\r\n";
const std::string kNew = "the new content\r\n";

// What a conversion does through the replace: reads the file, writes `content`, commits it.
void Replace(const std::string& path, const std::string& content, bool keepBackup) {
    const ConversionTarget target = ConversionTarget::Check(path, keepBackup, nullptr);
    SafeReplace replace(target);
    std::string read;
    char buffer[4096];
    for (std::size_t n = 0; (n = replace.Read(buffer, sizeof buffer)) > 0;) {
        read.append(buffer, n);
    }
    replace.Write(content.data(), content.size());
    replace.Commit(read != content, keepBackup);
}

void Restore(const std::string& path) {
    const ConversionTarget target = ConversionTarget::Check(path, true, nullptr);
    SafeReplace(target).PutBackupInPlace();
}

// The names in a folder, to see what a replace left behind.
std::vector<std::string> Listing(const test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path(folder.path()))) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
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

}  // namespace
}  // namespace brelvo
