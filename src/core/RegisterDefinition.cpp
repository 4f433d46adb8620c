/*
 * Looks up and validates the fixed list of register definitions. all() builds the list once, on
 * its first call, and runs check() on each definition, so a bad name is met then; the finders walk
 * that list in order and return pointers into it, which stay valid for the program's life.
 */
#include "RegisterDefinition.h"
#include "Database.h"

const RegisterField *RegisterDef::field(const QString &column) const
{
    // The first field whose column matches in any letter case wins.
    for (const RegisterField &f : fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QStringList RegisterDef::editableColumns() const
{
    QStringList out;
    // Each writable field gives its column, then its pick-back targets; duplicates are dropped in
    // any letter case, so a column picked back by two fields appears once. Read-only fields give
    // neither.
    for (const RegisterField &f : fields) {
        if (f.readOnly)
            continue;
        if (!out.contains(f.column, Qt::CaseInsensitive))
            out << f.column;
        for (const auto &back : f.pickBack)
            if (!out.contains(back.second, Qt::CaseInsensitive))
                out << back.second;
    }
    return out;
}

void RegisterDef::check() const
{
    // Gathers every table and column name the definition puts into statements and passes each
    // through Db::ident, only for its check; the result is discarded.
    QStringList names = {table, idColumn};
    // Lists kept for printing have neither maker nor date.
    for (const QString &c : {makerColumn, dateColumn})
        if (!c.isEmpty())
            names << c;
    if (isNumbered() || !codeColumn.isEmpty())
        names << codeColumn;
    if (hasLines())
        names << lines.table << lines.idColumn << lines.codeColumn;
    if (hasAudit())
        names << auditorColumn << auditDateColumn;
    if (hasClosing())
        names << closeDateColumn;
    if (!closeManColumn.isEmpty())
        names << closeManColumn;
    names << editLockColumns << deleteLockColumns << copyColumns << listOrder() << searchOrder();
    if (!scopeDepartmentColumn.isEmpty())
        names << scopeDepartmentColumn;
    for (const Requirement &r : required)
        names << r.column;
    for (const Default &d : newDefaults)
        names << d.column;
    for (const RegisterField &f : fields) {
        names << f.column;
        for (const auto &back : f.pickBack)
            names << back.second;
    }
    for (const RegisterCriterion &c : criteria)
        names << c.column;
    for (const RegisterRadio &r : radios)
        names << r.column;
    for (const RegisterDatePair &d : datePairs)
        names << d.column;
    for (const QString &n : std::as_const(names))
        Db::ident(n);
}

const QList<RegisterDef> &RegisterDefs::all()
{
    // A function-local static, initialized once even with concurrent first calls.
    static const QList<RegisterDef> list = [] {
        QList<RegisterDef> l = {payAndRec(), writeOffsBill(), signInvoice(), cheque(), send(), sample(), leave(), travel(), privateCar(), contactLetter(), stockList(),
                                  workCard(), label()};
        for (const RegisterDef &d : l)
            d.check();
        return l;
    }();
    return list;
}

const RegisterDef *RegisterDefs::byTable(const QString &table)
{
    for (const RegisterDef &d : all())
        if (d.table.compare(table, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const RegisterDef *RegisterDefs::byClass(const QString &className)
{
    // The search class matches only for registers with a search; list order decides between equal
    // names.
    for (const RegisterDef &d : all())
        if (d.editClass == className || (d.hasSearch() && d.searchClass == className))
            return &d;
    return nullptr;
}

const RegisterDef *RegisterDefs::byPrintId(int printId)
{
    // Negative ids never match, whatever print ids the definitions hold.
    if (printId < 0)
        return nullptr;
    for (const RegisterDef &d : all())
        if (d.printEdit == printId || d.printSearch == printId)
            return &d;
    return nullptr;
}
