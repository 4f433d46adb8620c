/*
 * Builds the edit fields of a record window on one ScreenFrame and RecordSet. Each maker creates a
 * widget named prefix plus column, binds it to that column and appends it to m_inputs, which
 * inputs() hands back in creation order. other builds on choice, memoBelow builds on memo, and
 * customPage calls text and number for numbered columns.
 */
#include "RecordFields.h"

#include "ui/ComboRefill.h"
#include "ui/FieldBinder.h"
#include "ui/FieldGrid.h"
#include "ui/ScreenFrame.h"
#include "ui/WidgetFills.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QRegularExpressionValidator>

namespace {
// Column names must be Latin-1 to make a usable name; "cbb" with "ClientArea" gives
// "cbbClientArea".
QByteArray objectName(const char *prefix, const QString &column)
{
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
    // Editable so text can be typed, while NoInsert keeps typed text out of the item list.
    c->setEditable(true);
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

QLineEdit *RecordFields::number(const QString &column, int decimals)
{
    // Allows an optional minus, up to 13 integer digits and up to 6 decimals: "-12.5" passes,
    // "1.2345678" is refused. It is static, so one compiled pattern serves every number field,
    // whatever its decimals.
    static const QRegularExpression re(QStringLiteral("^-?\\d{0,13}(\\.\\d{0,6})?$"));
    auto *e = m_frame->make<QLineEdit>(objectName("edt", column).constData());
    e->setValidator(new QRegularExpressionValidator(re, e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only a number the user edits is written back, so a stored value with
    // more decimals than shown is kept as it is.
    m_frame->binder(m_rs)->bindNumber(e, column, decimals);
    m_inputs << e;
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
    page->addWidget(m, 1);
    return m;
}

QWidget *RecordFields::customPage(const QString &textPrefix, int texts, const QString &numberPrefix, int numbers,
                                  QHash<QString, QLabel *> *labels)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsCustom"));
    auto *lay = new QVBoxLayout(page);
    FieldGrid g(lay, 3);
    // Zero-pads to two digits: 3 gives "03" and 12 gives "12", so the third text column is
    // textPrefix + "03".
    const auto two = [](int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (int i = 1; i <= texts; ++i) {
        QLabel *l = g.add(QStringLiteral("文本%1：").arg(two(i)), text(textPrefix + two(i)));
        // labels is optional; when given, each label is keyed by the full column name, the same
        // key for texts and numbers.
        if (labels)
            labels->insert(textPrefix + two(i), l);
    }
    // The numbers start on a new row of the grid, after the last text.
    g.newRow();
    for (int i = 1; i <= numbers; ++i) {
        QLabel *l = g.add(QStringLiteral("数量%1：").arg(two(i)), number(numberPrefix + two(i)));
        if (labels)
            labels->insert(numberPrefix + two(i), l);
    }
    lay->addStretch(1);
    return page;
}
