#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FolderWalk.h"
#include "InOutError.h"
#include "TempFolder.h"

namespace brelvo {
namespace {

using test::Path;
using test::WriteBytes;

// What the walk found, as paths relative to the folder with "/" between names, with a listing
// failure's code.
std::vector<std::string> Walked(const test::TempFolder& root, const std::vector<std::string>& folders) {
    FolderWalk walk;
    std::vector<FolderWalk::Found> found;
    for (const std::string& folder : folders) {
        walk.Add(root / folder, found);
    }
    std::vector<std::string> paths;
    for (const FolderWalk::Found& file : found) {
        std::string path = file.path.substr(root.path().size() + 1);
        std::replace(path.begin(), path.end(), '\\', '/');
        paths.push_back(file.error == 0 ? path : path + " (" + std::to_string(file.error) + ")");
    }
    return paths;
}

void MakeFolders(const test::TempFolder& root, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::filesystem::create_directories(Path(root / folder));
    }
}

// Name order by bytes: capitals before small letters, a sub-folder's files where its name falls.
TEST(FolderWalkTest, TakesAttributeFilesInNameOrder) {
    test::TempFolder root;
    MakeFolders(root, {"scene/sub/deeper", "scene/empty", "scene/z.atr", "scene/材質"});
    for (const char* file :
         {"scene/b.atr", "scene/Y.ATR", "scene/a.atr.bak", "scene/notes.txt", "scene/sub/c.atr",
          "scene/sub/deeper/d.AtR", "scene/z.atr/e.atr", "scene/材質/f.atr", "scene/sub.atr"}) {
        WriteBytes(root / file, "mat\n}\n");
    }
    const std::vector<std::string> expected = {
        "scene/Y.ATR",   "scene/b.atr",       "scene/sub/c.atr", "scene/sub/deeper/d.AtR",
        "scene/sub.atr", "scene/z.atr/e.atr", "scene/材質/f.atr"};
    EXPECT_EQ(Walked(root, {"scene"}), expected);
    // A folder named again, or inside one walked already, adds nothing.
    EXPECT_EQ(Walked(root, {"scene", "scene/sub", "scene/"}), expected);
    std::vector<std::string> subFirst = {"scene/sub/c.atr", "scene/sub/deeper/d.AtR", "scene/Y.ATR",
                                         "scene/b.atr",     "scene/sub.atr",          "scene/z.atr/e.atr",
                                         "scene/材質/f.atr"};
    EXPECT_EQ(Walked(root, {"scene/sub", "scene"}), subFirst);
}

TEST(FolderWalkTest, AFolderThatCannotBeListedStandsInItsPlace) {
    test::TempFolder root;
    const std::vector<std::string> found = Walked(root, {"missing"});
    ASSERT_EQ(found.size(), 1U);
    EXPECT_TRUE(found[0] == "missing (" + std::to_string(InOutError::kFileNotFound) + ")" ||
                found[0] == "missing (" + std::to_string(InOutError::kPathNotFound) + ")")
        << found[0];
}

// Links to folders are not followed, so a loop ends; a link to a file is that file; a link that
// leads nowhere is left out. The folder named is followed when it is a link itself.
TEST(FolderWalkTest, FollowsNoLinkToAFolder) {
    test::TempFolder root;
    MakeFolders(root, {"scene/sub", "elsewhere"});
    WriteBytes(root / "scene/sub/c.atr", "mat\n}\n");
    WriteBytes(root / "elsewhere/x.atr", "mat\n}\n");
    std::error_code error;
    std::filesystem::create_directory_symlink("..", Path(root / "scene/sub/loop"), error);
    std::filesystem::create_directory_symlink(Path(root / "elsewhere"), Path(root / "scene/away.atr"), error);
    std::filesystem::create_symlink("sub/c.atr", Path(root / "scene/c-link.atr"), error);
    std::filesystem::create_symlink("nowhere.atr", Path(root / "scene/dangling.atr"), error);
    std::filesystem::create_directory_symlink(Path(root / "scene"), Path(root / "scene-link"), error);
    if (error) {
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    }
    EXPECT_EQ(Walked(root, {"scene"}), (std::vector<std::string>{"scene/c-link.atr", "scene/sub/c.atr"}));
    EXPECT_EQ(Walked(root, {"scene-link"}),
              (std::vector<std::string>{"scene-link/c-link.atr", "scene-link/sub/c.atr"}));
}

}  // namespace
}  // namespace brelvo
