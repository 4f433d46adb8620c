/*
 * Keeps a list of bindings (widget, field name, number format, key or text) and moves values both
 * ways between them and the record set's current row. show() fills a widget from its field,
 * write() reads a widget into its field, and connectWidget() hooks each widget's change signal to
 * write(). The m_updating flag is held around both directions, so that a widget filled by show()
 * does not write back and a field written by write() does not refresh the widgets. refresh() and
 * store() walk every binding.
 */
#include "FieldBinder.h"
#include "NullableDateEdit.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

FieldBinder::FieldBinder(RecordSet *rs, QObject *parent) : QObject(parent), m_rs(rs)
{
    // A move to another row, a reset, or a change of the current row made elsewhere shows the row
    // again; a change made by write() itself is skipped through m_updating.
    connect(rs, &RecordSet::currentChanged, this, &FieldBinder::refresh);
    connect(rs, &RecordSet::reset, this, &FieldBinder::refresh);
    connect(rs, &RecordSet::rowChanged, this, [this](int row) {
        if (!m_updating && row == m_rs->currentRow())
            refresh();
    });
}

void FieldBinder::bind(QWidget *widget, const QString &field, int decimals)
{
    Binding b{widget, field, decimals, false};
    m_bindings << b;
    connectWidget(b);
    show(b);
}

void FieldBinder::bindNumber(QWidget *edit, const QString &field, int maxDecimals)
{
    // The last flag, trimZeros, makes numberText() drop trailing zeros; a negative maxDecimals
    // becomes 0.
    Binding b{edit, field, qMax(0, maxDecimals), false, true};
    m_bindings << b;
    connectWidget(b);
    show(b);
}

void FieldBinder::bindKey(QWidget *combo, const QString &field)
{
    // Decimals of -1 keeps the value out of number formatting; the key flag makes show() and
    // write() use the items' data instead of their text.
    Binding b{combo, field, -1, true};
    m_bindings << b;
    connectWidget(b);
    show(b);
}

void FieldBinder::connectWidget(const Binding &b)
{
    QWidget *w = b.widget;
    // The binding is captured by value, so each connection writes with the widget and field it was
    // bound with.
    auto changed = [this, b] {
        if (!m_updating)
            write(b);
    };
    if (auto *e = qobject_cast<QLineEdit *>(w))
        connect(e, &QLineEdit::textEdited, this, changed);
    else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // An editable combo also reports typing, which does not change the current index.
        connect(c, &QComboBox::currentIndexChanged, this, changed);
        if (c->isEditable())
            connect(c, &QComboBox::editTextChanged, this, changed);
    } else if (auto *n = qobject_cast<NullableDateEdit *>(w))
        connect(n, &QDateEdit::dateChanged, this, changed);
    else if (auto *d = qobject_cast<QDateEdit *>(w))
        connect(d, &QDateEdit::dateChanged, this, changed);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        connect(m, &QPlainTextEdit::textChanged, this, changed);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        connect(t, &QTextEdit::textChanged, this, changed);
    else if (auto *x = qobject_cast<QCheckBox *>(w))
        connect(x, &QCheckBox::toggled, this, changed);
    else if (auto *s = qobject_cast<QDoubleSpinBox *>(w))
        connect(s, &QDoubleSpinBox::valueChanged, this, changed);
    else if (auto *i = qobject_cast<QSpinBox *>(w))
        connect(i, &QSpinBox::valueChanged, this, changed);
    else if (const QMetaProperty p = w->metaObject()->userProperty(); p.isValid() && p.hasNotifySignal()) {
        // Any other widget is connected through its user property's notify signal to the slot
        // found by name; m_userBound keeps the binding the slot looks up by sender, and a second
        // binding of the same widget replaces the first there.
        connect(w, p.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("userPropertyChanged()")));
        m_userBound.insert(w, b);
    }
}

void FieldBinder::userPropertyChanged()
{
    // A widget of the screen's own making that says what it holds through its user property.
    auto *w = qobject_cast<QWidget *>(sender());
    const auto it = m_userBound.constFind(w);
    if (it != m_userBound.constEnd() && !m_updating)
        write(it.value());
}

// Tells whether `text` already shows `v`: plain text compares as it stands, a number compares by
// value, so "12.50" holds 12.5, and text that is not a number holds only a null or invalid value,
// and only when blank.
bool FieldBinder::holdsValue(const QString &text, const QVariant &v, bool number)
{
    if (!number)
        return text == v.toString();
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
        return text.trimmed().isEmpty() && (v.isNull() || !v.isValid());
    // Adding 1.0 to both sides lets qFuzzyCompare handle zero, which it cannot compare on its own:
    // 0 and 0.0 both become 1.0.
    return !v.isNull() && v.isValid() && qFuzzyCompare(1.0 + d, 1.0 + v.toDouble());
}

void FieldBinder::refresh()
{
    for (const Binding &b : std::as_const(m_bindings))
        show(b);
}

void FieldBinder::store()
{
    for (const Binding &b : std::as_const(m_bindings))
        write(b);
}

