/*
 * A dictionary window over the DicOther rows of one type: a name and a memo column, and a field
 * for each. DicOthers opens and applies the rows for m_type only. Each new row is stamped with
 * that type. ShowOtherForm runs the window modally.
 */
#include "OtherFrm.h"

#include "core/DicOthers.h"
#include "core/RecordSet.h"

#include <QLineEdit>

TfrmOther::TfrmOther(const QString &otherType, const QString &caption, QWidget *parent)
    : DictionaryWindow("TfrmOther", caption.isEmpty() ? otherType : caption, "cdsOther", "dbgrdhOther", {}, parent), m_type(otherType)
{
    resize(520, 460);
    addColumn("OtherName", QStringLiteral("名称"), 200);
    addColumn("OtherMemo", QStringLiteral("备注"), 240);
    auto *name = addField<QLineEdit>("edtOtherName", "OtherName", QStringLiteral("名称："));
    addField<QLineEdit>("edtOtherMemo", "OtherMemo", QStringLiteral("备注："));
    // Deleting keeps the edit state, so that rows can be deleted one after another.
    finish({name, true, false, QStringLiteral("Other")});
}

void TfrmOther::openRows()
{
    DicOthers::open(rows(), m_type);
}

int TfrmOther::applyRows()
{
    return DicOthers::apply(rows());
}

void TfrmOther::fillNewRow()
{
    // A new row carries the type, so it belongs to the list that was opened.
    rows()->setFieldValue(QStringLiteral("OtherType"), m_type);
}

int ShowOtherForm(const QString &otherType, const QString &caption, QWidget *parent)
{
    // On the stack: the window is destroyed when exec returns its result.
    TfrmOther w(otherType, caption, parent);
    return w.exec();
}
