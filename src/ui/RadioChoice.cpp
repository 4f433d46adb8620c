/*
 * Lays out one radio button per choice in an exclusive group. Each button's id is its index in
 * m_choices, so the checked id maps straight to the stored value, and -1 maps to an empty string.
 */
#include "RadioChoice.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

RadioChoice::RadioChoice(const QList<QPair<QString, QString>> &choices, QWidget *parent)
    : QWidget(parent), m_choices(choices), m_group(new QButtonGroup(this))
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < choices.size(); ++i) {
        auto *b = new QRadioButton(choices.at(i).first, this);
        m_group->addButton(b, i);
        lay->addWidget(b);
    }
    lay->addStretch(1);
    // Only user clicks emit idClicked. setValue checks buttons without announcing valueChanged.
    connect(m_group, &QButtonGroup::idClicked, this, &RadioChoice::valueChanged);
}

QString RadioChoice::value() const
{
    const int i = m_group->checkedId();
    return i < 0 ? QString() : m_choices.at(i).second;
}

void RadioChoice::setValue(const QString &value)
{
    for (int i = 0; i < m_choices.size(); ++i) {
        if (m_choices.at(i).second == value) {
            m_group->button(i)->setChecked(true);
            return;
        }
    }
    // No choice holds the value: none is shown checked.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

QRadioButton *RadioChoice::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}
