#include "EditBox.h"

#include "WindowDesign.h"

namespace brelvo {

EditBox::EditBox(QWidget* parent) : QLineEdit(QString::fromUtf8(WindowDesign::Main::kEdit1Start), parent) {
    setObjectName("Edit1");
    setMaxLength(WindowDesign::Main::kEdit1MaxLength);
    // Files dropped over the box are for the main window, not text to paste.
    setAcceptDrops(false);
    // textEdited, unlike textChanged, is never emitted for a text set by the program.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_onChange) {
            m_onChange();
        }
    });
}

}  // namespace brelvo
