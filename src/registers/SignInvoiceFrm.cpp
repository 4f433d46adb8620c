// Invoice sign-off (TfrmSignInvoice, TfrmSearchSignInvoice) beyond the
// register engine: "增号复制" in the line grid's popup menu appends a copy
// of the current invoice line (same number and values) while editing.

#include "FinanceRegisters.h"

#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"

#include <QAction>

RegisterHooks SignInvoiceHooks()
{
    RegisterHooks h;
    h.edit = [](RegisterEditScreen *s) {
        auto *dup = new QAction(QStringLiteral("增号复制"), s->linesGrid());
        dup->setObjectName(QStringLiteral("mniCopyLine"));
        QObject::connect(dup, &QAction::triggered, s, [s] {
            RecordSet *lines = s->lines();
            if (!s->editing() || lines->currentRow() < 0)
                return;
            s->linesGrid()->commitEdits();
            QVariantMap values;
            for (const char *field : {"SisInvNo", "SisInvCode", "SisInvComp", "SisGoodsName", "SisGoodsCode", "SisGoodsSpec", "SisMemo",
                                      "SisInvDate", "SisInvMoney", "SisInvTax", "SisInvTotal", "SisGoodsPrice", "SisGoodsAmount"})
                values.insert(QLatin1String(field), lines->fieldValue(QLatin1String(field)));
            if (!s->addLine())
                return;
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                lines->setFieldValue(it.key(), it.value());
        });
        s->linesGrid()->addContextAction(dup);
        s->frame()->declareStates({{dup, false, true}});
        s->SetDefault();
    };
    return h;
}
