#pragma once
// One value chosen with radio buttons ("付" storing "付款", "收" storing
// "收款"): bound to a field through its user property `value`, read-only
// in the browse state like any input.

#include <QList>
#include <QPair>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

class RadioChoice : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    // `choices`: caption and stored value of each button, in order.
    RadioChoice(const QList<QPair<QString, QString>> &choices, QWidget *parent = nullptr);
    QString value() const;
    void setValue(const QString &value);
    QRadioButton *button(int index) const;

signals:
    void valueChanged();

private:
    QList<QPair<QString, QString>> m_choices;
    QButtonGroup *m_group;
};
