#include "RadioGroup.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

namespace brelvo {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int selected, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)) {
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i + 1));
        m_group->addButton(item, i);
        item->installEventFilter(this);
    }
    if (selected >= 0 && selected < items.size()) {
        m_group->button(selected)->setChecked(true);
    }
    LetTabReachOnlyTheSelectedItem();
    // Connected after the start value is set: loading the design raises nothing.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked) {
            return;  // the item losing the selection; the new one follows
        }
        LetTabReachOnlyTheSelectedItem();
        if (m_onClick) {
            m_onClick();
        }
    });
}

// As in a Windows dialog, every arrow key moves the selection, Up and Left to the item before
// (from the first to the last), Down and Right to the next; Qt alone would move only to an
// item in that direction on the screen, and the items stand in one row.
bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QGroupBox::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int step = key == Qt::Key_Up || key == Qt::Key_Left      ? -1
                     : key == Qt::Key_Down || key == Qt::Key_Right ? 1
                                                                   : 0;
    const int current = m_group->id(qobject_cast<QAbstractButton*>(watched));
    if (step == 0 || current < 0) {
        return QGroupBox::eventFilter(watched, event);
    }
    const auto count = static_cast<int>(m_group->buttons().size());
    QAbstractButton* next = m_group->button((current + step + count) % count);
    next->setFocus(Qt::TabFocusReason);
    next->click();
    return true;
}

int RadioGroup::ItemIndex() const {
    return m_group->checkedId();
}

QRadioButton* RadioGroup::Item(int index) const {
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

void RadioGroup::LetTabReachOnlyTheSelectedItem() {
    for (QAbstractButton* item : m_group->buttons()) {
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

}  // namespace brelvo
