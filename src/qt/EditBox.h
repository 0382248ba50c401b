#pragma once

#include <QLineEdit>
#include <functional>

namespace brelvo {

// The outline-rate box. Its change event runs on every change of the text by the user (typing,
// deleting, pasting, cutting); a text the program sets raises nothing.
class EditBox : public QLineEdit {
    Q_OBJECT

public:
    explicit EditBox(QWidget* parent);

    // The change event, OnChange.
    std::function<void()> onChange;
};

}  // namespace brelvo