QString FieldBinder::numberText(const QVariant &v, const Binding &b)
{
    // With 2 decimals and trimZeros, 12.5 gives "12.50" and then "12.5"; 3.0 gives "3.00", "3."
    // and then "3".
    QString t = QString::number(v.toDouble(), 'f', b.decimals);
    if (b.trimZeros && t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // Rounding a small negative such as -0.001 to 2 decimals gives "-0.00", which trimming turns
    // into "-0", shown as "0".
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

void FieldBinder::show(const Binding &b)
{
    QWidget *w = b.widget;
    if (!w)
        return;
    // Held for the whole of show(), so that signals the widget emits while it is filled do not
    // write back; the early return below clears it first.
    m_updating = true;
    const QVariant v = m_rs->fieldValue(b.field);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // A field being typed into that already holds the value keeps its
        // text as typed (another field of the row changed).
        if (e->hasFocus() && !e->isReadOnly() && holdsValue(e->text(), v, b.decimals >= 0)) {
            m_updating = false;
            return;
        }
        // A line edit bound with decimals 2 and a value of 12.345 reads "12.35".
        if (b.decimals >= 0 && !v.isNull() && v.isValid()) {
            e->setText(numberText(v, b));
        } else if (v.typeId() == QMetaType::QDateTime) {
            // The same text on both engines (SQLite keeps date-times as this text).
            e->setText(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        } else if (v.typeId() == QMetaType::QDate) {
            e->setText(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        } else
            e->setText(v.toString());
        // A long text shows its beginning, not its end.
        if (!e->hasFocus())
            e->setCursorPosition(0);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (b.key) {
            // findData() gives -1 for a key not among the items, which leaves the combo with no
            // selection.
            c->setCurrentIndex(c->findData(v));
        } else if (c->isEditable()) {
            c->setCurrentText(v.toString());
        } else {
            // A non-editable combo that lacks the stored text gets it as an extra item so that the
            // value still shows; an empty text leaves index -1.
            int i = c->findText(v.toString());
            if (i < 0 && !v.toString().isEmpty()) {
                c->addItem(v.toString());
                i = c->count() - 1;
            }
            c->setCurrentIndex(i);
        }
    } else if (auto *n = qobject_cast<NullableDateEdit *>(w)) {
        n->setNullableDate(VariantToDate(v));
    } else if (auto *d = qobject_cast<QDateEdit *>(w)) {
        const QDate dt = VariantToDate(v);
        // A QDateEdit cannot be empty, so a missing or invalid date shows today, and a later
        // store() writes today into the field.
        d->setDate(dt.isValid() ? dt : QDate::currentDate());
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        m->setPlainText(v.toString());
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        t->setPlainText(v.toString());
    } else if (auto *x = qobject_cast<QCheckBox *>(w)) {
        const QString s = v.toString().toLower();
        // A bool shows as it is; any other type is checked only for the text "1" or "true", in any
        // letter case.
        x->setChecked(v.typeId() == QMetaType::Bool ? v.toBool() : (s == QLatin1String("1") || s == QLatin1String("true")));
    } else if (auto *s = qobject_cast<QDoubleSpinBox *>(w)) {
        s->setValue(v.toDouble());
    } else if (auto *i = qobject_cast<QSpinBox *>(w)) {
        i->setValue(v.toInt());
    } else if (const QMetaProperty p = w->metaObject()->userProperty(); p.isValid()) {
        p.write(w, v);
    }
    m_updating = false;
}

void FieldBinder::write(const Binding &b)
{
    QWidget *w = b.widget;
    // Without a current row there is no record to write into.
    if (!w || m_rs->currentRow() < 0)
        return;
    QVariant v;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (b.decimals >= 0) {
            // A number shown and not typed over keeps its stored value: the
            // text is only its rounding (a price of 12.345 shown as 12.35).
            const QVariant stored = m_rs->fieldValue(b.field);
            // Compared with the same formatting show() uses, so only a text the user changed gets
            // past this point.
            if (!stored.isNull() && stored.isValid() && e->text() == numberText(stored, b))
                return;
            bool ok = false;
            const double d = e->text().toDouble(&ok);
            // Text that is not a number, an empty field included, stores a null value.
            v = ok ? QVariant(d) : QVariant();
        } else {
            v = e->text();
        }
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        v = b.key ? c->currentData() : QVariant(c->currentText());
    } else if (auto *n = qobject_cast<NullableDateEdit *>(w)) {
        v = n->nullableDate().isValid() ? QVariant(n->nullableDate()) : QVariant();
    } else if (auto *d = qobject_cast<QDateEdit *>(w)) {
        v = d->date();
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        v = m->toPlainText();
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        v = t->toPlainText();
    } else if (auto *x = qobject_cast<QCheckBox *>(w)) {
        v = x->isChecked();
    } else if (auto *s = qobject_cast<QDoubleSpinBox *>(w)) {
        v = s->value();
    } else if (auto *i = qobject_cast<QSpinBox *>(w)) {
        v = i->value();
    } else if (const QMetaProperty p = w->metaObject()->userProperty(); p.isValid()) {
        v = p.read(w);
    }
    // Held while the field is written so that the rowChanged connection made in the constructor
    // does not refill the widgets in the middle of an edit.
    m_updating = true;
    m_rs->setFieldValue(b.field, v);
    m_updating = false;
}
