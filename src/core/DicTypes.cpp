#include "DicTypes.h"
#include "Database.h"

namespace {
bool digitsOnly(const QString &s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The highest last-two-digit number among codes of length `length` that
// begin with `prefix`; -1 when there is none.
int highestSuffix(const QStringList &codes, const QString &prefix, int length)
{
    int highest = -1;
    for (const QString &c : codes) {
        if (c.size() != length || !c.startsWith(prefix))
            continue;
        const QString tail = c.right(2);
        if (tail.size() == 2 && digitsOnly(tail))
            highest = qMax(highest, tail.toInt());
    }
    return highest;
}

NextTypeCode after(const QString &prefix, int highest)
{
    if (highest >= 99)
        return {true, QString()};
    return {false, prefix + QStringLiteral("%1").arg(qMax(highest, 0) + 1, 2, 10, QLatin1Char('0'))};
}

// Who refers to the categories of each group, and how the refusal names them.
struct TypeUse {
    const char *group;
    const char *condition;   // on the referring table, with the code bound last
    const char *flag;        // ClientFlag bound first, or nullptr
    const char *what;
};
const TypeUse kUses[] = {
    {"商品", "select 1 from TGoods where GoodsType = ?", nullptr, "商品资料"},
    {"客户", "select 1 from TClient where ClientFlag = ? and ClientType = ?", "客户", "客户资料"},
    {"供应商", "select 1 from TClient where ClientFlag = ? and ClientType = ?", "供应商", "供应商资料"},
    {"壳体", "select 1 from TKeTi where KtType = ?", nullptr, "壳体资料"},
};

const TypeUse *useOf(const QString &group)
{
    for (const TypeUse &u : kUses)
        if (group == QString::fromUtf8(u.group))
            return &u;
    return nullptr;
}

QVariantList useBinds(const TypeUse &u, const QString &code)
{
    QVariantList b;
    if (u.flag)
        b << QString::fromUtf8(u.flag);
    b << code;
    return b;
}

// Children are found by the code's text, not by LIKE: a stored code may hold % or _.
const char *kChildren = "select 1 from DicType where TypeGroup = ? and TypeCode <> ? and substr(TypeCode, 1, ?) = ?";
} // namespace

NextTypeCode SameLevelTypeCode(const QStringList &codes, const QString &selected)
{
    if (codes.isEmpty())
        return {false, QStringLiteral("01")};
    // Without a selected node the proposal is a top-level code.
    const int length = selected.size() >= 2 ? int(selected.size()) : 2;
    const QString prefix = selected.left(length - 2);
    return after(prefix, highestSuffix(codes, prefix, length));
}

NextTypeCode LowerLevelTypeCode(const QStringList &codes, const QString &selected)
{
    return after(selected, highestSuffix(codes, selected, int(selected.size()) + 2));
}

QString TypeCodeProblem(const QStringList &codes, const QString &code)
{
    if (code.isEmpty())
        return QStringLiteral("类别编号不能为空。");
    bool wellFormed = code.size() % 2 == 0 && digitsOnly(code);
    for (int i = 0; wellFormed && i < code.size(); i += 2)
        wellFormed = code.mid(i, 2) != QLatin1String("00");
    if (!wellFormed)
        return QStringLiteral("类别编号应为每级两位数字（01～99），例如01、0101、010101。");
    const QString parent = code.left(code.size() - 2);
    if (!parent.isEmpty() && !codes.contains(parent))
        return QStringLiteral("上级类别“%1”不存在，不能建立该类别。").arg(parent);
    return QString();
}

QList<TypeRow> DicTypes::rows(const QString &group)
{
    QList<TypeRow> out;
    QSqlQuery q = Db::exec(QStringLiteral("select TypeCode, TypeName from DicType where TypeGroup = ? order by TypeCode"), {group});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

bool DicTypes::exists(const QString &group, const QString &code)
{
    return Db::scalar(QStringLiteral("select 1 from DicType where TypeGroup = ? and TypeCode = ?"), {group, code}).isValid();
}

bool DicTypes::insert(const QString &group, const QString &code, const QString &name)
{
    // One statement that inserts only when the code is free. SQLite runs it
    // under its write lock; PostgreSQL first serialises the writers of the
    // table, so two workstations proposing the same next code cannot both land.
    const QString sql = QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) select ?, ?, ?"
                                       " where not exists (select 1 from DicType where TypeGroup = ? and TypeCode = ?)");
    const QVariantList binds{group, code, name, group, code};
    if (Db::sharedKind() != DbKindPostgres)
        return Db::exec(sql, binds).numRowsAffected() > 0;
    Transaction tx;
    Db::exec(QStringLiteral("lock table DicType in share row exclusive mode"));
    const bool added = Db::exec(sql, binds).numRowsAffected() > 0;
    tx.commit();
    return added;
}

int DicTypes::rename(const QString &group, const QString &code, const QString &name)
{
    return Db::exec(QStringLiteral("update DicType set TypeName = ? where TypeGroup = ? and TypeCode = ?"), {name, group, code}).numRowsAffected();
}

bool DicTypes::hasChildren(const QString &group, const QString &code)
{
    return Db::scalar(QString::fromLatin1(kChildren), {group, code, int(code.size()), code}).isValid();
}

QString DicTypes::usedBy(const QString &group, const QString &code)
{
    const TypeUse *u = useOf(group);
    if (!u || !Db::scalar(QString::fromLatin1(u->condition), useBinds(*u, code)).isValid())
        return QString();
    return QString::fromUtf8(u->what);
}

DicTypes::RemoveResult DicTypes::remove(const QString &group, const QString &code, const QString &name, QString *what)
{
    auto why = [&]() {
        if (hasChildren(group, code))
            return RemoveResult::HasChildren;
        const QString use = usedBy(group, code);
        if (what)
            *what = use;
        return use.isEmpty() ? RemoveResult::Missing : RemoveResult::InUse;
    };
    if (const RemoveResult r = why(); r != RemoveResult::Missing)
        return r;
    // One row (a legacy duplicate code keeps its twin), and the checks again
    // in the same statement, for a child or a use added meanwhile elsewhere.
    QString sql = QStringLiteral("delete from DicType where TypeID = (select min(TypeID) from DicType where TypeGroup = ? and TypeCode = ?"
                                 " and coalesce(TypeName, '') = ?) and not exists (%1)")
                      .arg(QString::fromLatin1(kChildren));
    QVariantList binds{group, code, name, group, code, int(code.size()), code};
    if (const TypeUse *u = useOf(group)) {
        sql += QStringLiteral(" and not exists (%1)").arg(QString::fromLatin1(u->condition));
        binds << useBinds(*u, code);
    }
    if (Db::exec(sql, binds).numRowsAffected() > 0)
        return RemoveResult::Removed;
    return why();
}
