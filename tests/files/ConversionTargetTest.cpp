#include <gtest/gtest.h>

#include "ConversionTarget.h"
#include "InOutError.h"

namespace brelvo {
namespace {

TEST(ConversionTargetTest, NameReplacesTheLastFourCharactersOfTheFileName) {
    struct Case {
        const char* path;
        const char* backup;
    } const cases[] = {
        {"scene.atr", "scene.BAK"},
        {"/data/models/scene.ATR", "/data/models/scene.BAK"},
        {"dir/scene.db", "dir/scen.BAK"},
        {"a.atr", "a.BAK"},
        {"temp/_temp.atr", "temp/_temp.BAK"},
        // UTF-8 names keep whole characters.
        {"材質ファイル", "材質.BAK"},
        {"dir/モデル.atr", "dir/モデル.BAK"},
        // Names in the system code page (Shift-JIS) lose bytes, and never a folder's.
        {"data/\x83\x65\x83\x58\x83\x67", "data/\x83\x65.BAK"},
        {"data/\x83\x65\x83\x58.atr", "data/\x83\x65\x83\x58.BAK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ConversionTarget::BackupName(c.path), c.backup);
    }
}

TEST(ConversionTargetTest, NamesOfFourCharactersOrFewerHaveNoBackupName) {
    for (const char* path : {"abcd", "x.a", "-", "", "dir/", "/long/folder/name/.atr", "dir/材質です"}) {
        SCOPED_TRACE(path);
        try {
            ConversionTarget::BackupName(path);
            ADD_FAILURE() << "no error";
        } catch (const InOutError& error) {
            EXPECT_EQ(error.code(), InOutError::kNameTooShort);
        }
    }
}

TEST(ConversionTargetTest, NamesWindowsAltersAreTold) {
    struct Case {
        const char* name;
        bool altered;
    } const cases[] = {
        {"x.atr.", true},    {"x.atr ", true},       {"con.atr", true},   {"NUL.x.atr", true},
        {"aux", true},       {"com1.atr", true},     {"Lpt9.atr", true},  {"prn .atr", true},
        {"x.atr", false},    {"console.atr", false}, {"com0.atr", false}, {"com10.atr", false},
        {"nul_.atr", false}, {".atr", false},        {"材質.atr", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConversionTarget::IsNameWindowsAlters(c.name), c.altered);
    }
}

}  // namespace
}  // namespace brelvo
