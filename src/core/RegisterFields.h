#pragma once
// Short ways of writing the fields, criteria and side-bar items of a
// register definition, so that a definition reads like its screen.

#include "RegisterDefinition.h"

namespace RegisterFields {
using F = RegisterField;
using C = RegisterCriterion;

inline F text(const char *column, const QString &caption, int span = 1)
{
    F f;
    f.column = QLatin1String(column);
    f.caption = caption;
    f.span = span;
    return f;
}
inline F choice(const char *column, const QString &caption, const QString &otherType, int span = 1)
{
    F f = text(column, caption, span);
    f.kind = F::Choice;
    f.source = otherType;
    return f;
}
// A field choosing one of the employees ("雇员资料").
inline F employee(const char *column, const QString &caption)
{
    return choice(column, caption, QStringLiteral("雇员资料"));
}
// A field offering the values already stored in its column.
inline F distinct(const char *column, const QString &caption, int span = 1)
{
    F f = text(column, caption, span);
    f.kind = F::Distinct;
    return f;
}
inline F number(const char *column, const QString &caption, int decimals = -1)
{
    F f = text(column, caption);
    f.kind = F::Number;
    f.decimals = decimals;
    return f;
}
inline F date(const char *column, const QString &caption)
{
    F f = text(column, caption);
    f.kind = F::Date;
    return f;
}
inline F memo(const char *column, const QString &caption, int span = 4)
{
    F f = text(column, caption, span);
    f.kind = F::Memo;
    f.newRow = true;
    return f;
}
inline F check(const char *column, const QString &caption)
{
    F f = text(column, caption);
    f.kind = F::Check;
    return f;
}
inline F clientNames(const char *column, const QString &caption, int span = 1)
{
    F f = text(column, caption, span);
    f.kind = F::ClientNames;
    return f;
}
// A field with a drop-down picker whose values `back` (hand-back name,
// column) are written into the document.
inline F picker(const char *column, const QString &caption, const QString &pickerKind, const QList<QPair<QString, QString>> &back,
                int span = 1)
{
    F f = text(column, caption, span);
    f.kind = F::Picker;
    f.source = pickerKind;
    f.pickBack = back;
    return f;
}
// The counterpart picker: the chosen client's or supplier's name goes into `column`.
inline F counterpart(const char *column, const QString &caption, int span = 1)
{
    return picker(column, caption, QStringLiteral("TfrmChooseClientOrSupplier"), {{QStringLiteral("ClientName"), QLatin1String(column)}}, span);
}
// A value the program writes (code, maker, audit and close stamps).
inline F stamp(F f)
{
    f.readOnly = true;
    return f;
}
inline F stamp(const char *column, const QString &caption)
{
    return stamp(text(column, caption));
}
inline F stampDate(const char *column, const QString &caption)
{
    return stamp(date(column, caption));
}
inline F onNewRow(F f)
{
    f.newRow = true;
    return f;
}

inline C criterion(const char *name, const QString &caption, const char *column, C::Match match = C::Contains,
                   C::Widget widget = C::TextField, const QString &source = QString())
{
    C c;
    c.name = QLatin1String(name);
    c.caption = caption;
    c.column = QLatin1String(column);
    c.match = match;
    c.widget = widget;
    c.source = source;
    return c;
}
inline C choiceCriterion(const char *name, const QString &caption, const char *column, const QString &otherType, C::Match match = C::Contains)
{
    return criterion(name, caption, column, match, C::ChoiceField, otherType);
}

inline RegisterSideItem side(const char *name, const QString &caption, const char *right, const QString &otherType,
                             const QString &windowCaption, bool separatorBefore = false)
{
    return RegisterSideItem{QLatin1String(name), caption, QLatin1String(right), otherType, windowCaption, separatorBefore};
}

// The rights of a register whose commands are numbered after its module
// `m` (create, edit ... as suffixes) and whose search rights are `search` +
// B1, B2, B3 (view, export, print) and B4 (department) / B5 (all), or B4
// (all) alone.
inline RegisterDef::Rights registerRights(const QString &m, const char *create, const char *edit, const char *copy, const char *remove,
                                          const char *audit, const char *exportList, const char *print, const QString &search,
                                          bool department)
{
    RegisterDef::Rights r;
    r.module = m;
    r.create = m + QLatin1String(create);
    r.edit = m + QLatin1String(edit);
    if (copy)
        r.copy = m + QLatin1String(copy);
    r.remove = m + QLatin1String(remove);
    r.audit = m + QLatin1String(audit);
    r.exportList = m + QLatin1String(exportList);
    r.print = m + QLatin1String(print);
    r.searchView = search + QStringLiteral("B1");
    r.searchExport = search + QStringLiteral("B2");
    r.searchPrint = search + QStringLiteral("B3");
    if (department)
        r.scopeDepartment = search + QStringLiteral("B4");
    r.scopeAll = search + (department ? QStringLiteral("B5") : QStringLiteral("B4"));
    return r;
}

inline RegisterDatePair datePair(const char *column, const QString &from = QStringLiteral("日期始于："),
                                 const QString &to = QStringLiteral("日期止于："), bool startFilled = true)
{
    return RegisterDatePair{QLatin1String(column), from, to, startFilled};
}
}
