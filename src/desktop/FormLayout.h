#pragma once

namespace brelvo {

// The two windows as designed: client sizes, text heights and the controls' rectangles in
// pixels at 96 dots per inch. Each front end scales them with its real font and the screen.
// TrackBar1 and Edit1 are placed relative to the inside of GroupBox1.
struct FormLayout {
    struct Rect {
        int left;
        int top;
        int width;
        int height;
    };

    struct Form1 {
        static constexpr int kTextHeight = 12;
        static constexpr int kClientWidth = 198;
        static constexpr int kClientHeight = 184;
        static constexpr Rect kButton1{50, 140, 97, 41};
        static constexpr Rect kCheckBox1{50, 0, 89, 17};
        static constexpr Rect kCheckBox2{50, 16, 99, 17};
        static constexpr Rect kRadioGroup1{23, 36, 153, 41};
        static constexpr Rect kGroupBox1{22, 80, 154, 52};
        static constexpr Rect kTrackBar1{8, 13, 105, 36};
        static constexpr Rect kEdit1{116, 18, 26, 20};
        static constexpr int kTrackBarThumbLength = 15;
    };

    struct Form2 {
        static constexpr int kTextHeight = 13;
        static constexpr int kClientWidth = 392;
        static constexpr int kClientHeight = 83;
        static constexpr int kLabel1Left = 16;
        static constexpr int kLabel1Top = 10;
        static constexpr Rect kProgressBar1{16, 48, 361, 17};
    };
};

}  // namespace brelvo
