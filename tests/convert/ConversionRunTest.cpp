#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ConversionRun.h"
#include "InOutError.h"
#include "Interruption.h"
#include "SampleBlock.h"
#include "StopRequestGuard.h"
#include "TempFolder.h"

namespace brelvo {
namespace {

using test::Exists;
using test::kConverted;
using test::kInput;
using test::kOptions;
using test::Path;
using test::ReadBytes;
using test::WriteBytes;

// "f1.atr" and the like, built by appending (GCC 12 warns falsely of a string literal added to a
// number's text).
std::string Numbered(const char* stem, std::size_t number, const char* extension) {
    std::string name = stem;
    name += std::to_string(number);
    name += extension;
    return name;
}

// Does something the first time the status text names a file: another program at work while
// the run converts it.
class WhileConverting : public ProgressListener {
public:
    WhileConverting(std::string file, std::function<void()> action)
        : m_file(std::move(file)), m_action(std::move(action)) {}
    void ProgressChanged(const Progress& progress) override {
        if (m_action && progress.NamedFile() == m_file) {
            std::exchange(m_action, nullptr)();
        }
    }
    void ProgressSettled(const Progress&) override {}

private:
    std::string m_file;
    std::function<void()> m_action;
};

// One run keeping backups: a second file whose backup would replace the first's is refused,
// so that no original is lost.
TEST(ConversionRunTest, RefusesABackupNameItHasMadeAlready) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // relative to the folder
        bool makeBackup;
        int code;
    } const cases[] = {
        {"two files, one backup name", {"scene.atr", "scene.txt"}, true, InOutError::kBackupNameTaken},
        {"one file twice", {"a.atr", "./a.atr"}, true, 0},
        {"one file twice without backups", {"a.atr", "./a.atr"}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        std::vector<std::string> paths;
        for (const auto& file : c.files) {
            if (!Exists(folder / file)) {
                WriteBytes(folder / file, kInput + file);
            }
            paths.push_back(folder / file);
        }
        Progress progress;
        ConversionRun run(kOptions, c.makeBackup, progress);
        int code = 0;
        try {
            run.Convert(paths);
        } catch (const InOutError& error) {
            code = error.code();
            EXPECT_EQ(run.FailedFile(), paths[1]);
        }
        EXPECT_EQ(code, c.code);
        if (c.makeBackup) {
            const std::string backup = paths[0].substr(0, paths[0].size() - 4) + ".BAK";
            EXPECT_EQ(ReadBytes(backup), kInput + c.files[0]);
        }
    }
    EXPECT_EQ(InOutError::MessageFor(InOutError::kBackupNameTaken),
              "バックアップ名がこの変換の別のファイルのバックアップと重なります");
}

// Files take their places a group at a time, yet a failure or a stop leaves the files before
// the failing one converted, each said to be done once it is, and the failing one and those
// after it as they were.
TEST(ConversionRunTest, FailureOrStopLeavesTheFilesBeforeItConverted) {
    struct Case {
        const char* name;
        // Prepares the four files' folder; returns what happens while the third is converted.
        std::function<std::function<void()>(const test::TempFolder&)> prepare;
        std::size_t failing;  // index of the file that fails
        int code;
    } const cases[] = {
        {"the third cannot be read",
         [](const test::TempFolder& f) -> std::function<void()> {
             std::filesystem::remove(Path(f / "f3.atr"));
             return nullptr;
         },
         2, InOutError::kFileNotFound},
        {"another program writes to the second, done but not yet in place",
         [](const test::TempFolder& f) -> std::function<void()> {
             return [path = f / "f2.atr"] {
                 std::ofstream(Path(path), std::ios::binary | std::ios::app) << "appended\n";
             };
         },
         1, InOutError::kFileChanged},
        {"a stop requested during the third",
         [](const test::TempFolder&) -> std::function<void()> { return [] { Interruption::Request(15); }; },
         2, InOutError::kInterrupted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::StopRequestGuard guard;
        test::TempFolder folder;
        std::vector<std::string> paths;
        for (std::size_t i = 1; i <= 4; ++i) {
            paths.push_back(folder / Numbered("f", i, ".atr"));
            WriteBytes(paths.back(), kInput);
        }
        WhileConverting other(paths[2], c.prepare(folder));
        Progress progress(&other);
        std::vector<std::string> done;
        ConversionRun run(kOptions, true, progress,
                          [&](const std::string& path, bool) { done.push_back(path); });
        int code = 0;
        try {
            run.Convert(paths);
        } catch (const InOutError& error) {
            code = error.code();
        }
        const bool windowsHeldTheFile = c.code == InOutError::kFileChanged && code == 0;
        if (windowsHeldTheFile) {
            // Windows keeps other programs from writing to a file being converted.
            EXPECT_EQ(done, paths);
            continue;
        }
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(run.FailedFile(), paths[c.failing]);
        EXPECT_EQ(done,
                  std::vector<std::string>(paths.begin(), paths.begin() + static_cast<long>(c.failing)));
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (i < c.failing) {
                EXPECT_EQ(ReadBytes(paths[i]), kConverted) << paths[i];
                EXPECT_EQ(ReadBytes(folder / Numbered("f", i + 1, ".BAK")), kInput);
            } else if (Exists(paths[i])) {
                EXPECT_NE(ReadBytes(paths[i]), kConverted) << paths[i];
                EXPECT_FALSE(Exists(folder / Numbered("f", i + 1, ".BAK")));
            }
        }
    }
}

// More files than a group holds: every file converted with its backup, said in order.
TEST(ConversionRunTest, ConvertsMoreFilesThanAGroupHolds) {
    test::TempFolder folder;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < ConversionRun::kGroupFiles * 2 + 3; ++i) {
        paths.push_back(folder / Numbered("m", i, ".atr"));
        WriteBytes(paths.back(), kInput);
    }
    Progress progress;
    std::vector<std::string> done;
    ConversionRun run(kOptions, true, progress, [&](const std::string& path, bool) { done.push_back(path); });
    run.Convert(paths);
    EXPECT_EQ(done, paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(ReadBytes(paths[i]), kConverted);
        EXPECT_EQ(ReadBytes(folder / Numbered("m", i, ".BAK")), kInput);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path(folder.path())), {}),
              static_cast<long>(paths.size() * 2));
}

}  // namespace
}  // namespace brelvo
