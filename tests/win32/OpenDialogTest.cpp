#include <gtest/gtest.h>

#include <windows.h>
// after windows.h
#include <cderr.h>

#include <stdexcept>
#include <string>

#include "OpenDialog.h"
#include "WideText.h"
#include "WindowDesign.h"

namespace brelvo {
namespace {

// Writes a choice the way the system's dialog hands it over: the folder, then each name, each
// ended by a null character and the whole by a second one.
bool HandOver(OPENFILENAMEW& dialog, const std::wstring& folder, int files) {
    std::wstring chosen = folder + L'\0';
    for (int i = 0; i < files; ++i) {
        chosen += L"scene-" + std::to_wstring(100000 + i) + L".atr" + L'\0';
    }
    chosen += L'\0';
    if (chosen.size() > dialog.nMaxFile) {
        return false;
    }
    chosen.copy(dialog.lpstrFile, chosen.size());
    return true;
}

TEST(OpenDialogTest, HandsOverChoicesFarLongerThanTheOldBufferOrSaysTheyAreTooLong) {
    // 8,000 names of 16 characters: about 136,000 characters, twice what 64 K held.
    OpenDialog dialog([](OPENFILENAMEW& shown, DWORD& error) {
        error = 0;
        return HandOver(shown, L"C:\\scenes", 8000);
    });
    const auto chosen = dialog.Choose(nullptr);
    ASSERT_TRUE(chosen.has_value());
    ASSERT_EQ(chosen->size(), 8000u);
    EXPECT_EQ(chosen->front(), "C:\\scenes\\scene-100000.atr");
    EXPECT_EQ(chosen->back(), "C:\\scenes\\scene-107999.atr");

    // Longer than even the large buffer: said, not taken for a cancel.
    OpenDialog tooMany([](OPENFILENAMEW&, DWORD& error) {
        error = FNERR_BUFFERTOOSMALL;
        return false;
    });
    try {
        tooMany.Choose(nullptr);
        FAIL() << "a choice too long for the buffer passed for a cancel";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), WindowDesign::OpenDialog::kTooManyChosen);
    }

    OpenDialog cancelled([](OPENFILENAMEW&, DWORD& error) {
        error = 0;
        return false;
    });
    EXPECT_FALSE(cancelled.Choose(nullptr).has_value());
}

// RUN's dialog starts from the last file chosen; the restore dialog has its own title, opens in
// the folder it is given with no name filled in, and leaves RUN's next start as it was.
TEST(OpenDialogTest, RestoreDialogOpensInTheFolderGivenWithItsOwnTitle) {
    struct Shown {
        std::wstring title;
        std::wstring folder;
        std::wstring fileName;
    } shown;
    OpenDialog dialog([&](OPENFILENAMEW& opened, DWORD& error) {
        shown = {opened.lpstrTitle, opened.lpstrInitialDir != nullptr ? opened.lpstrInitialDir : L"",
                 opened.lpstrFile};
        error = 0;
        return HandOver(opened, L"C:\\scenes", 1);
    });
    ASSERT_TRUE(dialog.Choose(nullptr).has_value());
    EXPECT_EQ(Utf8Text(shown.title), WindowDesign::OpenDialog::kTitle);
    EXPECT_EQ(shown.fileName, L"_temp.atr");

    const auto chosen = dialog.ChooseToRestore(nullptr, "D:\\部屋");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->front(), "C:\\scenes\\scene-100000.atr");
    EXPECT_EQ(Utf8Text(shown.title), WindowDesign::RestoreDialog::kTitle);
    EXPECT_EQ(Utf8Text(shown.folder), "D:\\部屋");
    EXPECT_EQ(shown.fileName, L"");

    dialog.Choose(nullptr);
    EXPECT_EQ(shown.fileName, L"C:\\scenes\\scene-100000.atr");
}

}  // namespace
}  // namespace brelvo
