/*
 * Reads the clearing actions stored in DicClearData and runs a chosen subset of them. run rereads
 * the list inside one transaction, executes each selected statement in CdID order, and commits
 * only when all have succeeded, returning the actions it ran.
 */
#include "ClearData.h"
#include "Database.h"

QList<ClearAction> ClearData::actions()
{
    QList<ClearAction> out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select * from DicClearData order by CdID"))) {
        ClearAction a;
        a.id = Db::value(r, QStringLiteral("CdID")).toInt();
        a.caption = Db::value(r, QStringLiteral("CdAction")).toString();
        a.statement = Db::value(r, QStringLiteral("CdSQL")).toString();
        a.ticked = Db::value(r, QStringLiteral("CdF_Flag")).toBool();
        out << a;
    }
    return out;
}

QList<ClearAction> ClearData::run(const QList<int> &ids)
{
    QList<ClearAction> done;
    Transaction tx;
    // Read inside the transaction: the statements run are the ones stored now.
    for (const ClearAction &a : actions()) {
        // Unknown ids are ignored, and a repeated id runs its action only once, because the loop
        // goes over the stored actions, not over `ids`.
        if (!ids.contains(a.id))
            continue;
        try {
            Db::exec(a.statement);
        } catch (const DbError &e) {
            throw DbError(QStringLiteral("“%1”执行失败，所有选定的数据均未清除：%2").arg(a.caption, e.message()), e.nativeCode());
        }
        done << a;
    }
    tx.commit();
    return done;
}
