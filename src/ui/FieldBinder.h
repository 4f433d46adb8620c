#pragma once
// Ties edit widgets to fields of a RecordSet's current row by name: the
// widgets show the row when it changes, and an edit by the user writes the
// field (putting the record set into edit state). Supported: line edit,
// combo box (its text, or its key item with bindKey), date edit (empty when
// a NullableDateEdit), memo (QPlainTextEdit / QTextEdit), check box and a
// number edit (QDoubleSpinBox / QSpinBox) or a line edit with decimals; any
// other widget through its user property (Q_PROPERTY ... USER true) and that
// property's notify signal. A date or date-time shown in a line edit reads
// "yyyy-MM-dd" / "yyyy-MM-dd HH:mm:ss" on both engines.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class RecordSet;

class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(RecordSet *rs, QObject *parent = nullptr);
    // `decimals` >= 0 formats a number shown in a line edit ("0.00").
    void bind(QWidget *widget, const QString &field, int decimals = -1);
    // A number in a line edit shown with at most `maxDecimals` decimals and
    // no trailing zeros ("0.##"); an empty field is an empty value.
    void bindNumber(QWidget *edit, const QString &field, int maxDecimals);
    // Binds a combo box to the key stored in its items' data.
    void bindKey(QWidget *combo, const QString &field);
    // Shows the current row in every bound widget.
    void refresh();
    // Writes every bound widget's value into the current row.
    void store();
    bool isUpdating() const { return m_updating; }

private slots:
    void userPropertyChanged();

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        int decimals = -1;
        bool key = false;
        bool trimZeros = false;
    };
    void show(const Binding &b);
    static bool holdsValue(const QString &text, const QVariant &v, bool number);
    // The text a number field shows for `v`.
    static QString numberText(const QVariant &v, const Binding &b);
    void write(const Binding &b);
    void connectWidget(const Binding &b);
    RecordSet *m_rs;
    QList<Binding> m_bindings;
    QHash<QWidget *, Binding> m_userBound;
    bool m_updating = false;
};
