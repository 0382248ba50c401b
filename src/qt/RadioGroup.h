#pragma once

#include <QGroupBox>
#include <functional>
#include <utility>

class QButtonGroup;
class QRadioButton;

namespace brelvo {

// A captioned group of radio items, placed by its window. Its click event runs only when the
// user selected a different item, with the new index already in place.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& caption, const QStringList& items, int selected, QWidget* parent);

    // The click event, OnClick.
    void SetOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }

    // The selected item's index, -1 for none.
    int ItemIndex() const;
    QRadioButton* Item(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LetTabReachOnlyTheSelectedItem();

    QButtonGroup* m_group;
    std::function<void()> m_onClick;
};

}  // namespace brelvo
