/*
 * Adds four tool-bar commands that move the record set's current row among its loaded rows,
 * without going past the first or last row.
 */
#include "RecordNavigation.h"
#include "ScreenFrame.h"
#include "core/RecordSet.h"

void AddRecordNavigation(ScreenFrame *f, RecordSet *rs)
{
    using Guard = ScreenFrame::Guard;
    // With no rows, First sets -1 (no current row), and so does Last.
    f->addCommand({"btnFirst", QStringLiteral("首项 &F"), QString(), Guard::Logged, "go-top"}, [rs] { rs->setCurrentRow(rs->rowCount() > 0 ? 0 : -1); });
    f->addCommand({"btnPrior", QStringLiteral("前项 &P"), QString(), Guard::Logged, "go-up"}, [rs] {
        if (rs->currentRow() > 0)
            rs->setCurrentRow(rs->currentRow() - 1);
    });
    f->addCommand({"btnNext", QStringLiteral("后项 &X"), QString(), Guard::Logged, "go-down"}, [rs] {
        // From no current row (-1), this moves to row 0 when rows exist.
        if (rs->currentRow() + 1 < rs->rowCount())
            rs->setCurrentRow(rs->currentRow() + 1);
    });
    f->addCommand({"btnLast", QStringLiteral("末项 &L"), QString(), Guard::Logged, "go-bottom"}, [rs] { rs->setCurrentRow(rs->rowCount() - 1); });
}
