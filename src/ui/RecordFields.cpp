/*
 * Builds bound input widgets for one record set on one screen frame. Most builders create and name
 * the widget through the frame, bind it to a column of the current row, and append it to m_inputs,
 * which inputs() hands out. Every combo box goes through choice, which makes it editable and
 * refills it on entry with the given fill function; other, distinct and clientNames only pick that
 * function. The number fields share numberEdit and differ only in how they bind. picked and
 * customPage combine these builders into a text with a button and into a whole page.
 */
#include "RecordFields.h"

#include "ComboRefill.h"
#include "FieldBinder.h"
#include "FieldGrid.h"
#include "ScreenFrame.h"
#include "WidgetFills.h"
#include "NullableDateEdit.h"
#include "NumberInput.h"
#include "NullableDateTimeEdit.h"
#include "RadioChoice.h"
#include "ScreenRegistry.h"
#include "core/RecordSet.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QToolButton>

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QRegularExpressionValidator>

namespace {
QByteArray objectName(const char *prefix, const QString &column)
{
    // For example, prefix "edt" and column "GoodsName" give "edtGoodsName".
    return QByteArray(prefix) + column.toLatin1();
}
} // namespace

RecordFields::RecordFields(ScreenFrame *frame, RecordSet *rs) : m_frame(frame), m_rs(rs) {}

QLineEdit *RecordFields::text(const QString &column)
{
    auto *e = m_frame->make<QLineEdit>(objectName("edt", column).constData());
    m_frame->bind(e, m_rs, column);
    m_inputs << e;
    return e;
}

QComboBox *RecordFields::choice(const QString &column, std::function<void(QComboBox *)> fill)
{
    auto *c = m_frame->make<QComboBox>(objectName("cbb", column).constData());
    c->setEditable(true);
    // Text the user types is not added to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    m_frame->bind(c, m_rs, column);
    RefillOnEnter(c, std::move(fill));
    m_inputs << c;
    return c;
}

QComboBox *RecordFields::other(const QString &column, const QString &otherType)
{
    return choice(column, [otherType](QComboBox *c) { FillOtherCombo(otherType, false, c); });
}

QLineEdit *RecordFields::numberEdit(const QString &column)
{
    auto *e = m_frame->make<QLineEdit>(objectName("edt", column).constData());
    NumberInput::makeNumberEdit(e, 6);
    // numberEdit names the edit and counts it as an input but leaves it unbound; number and
    // fixedNumber each bind it their own way.
    m_inputs << e;
    return e;
}

QLineEdit *RecordFields::number(const QString &column, int decimals)
{
    QLineEdit *e = numberEdit(column);
    // Only a number the user edits is written back, so a stored value with
    // more decimals than shown is kept as it is.
    m_frame->binder(m_rs)->bindNumber(e, column, decimals);
    return e;
}

QLineEdit *RecordFields::fixedNumber(const QString &column, int decimals)
{
    QLineEdit *e = numberEdit(column);
    // Negative decimals count as 0.
    m_frame->bind(e, m_rs, column, qMax(0, decimals));
    return e;
}

NullableDateEdit *RecordFields::date(const QString &column)
{
    auto *d = m_frame->make<NullableDateEdit>(objectName("dtp", column).constData());
    m_frame->bind(d, m_rs, column);
    m_inputs << d;
    return d;
}

NullableDateTimeEdit *RecordFields::dateTime(const QString &column)
{
    auto *d = m_frame->make<NullableDateTimeEdit>(objectName("dtp", column).constData());
    m_frame->bind(d, m_rs, column);
    m_inputs << d;
    return d;
}

QCheckBox *RecordFields::check(const QString &column, const QString &caption)
{
    auto *c = m_frame->make<QCheckBox>(objectName("chk", column).constData());
    c->setText(caption);
    m_frame->bind(c, m_rs, column);
    m_inputs << c;
    return c;
}

