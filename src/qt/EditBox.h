#pragma once

#include <QLineEdit>
#include <functional>
#include <utility>

namespace brelvo {

// The outline-rate box. Its change event runs on every change of the text by the user (typing,
// deleting, pasting, cutting); a text the program sets raises nothing.
class EditBox : public QLineEdit {
    Q_OBJECT

public:
    explicit EditBox(QWidget* parent);

    // The change event, OnChange.
    void SetOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    std::function<void()> m_onChange;
};

}  // namespace brelvo
