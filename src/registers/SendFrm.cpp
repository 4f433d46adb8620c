// Shipments (TfrmSend, TfrmSearchSend) beyond the register engine: a new
// shipment is sent by the firm itself (the company profile, country 中国);
// "交换 &O" swaps sender and recipient, on the edit screen while a shipment
// is edited and among the search criteria; on the search screen a sender or
// recipient company that matches exactly one client or supplier fills that
// side's contact criteria, and any other text empties them.

#include "OfficeRegisters.h"
#include "RegisterSearchScreen.h"

#include "core/CompanyProfile.h"
#include "core/RecordSet.h"
#include "core/RegisterStore.h"
#include "core/RowValues.h"
#include "ui/ScreenFrame.h"

#include <QLineEdit>
#include <memory>

namespace {
using Guard = ScreenFrame::Guard;

// sideField("Sj", "Comp") yields "SendSjComp". Jj is the side filled from the company profile, Sj
// the other.
QString sideField(const char *side, const QString &part)
{
    return QStringLiteral("Send") + QLatin1String(side) + part;
}
} // namespace

RegisterHooks SendHooks()
{
    RegisterHooks h;
    h.edit = [](RegisterEditScreen *s) {
        // This runs after New or Copy have set their values, so the profile overwrites a copied
        // sender. If reading the profile fails, the document keeps its values.
        QObject::connect(s, &RegisterEditScreen::documentStarted, s, [s] {
            QVariantMap firm;
            if (!TryDb([&] { firm = CompanyProfile::read(); }))
                return;
            const QList<QPair<const char *, const char *>> from = {{"SendJjComp", "CoCnName"}, {"SendJjPerson", "CoCnContact"},
                                                                   {"SendJjMobile", "CoCnPhone"}, {"SendJjTel", "CoTel"},
                                                                   {"SendJjAddress", "CoCnAddress"}, {"SendJjZip", "CoZip"}};
            for (const auto &[column, profile] : from)
                s->header()->setFieldValue(QLatin1String(column), RowValue(firm, QLatin1String(profile)));
            s->header()->setFieldValue(QStringLiteral("SendJjCountry"), QStringLiteral("中国"));
        });
        // The action is inserted before the close button. Outside editing it does nothing.
        QAction *exchange = s->frame()->insertCommand({"btnExchange", QStringLiteral("交换 &O"), QString(), Guard::Logged, "view-refresh"},
                                                      QStringLiteral("btnClose"), [s] {
            if (!s->editing())
                return;
            RecordSet *h = s->header();
            // Each party field is swapped through a temporary holding the recipient value.
            for (const QString &part : RegisterDefs::sendPartyFields()) {
                const QVariant recipient = h->fieldValue(sideField("Sj", part));
                h->setFieldValue(sideField("Sj", part), h->fieldValue(sideField("Jj", part)));
                h->setFieldValue(sideField("Jj", part), recipient);
            }
        });
        s->frame()->declareStates({{exchange, false, true}});
        // SetDefault runs again so the newly inserted action takes part in the default state.
        s->SetDefault();
    };
    h.search = [](RegisterSearchScreen *s) {
        // While the sides are swapped the company look-ups stay quiet: they
        // would empty the contact criteria just swapped in.
        auto swapping = std::make_shared<bool>(false);
        s->frame()->insertCommand({"btnExchange", QStringLiteral("交换 &O"), QString(), Guard::Logged, "view-refresh"}, QStringLiteral("btnClose"),
                                  [s, swapping] {
            *swapping = true;
            for (const QString &part : RegisterDefs::sendPartyFields()) {
                const QString recipient = QStringLiteral("edt") + sideField("Sj", part);
                const QString sender = QStringLiteral("edt") + sideField("Jj", part);
                const QString text = s->criterionText(recipient);
                s->setCriterionText(recipient, s->criterionText(sender));
                s->setCriterionText(sender, text);
            }
            *swapping = false;
        });
        // Companies are read from "edtSendSjComp" and "edtSendJjComp". A side whose criterion is
        // missing or not a line edit gets no look-up.
        for (const char *side : {"Sj", "Jj"}) {
            auto *company = qobject_cast<QLineEdit *>(s->criterion(QStringLiteral("edt") + sideField(side, QStringLiteral("Comp"))));
            if (!company)
                continue;
            QObject::connect(company, &QLineEdit::textChanged, s, [s, company, side, swapping](const QString &text) {
                if (*swapping)
                    return;
                QList<QVariantMap> found;
                // Empty text skips the look-up, so found stays empty and the side's contacts are
                // cleared. A failed look-up returns and changes nothing.
                if (!text.trimmed().isEmpty() && !TryDb([&] { found = RegisterStore::counterpartsNamed(text.trimmed()); }))
                    return;
                const QList<QPair<const char *, const char *>> from = {{"Person", "ClientContact"}, {"Mobile", "ClientContactMP"},
                                                                       {"Tel", "ClientTel"},       {"Address", "ClientAddress"},
                                                                       {"Zip", "ClientZip"}};
                const bool one = found.size() == 1;
                if (one) {
                    const QString name = RowValue(found.first(), QStringLiteral("ClientName")).toString();
                    // Setting the exact name re-enters this handler once. There the text already
                    // matches, so it is not set again.
                    if (company->text() != name)
                        company->setText(name);
                }
                // Each contact criterion gets the single match's column, or is emptied when there
                // are zero or several matches. The country becomes 中国 only on a single match.
                for (const auto &[part, column] : from)
                    s->setCriterionText(QStringLiteral("edt") + sideField(side, QLatin1String(part)),
                                        one ? RowValue(found.first(), QLatin1String(column)).toString() : QString());
                s->setCriterionText(QStringLiteral("edt") + sideField(side, QStringLiteral("Country")), one ? QStringLiteral("中国") : QString());
            });
        }
    };
    return h;
}