RadioChoice *RecordFields::radio(const QString &column, const QList<QPair<QString, QString>> &choices)
{
    // The widget is built directly on the frame's host rather than through make, so it is named
    // here. The group gets "rg" + column and each button gets "rb" + column + its index, for
    // example "rb" + column + "0".
    auto *r = new RadioChoice(choices, m_frame->host());
    r->setObjectName(QString::fromLatin1(objectName("rg", column)));
    for (int i = 0; i < choices.size(); ++i)
        r->button(i)->setObjectName(QString::fromLatin1(objectName("rb", column)) + QString::number(i));
    m_frame->bind(r, m_rs, column);
    m_inputs << r;
    return r;
}

QComboBox *RecordFields::distinct(const QString &column, const QString &table)
{
    return choice(column, [table, column](QComboBox *c) { FillDistinctCombo(table, column, c); });
}

QComboBox *RecordFields::clientNames(const QString &column)
{
    return choice(column, [](QComboBox *c) { FillClientSupplierNames(c); });
}

QLineEdit *RecordFields::picked(const QString &column, const QString &pickerKind, const QList<QPair<QString, QString>> &back,
                                QToolButton **button)
{
    // The field is made by text(), so it is bound and counted among the inputs; the button is not
    // an input.
    QLineEdit *e = text(column);
    auto *b = m_frame->make<QToolButton>(objectName("btn", column).constData());
    b->setText(QStringLiteral("…"));
    b->setToolTip(QStringLiteral("选择"));
    b->setFocusPolicy(Qt::NoFocus);
    // Screens show the button only while the picker is registered.
    b->setProperty("pickerKind", pickerKind);
    RecordSet *rs = m_rs;
    // The field is the context object, so the connection ends when the field is destroyed. A click
    // does nothing while the field is read-only, while there is no current row, or while the
    // picker kind is not registered.
    QObject::connect(b, &QToolButton::clicked, e, [e, rs, pickerKind, back] {
        if (e->isReadOnly() || rs->currentRow() < 0 || !ScreenRegistry::hasPicker(pickerKind))
            return;
        const QVariantMap chosen = ScreenRegistry::runPicker(pickerKind, e);
        // Each pair maps a key of the picker's result to a column. Keys the picker did not return
        // leave their columns as they are.
        for (const auto &pair : back)
            if (chosen.contains(pair.first))
                rs->setFieldValue(pair.second, chosen.value(pair.first));
    });
    if (button)
        *button = b;
    return e;
}

QPlainTextEdit *RecordFields::memo(const QString &column)
{
    auto *m = m_frame->make<QPlainTextEdit>(objectName("mmo", column).constData());
    m_frame->bind(m, m_rs, column);
    m_inputs << m;
    return m;
}

QPlainTextEdit *RecordFields::memoBelow(QBoxLayout *page, const QString &column)
{
    QPlainTextEdit *m = memo(column);
    m->setPlaceholderText(QStringLiteral("备注"));
    m->setMinimumHeight(50);
    // Stretch factor 1 lets the memo take the page's spare height.
    page->addWidget(m, 1);
    return m;
}

QWidget *RecordFields::customPage(const QString &textPrefix, int texts, const QString &numberPrefix, int numbers,
                                  QHash<QString, QLabel *> *labels)
{
    // The page is returned without a parent, so the caller must place it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsCustom"));
    auto *lay = new QVBoxLayout(page);
    FieldGrid g(lay, 3);
    // Pads to two digits: 1 gives "01" and 12 stays "12", so text 3 with prefix "Txt" binds the
    // column "Txt03".
    const auto two = [](int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (int i = 1; i <= texts; ++i) {
        QLabel *l = g.add(QStringLiteral("文本%1：").arg(two(i)), text(textPrefix + two(i)));
        if (labels)
            labels->insert(textPrefix + two(i), l);
    }
    // The number fields begin after a new grid row.
    g.newRow();
    for (int i = 1; i <= numbers; ++i) {
        QLabel *l = g.add(QStringLiteral("数量%1：").arg(two(i)), number(numberPrefix + two(i)));
        if (labels)
            labels->insert(numberPrefix + two(i), l);
    }
    lay->addStretch(1);
    return page;
}
