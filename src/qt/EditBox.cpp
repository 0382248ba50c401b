#include "EditBox.h"

namespace brelvo {

EditBox::EditBox(QWidget* parent) : QLineEdit(QStringLiteral("3"), parent) {
    setObjectName("Edit1");
    setMaxLength(3);
    // Files dropped over the box are for the main window, not text to paste.
    setAcceptDrops(false);
    // textEdited, unlike textChanged, is never emitted for a text set by the program.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (onChange) {
            onChange();
        }
    });
}

}  // namespace brelvo
