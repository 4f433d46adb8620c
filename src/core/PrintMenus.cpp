/*
 * Reads print menus from DicPrint and their items from DicPrints. menu() joins the two for one
 * PrintID and turns each row into a PrintMenuItem in mniID order. The template manager instead
 * opens editable RecordSets and writes item rows back keyed by PrintsID. templateBytes() fetches
 * one item's stored template, and latestDocumentCode() picks the newest TQuo code of one kind.
 */
#include "PrintMenus.h"
#include "Database.h"
#include "RecordSet.h"

PrintMenuRows PrintMenus::menu(int printId)
{
    PrintMenuRows out;
    const QList<QVariantMap> rows = Db::rows(QStringLiteral(
        "select * from DicPrint,DicPrints where DicPrint.PrintID=DicPrints.PrintID and DicPrint.PrintID=? order by DicPrints.mniID"),
        {printId});
    for (const QVariantMap &r : rows) {
        // Becomes true once any joined row has a nonzero HotKey; a menu with no items leaves it
        // false.
        out.autoKeys = out.autoKeys || Db::value(r, QStringLiteral("HotKey")).toInt() != 0;
        PrintMenuItem item;
        item.printsId = Db::value(r, QStringLiteral("PrintsID")).toInt();
        item.printId = printId;
        item.mniId = Db::value(r, QStringLiteral("mniID")).toInt();
        item.caption = Db::value(r, QStringLiteral("mniCaption")).toString();
        // Trimmed so that a padded column reads as empty or as one character.
        item.hotKey = Db::value(r, QStringLiteral("mniHotKey")).toString().trimmed();
        out.items << item;
    }
    return out;
}

bool PrintMenus::templateBytes(int printId, int mniId, QByteArray *bytes)
{
    const QVariantMap row = Db::firstRow(QStringLiteral("select mniFr3file from DicPrints where PrintID=? and MniID=?"), {printId, mniId});
    // When there is no such item it returns false and leaves *bytes as it was.
    if (row.isEmpty())
        return false;
    *bytes = Db::value(row, QStringLiteral("mniFr3file")).toByteArray();
    return true;
}

void PrintMenus::openManagedMenus(RecordSet *rs)
{
    rs->setQuery(QStringLiteral("select * from DicPrint where PmShow=1 order by PrintID"));
    rs->open();
    rs->fetchAll();
}

void PrintMenus::openItems(RecordSet *rs, int printId)
{
    rs->setQuery(QStringLiteral("select * from DicPrints where DicPrints.PrintID=? order by mniID"), {printId});
    rs->open();
    rs->fetchAll();
}

int PrintMenus::applyItems(RecordSet *rs)
{
    return rs->applyUpdates(QStringLiteral("DicPrints"), {QStringLiteral("PrintsID")});
}

QString PrintMenus::latestDocumentCode(const QString &quoFlag)
{
    // Newest by QuoDate; on the same date the higher QuoID wins.
    return Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoFlag=? order by QuoDate desc, QuoID desc limit 1"), {quoFlag})
        .toString();
}
