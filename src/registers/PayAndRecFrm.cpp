// Income and expense (TfrmPayAndRec, TfrmSeachPayAndRec) beyond the
// register engine: the line summaries are chosen from the list "收支摘要",
// in a drop-down as tall as the list warrants.

#include "FinanceRegisters.h"

#include "core/Lookups.h"
#include "ui/ConfiguredGrid.h"
#include "ui/ScreenFrame.h"

int SummaryDropDownRows(int entries)
{
    int rows = 6;
    for (int step : {10, 12, 15, 20})
        if (entries >= step)
            rows = step;
    return rows;
}

RegisterHooks PayAndRecHooks()
{
    RegisterHooks h;
    h.edit = [](RegisterEditScreen *s) {
        TryDb([s] {
            const QStringList summaries = OtherComboItems(QStringLiteral("收支摘要"));
            s->linesGrid()->setPickList(QStringLiteral("PrsSummary"), summaries, SummaryDropDownRows(int(summaries.size())));
        });
    };
    return h;
}

RegisterHooks WriteOffsBillHooks()
{
    // The write-off and closing rules are the definition's; nothing more.
    return {};
}
