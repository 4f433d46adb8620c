#pragma once
// Making the edit fields of a record window: each one named after its column
// ("edtGoodsName", "cbbGoodsUnits", "mmoGoodsMemo"), bound to that column of
// the current row, and remembered as an input of the state table. Choice
// lists are filled again whenever the user enters them; number fields take
// only numbers and show them as "0.##".

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class RecordSet;
class ScreenFrame;

class RecordFields {
public:
    RecordFields(ScreenFrame *frame, RecordSet *rs);
    QLineEdit *text(const QString &column);
    QComboBox *choice(const QString &column, std::function<void(QComboBox *)> fill);
    // A choice from a DicOther list.
    QComboBox *other(const QString &column, const QString &otherType);
    QLineEdit *number(const QString &column, int decimals = 2);
    QPlainTextEdit *memo(const QString &column);
    // The notes memo at the foot of a page ("备注" shown while empty).
    QPlainTextEdit *memoBelow(QBoxLayout *page, const QString &column);
    // The page "自定义字段": the free texts ("文本01：" …) of the columns
    // `textPrefix` + "01" … and the free numbers ("数量01：" …) of
    // `numberPrefix` + "01" …; `labels` gets each column's label.
    QWidget *customPage(const QString &textPrefix, int texts, const QString &numberPrefix, int numbers,
                        QHash<QString, QLabel *> *labels = nullptr);
    QList<QWidget *> inputs() const { return m_inputs; }

private:
    ScreenFrame *m_frame;
    RecordSet *m_rs;
    QList<QWidget *> m_inputs;
};
