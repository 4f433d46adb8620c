#pragma once
// Making the edit fields of a screen or record window: each one named after
// its column ("edtGoodsName", "cbbGoodsUnits", "mmoGoodsMemo", "dtpPrDate",
// "chkWobTrack"), bound to that column of the current row, and remembered as
// an input of the state table. Choice lists are filled again whenever the
// user enters them; number fields take only numbers and show them as "0.##"
// (or with fixed decimals).

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class NullableDateEdit;
class NullableDateTimeEdit;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QToolButton;
class RadioChoice;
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
    // A number shown with exactly `decimals` decimals.
    QLineEdit *fixedNumber(const QString &column, int decimals);
    QPlainTextEdit *memo(const QString &column);
    NullableDateEdit *date(const QString &column);
    NullableDateTimeEdit *dateTime(const QString &column);
    QCheckBox *check(const QString &column, const QString &caption);
    // Radio buttons of (caption, stored value) pairs.
    RadioChoice *radio(const QString &column, const QList<QPair<QString, QString>> &choices);
    // The values already stored in the column of `table`.
    QComboBox *distinct(const QString &column, const QString &table);
    // Client and supplier names, completed as typed.
    QComboBox *clientNames(const QString &column);
    // A text with a button ("btn" + column) that drops down the registry
    // picker `pickerKind` under the field while the record set is being
    // edited; the hand-back values named in `back` go to their columns.
    QLineEdit *picked(const QString &column, const QString &pickerKind, const QList<QPair<QString, QString>> &back,
                      QToolButton **button);
    // The notes memo at the foot of a page ("备注" shown while empty).
    QPlainTextEdit *memoBelow(QBoxLayout *page, const QString &column);
    // The page "自定义字段": the free texts ("文本01：" …) of the columns
    // `textPrefix` + "01" … and the free numbers ("数量01：" …) of
    // `numberPrefix` + "01" …; `labels` gets each column's label.
    QWidget *customPage(const QString &textPrefix, int texts, const QString &numberPrefix, int numbers,
                        QHash<QString, QLabel *> *labels = nullptr);
    QList<QWidget *> inputs() const { return m_inputs; }

private:
    QLineEdit *numberEdit(const QString &column);
    ScreenFrame *m_frame;
    RecordSet *m_rs;
    QList<QWidget *> m_inputs;
};
