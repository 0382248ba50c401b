#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EdgeOptions.h"

namespace brelvo {

// The two windows, the open dialog and the error box as designed: captions and titles (UTF-8),
// the font, ranges and start values, and the controls' rectangles in pixels for the window's
// text height at 96 dots per inch. Each front end scales the rectangles with its real font and
// the screen (DesignScale); neither spells a caption, a face or a number of the design itself.
struct WindowDesign {
    struct Rect {
        int left;
        int top;
        int width;
        int height;
        bool operator==(const Rect&) const = default;
    };

    // The program's title: the main window's caption, the error box's, the taskbar entry's.
    static constexpr const char* kApplicationTitle = "Brelvo";

    // The face every window is designed in. Where it is missing, the first stand-in installed
    // takes its place: on Windows outside Japan, faces every Windows 10 and 11 has; elsewhere,
    // free faces with the same metrics (IPAPGothic's widths are the designed face's).
    static constexpr const char* kFontFace = "ＭＳ Ｐゴシック";
    static constexpr const char* kFontFaceLatin = "MS PGothic";
    static constexpr std::array<const char*, 2> kWindowsStandIns = {"Yu Gothic UI", "Meiryo UI"};
    static constexpr std::array<const char*, 4> kFreeStandIns = {"IPAPGothic", "IPAexGothic",
                                                                 "Noto Sans CJK JP", "VL PGothic"};

    // The main window, Form1. TrackBar1 and Edit1 stand inside GroupBox1, relative to its inside.
    struct Main {
        static constexpr const char* kTitle = kApplicationTitle;
        static constexpr int kTextHeight = 12;
        static constexpr int kClientWidth = 198;
        static constexpr int kClientHeight = 184;

        static constexpr Rect kButton1{50, 140, 97, 41};
        static constexpr const char* kButton1Caption = "RUN";
        static constexpr Rect kCheckBox1{50, 0, 89, 17};
        static constexpr const char* kCheckBox1Caption = "BAKUP作成";
        static constexpr Rect kCheckBox2{50, 16, 99, 17};
        static constexpr const char* kCheckBox2Caption = "ファイルを指定";
        static constexpr Rect kRadioGroup1{23, 36, 153, 41};
        static constexpr const char* kRadioGroup1Caption = "セルアニメ調";
        // One item for each shading-band preset, in columns of equal width.
        static constexpr std::size_t kPresetCount = kShaderPresets.size();
        static constexpr std::array<const char*, kPresetCount> kRadioItems = {"1", "2", "3", "4"};
        static constexpr int kStartPreset = 3;
        static constexpr Rect kGroupBox1{22, 80, 154, 52};
        static constexpr const char* kGroupBox1Caption = "輪郭線の太さ";
        static constexpr Rect kTrackBar1{8, 13, 105, 36};
        static constexpr int kTrackBarMinimum = 0;
        static constexpr int kTrackBarMaximum = 10;
        static constexpr int kTrackBarLine = 1;
        static constexpr int kTrackBarPage = 2;
        static constexpr int kTrackBarStart = 3;
        static constexpr int kTrackBarThumbLength = 15;
        static constexpr Rect kEdit1{116, 18, 26, 20};
        static constexpr int kEdit1MaxLength = 3;
        static constexpr const char* kEdit1Start = "3";
        // The window's own menu (Windows) or its context menu: the undo of conversions, putting
        // files back from their backups, and below it the version and the licence.
        static constexpr const char* kRestoreCaption = "バックアップから戻す(&R)...";
        static constexpr const char* kAboutCaption = "バージョン情報";
        // The title while files handed over at start wait for RUN, as Windows programs name the
        // document they opened: "room.atr - Brelvo", or "3 個のファイル - Brelvo".
        static constexpr const char* kTitleAfterName = " - ";
        static constexpr const char* kFilesCounted = " 個のファイル";
        static std::string TitleWaiting(const std::vector<std::string>& files);

        // The index-th preset item, relative to RadioGroup1: the columns share the group's width
        // less its frame, below the group's caption.
        static constexpr Rect RadioItem(int index) {
            const int width = (kRadioGroup1.width - 2 * kRadioItemsInset) / static_cast<int>(kPresetCount);
            return {kRadioItemsInset + index * width, kRadioItemsTop, width, kRadioItemHeight};
        }

    private:
        static constexpr int kRadioItemsInset = 8;
        static constexpr int kRadioItemsTop = 16;
        static constexpr int kRadioItemHeight = 17;
    };

    // The progress window, Form2.
    struct Progress {
        static constexpr const char* kTitle = "atrファイル変換中！";
        static constexpr int kTextHeight = 13;
        static constexpr int kClientWidth = 392;
        static constexpr int kClientHeight = 83;
        static constexpr int kLabel1Left = 16;
        static constexpr int kLabel1Top = 10;
        // What the status text reads until the first block of the first run names its file.
        static constexpr const char* kLabel1Start = "Labl1";
        // Why the session waits when the user logs off or shuts down during a run (Windows
        // shows it beside the program's name): the run stops where nothing is lost, then the
        // program ends.
        static constexpr const char* kEndingSession = "変換を止めています";
        static constexpr Rect kProgressBar1{16, 48, 361, 17};
    };

    // The dialog in which RUN lets the user pick attribute files, OpenDialog1.
    struct OpenDialog {
        static constexpr const char* kTitle = "ATRファイルを開く";
        static constexpr const char* kFilterName = "atr files(*.atr),";
        static constexpr const char* kFilterPattern = "*.atr";
        static constexpr const char* kDefaultSuffix = "suf";
        static constexpr const char* kStartFileName = "_temp.atr";
        // A choice longer than the dialog can hand over: nothing is converted, and the user is
        // told to choose fewer at a time.
        static constexpr const char* kTooManyChosen =
            "選択したファイルが多すぎます。一度に選ぶファイルを減らしてください";
    };

    // The dialog in which the menu's undo lets the user pick the attribute files to put back from
    // their backups: RUN's dialog with its own title, opened in the folder of the last run's files.
    struct RestoreDialog {
        static constexpr const char* kTitle = "バックアップから戻す";
    };

    // The box that shows a failure.
    struct ErrorBox {
        static constexpr const char* kTitle = kApplicationTitle;
    };

    // How often the progress window is drawn during a run: a redraw costs well under a
    // millisecond, and 25 a second are plenty to watch while costing the conversion next to
    // nothing.
    static constexpr std::chrono::milliseconds kRedrawInterval{40};

    // How long a window waits for the window manager to carry out a request (show, activate)
    // before it goes on without: a busy desktop answers within a few hundred milliseconds.
    static constexpr std::chrono::milliseconds kWindowManagerPatience{1000};

    // The status line naming a file and its block: "dir/scene.atr : 12", one line (a line break
    // in the name and anything after it are not shown).
    static std::string StatusLine(std::string_view file, std::uint64_t block);
};

}  // namespace brelvo
