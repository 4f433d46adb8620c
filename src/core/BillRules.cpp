/*
 * Connects the DicBill rule table to the bill settings. open loads every rule into a record set,
 * and apply writes the edits back keyed by BillID. ruleOfRow turns one row into a ThlRecNo, and
 * sampleNumber dates that rule and passes it to BillNumbers, so the settings preview comes from
 * the same code that numbers documents.
 */
#include "BillRules.h"
#include "Database.h"
#include "RecordSet.h"

void BillRules::open(RecordSet *rs)
{
    rs->setQuery(QStringLiteral("select * from DicBill order by BillID"));
    rs->open();
    rs->fetchAll();
}

int BillRules::apply(RecordSet *rs)
{
    return rs->applyUpdates(QStringLiteral("DicBill"), {QStringLiteral("BillID")});
}

ThlRecNo BillRules::ruleOfRow(const RecordSet *rs, int row)
{
    ThlRecNo r;
    auto text = [&](const char *f) { return rs->value(row, QLatin1String(f)).toString().trimmed(); };
    auto number = [&](const char *f) { return rs->value(row, QLatin1String(f)).toInt(); };
    r.BillID = number("BillID");
    r.BillCaption = text("BillCaption");
    r.BillTableName = text("BillTableName");
    r.BillRecNoField = text("BillRecNoField");
    // Both prefixes are read without trimming, unlike the other texts, so spaces around a prefix
    // remain part of the composed number.
    r.BillPrefix1 = rs->value(row, QStringLiteral("BillPrefix1")).toString();
    r.BillPrefix2 = rs->value(row, QStringLiteral("BillPrefix2")).toString();
    r.BillDateLenght = number("BillDateLenght");
    r.BillNumLenght = number("BillNumLenght");
    r.BillDigital = number("BillDigital");
    return r;
}

QString BillRules::sampleNumber(ThlRecNo rule, const QDate &date)
{
    rule.BillDate = date;
    return BillNumbers::compose(rule, BillNumbers::highestSequence(Db::shared(), rule, true));
}
