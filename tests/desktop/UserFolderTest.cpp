#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "TempFolder.h"
#include "UserFolder.h"

namespace brelvo {
namespace {

using test::Path;
using test::ReadBytes;
using test::WriteBytes;

// Sets an environment variable for as long as it lives (unset for nullopt).
class Environment {
public:
    Environment(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Set(value);
    }
    ~Environment() { Set(m_old); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(m_name, value->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(UserFolderTest, FollowsXdgDataHome) {
    const Environment home("HOME", "/home/u");
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {"/data/u", "/data/u/brelvo"},
        {std::nullopt, "/home/u/.local/share/brelvo"},
        {"", "/home/u/.local/share/brelvo"},
        {"relative/data", "/home/u/.local/share/brelvo"},
    };
    for (const auto& [data, path] : cases) {
        const Environment xdg("XDG_DATA_HOME", data);
        EXPECT_EQ(UserFolder::Path(), path) << data.value_or("(unset)");
    }
}

TEST(UserFolderTest, MakesTheWorkingFileFromTheSampleOnlyWhereThereIsNone) {
    test::TempFolder scratch;
    WriteBytes(scratch / "sample.atr", "sample\r\n}\r\n");
    const std::string folder = scratch / "data/brelvo";

    UserFolder::Prepare(folder, scratch / "sample.atr");
    EXPECT_EQ(ReadBytes(folder + "/temp/_temp.atr"), "sample\r\n}\r\n");

    // The user's file, converted or their own, stays; nothing else is left in the folder.
    WriteBytes(folder + "/temp/_temp.atr", "mine");
    UserFolder::Prepare(folder, scratch / "sample.atr");
    EXPECT_EQ(ReadBytes(folder + "/temp/_temp.atr"), "mine");
    std::filesystem::remove(Path(folder + "/temp/_temp.atr"));
    std::filesystem::create_symlink("nowhere", Path(folder + "/temp/_temp.atr"));
    UserFolder::Prepare(folder, scratch / "sample.atr");
    EXPECT_TRUE(std::filesystem::is_symlink(Path(folder + "/temp/_temp.atr")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path(folder + "/temp")), {}), 1);

    // Without a sample only the folders are made.
    const std::string other = scratch / "other/brelvo";
    UserFolder::Prepare(other, scratch / "missing.atr");
    EXPECT_TRUE(std::filesystem::is_directory(Path(other + "/temp")));
    EXPECT_FALSE(std::filesystem::exists(Path(other + "/temp/_temp.atr")));
}

}  // namespace
}  // namespace brelvo
