// Cheques (TfrmCheck, TfrmSearchCheck) beyond the register engine: while a
// cheque is edited its amount in capitals follows the amount as it is
// typed; on the search screen a payer or payee name that matches exactly
// one client or supplier fills that one's bank and account.

#include "FinanceRegisters.h"
#include "RegisterSearchScreen.h"

#include "core/CnCapitals.h"
#include "core/RecordSet.h"
#include "core/RegisterStore.h"
#include "core/RowValues.h"

#include <QLineEdit>

// Fills two hooks. The edit hook keeps PjCnMoney following PjMoney as it is typed. The search hook
// ties the company criterion of each side to that side's bank and account criteria.
RegisterHooks CheckHooks()
{
    RegisterHooks h;
    h.edit = [](RegisterEditScreen *s) {
        // Without a PjMoney line edit on the screen, the edit hook adds nothing.
        auto *amount = qobject_cast<QLineEdit *>(s->fieldWidget(QStringLiteral("PjMoney")));
        if (!amount)
            return;
        // textEdited fires on typing only, not on setText when a record is loaded, so browsing
        // through cheques never rewrites the stored capitals.
        QObject::connect(amount, &QLineEdit::textEdited, s, [s](const QString &text) {
            if (!s->editing())
                return;
            bool ok = false;
            const double v = text.trimmed().toDouble(&ok);
            // Text that is not a number, or is zero or negative, clears the capitals. For example,
            // " 1200.5 " trims to 1200.5 and is written in capitals.
            s->header()->setFieldValue(QStringLiteral("PjCnMoney"), ok && v > 0 ? FloatToCnMoney(v) : QString());
        });
    };
    h.search = [](RegisterSearchScreen *s) {
        const struct {
            const char *company, *bank, *account;
        } sides[] = {{"edtPjFkComp", "edtPjFkBank", "edtPjFkZh"}, {"edtPjSkComp", "edtPjSkBank", "edtPjSkZh"}};
        for (const auto &side : sides) {
            auto *company = qobject_cast<QLineEdit *>(s->criterion(QLatin1String(side.company)));
            if (!company)
                continue;
            const QString bank = QLatin1String(side.bank);
            const QString account = QLatin1String(side.account);
            // textChanged also fires for the setText below. That second pass finds the same single
            // match with the name already equal, so it writes the same bank and account and stops.
            QObject::connect(company, &QLineEdit::textChanged, s, [s, company, bank, account](const QString &text) {
                QList<QVariantMap> found;
                // Empty text skips the look-up and leaves found empty, which clears bank and
                // account. A failed look-up returns early and leaves both criteria as they were.
                if (!text.trimmed().isEmpty() && !TryDb([&] { found = RegisterStore::counterpartsNamed(text.trimmed()); }))
                    return;
                // No match, or two or more matches, clears both criteria rather than choosing one.
                if (found.size() == 1) {
                    const QString name = RowValue(found.first(), QStringLiteral("ClientName")).toString();
                    // Comparing first means setText, which re-enters this slot, runs only when the
                    // stored name differs from the text.
                    if (company->text() != name)
                        company->setText(name);
                    s->setCriterionText(bank, RowValue(found.first(), QStringLiteral("ClientBank")).toString());
                    s->setCriterionText(account, RowValue(found.first(), QStringLiteral("ClientZh")).toString());
                } else {
                    s->setCriterionText(bank, QString());
                    s->setCriterionText(account, QString());
                }
            });
        }
    };
    return h;
}
