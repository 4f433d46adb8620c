// Saves pictures of the register screens into a folder, for looking at them
// (not a test):
//   xvfb-run -a -s "-screen 0 1600x1000x24" shot_registers OUTDIR [STYLE]   (STYLE: CYANNIGHT, LUNA, ...)
// A home with the sample firm is logged into as Admin; then the income and
// expense screen on a registration with lines (browse and edit state, the
// bank picker dropped down), its search with results, and the write-off,
// invoice sign-off and cheque screens, and the office registers (shipments,
// samples, staff registers, requisitions, work cards, labels) are saved.
#include "ProgramShot.h"
#include "core/RecordSet.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterSearchScreen.h"
#include "shell/MainFrm.h"
#include "shell/ShellStart.h"
#include "ui/DropDown.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
void save(QWidget *w, const QString &file)
{
    QTest::qWait(250);
    w->grab().save(file);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Messages::Recorder quiet;
    QString out;
    ShellWindows w = ProgramShot::start(dir, argc, argv, &out);

    w.main->action(QStringLiteral("actPayAndRec"))->trigger();
    auto *pr = qobject_cast<RegisterEditScreen *>(w.main->screen(QStringLiteral("TfrmPayAndRec")));
    if (!pr)
        return 1;
    save(w.main, out + QStringLiteral("/payandrec.png"));
    pr->frame()->trigger(QStringLiteral("btnEdit"));
    save(w.main, out + QStringLiteral("/payandrec_edit.png"));
    DropDown::setRunner([&](QDialog *popup) {
        popup->show();
        QTest::qWait(300);
        w.main->grab().save(out + QStringLiteral("/payandrec_bank_main.png"));
        popup->grab().save(out + QStringLiteral("/payandrec_bank.png"));
        popup->hide();
        return int(QDialog::Rejected);
    });
    if (auto *b = pr->findChild<QToolButton *>(QStringLiteral("btnPrBankName")))
        b->click();
    DropDown::setRunner({});
    pr->frame()->trigger(QStringLiteral("btnCancel"));

    pr->frame()->trigger(QStringLiteral("btnFind"));
    auto *search = qobject_cast<RegisterSearchScreen *>(w.main->screen(QStringLiteral("TfrmSeachPayAndRec")));
    if (!search)
        return 1;
    search->frame()->trigger(QStringLiteral("btnSearch"));
    save(w.main, out + QStringLiteral("/payandrec_search.png"));

    for (const char *kind : {"actWriteOffsBill", "actSignInvoice", "actCheck"}) {
        w.main->action(QLatin1String(kind))->trigger();
        save(w.main, out + QStringLiteral("/%1.png").arg(QLatin1String(kind).mid(3)));
    }
    if (auto *cheque = qobject_cast<RegisterEditScreen *>(w.main->screen(QStringLiteral("TfrmCheck")))) {
        cheque->frame()->trigger(QStringLiteral("btnFind"));
        if (auto *cs = qobject_cast<RegisterSearchScreen *>(w.main->screen(QStringLiteral("TfrmSearchCheck")))) {
            cs->frame()->trigger(QStringLiteral("btnSearch"));
            save(w.main, out + QStringLiteral("/check_search.png"));
        }
    }
    if (auto *si = qobject_cast<RegisterEditScreen *>(w.main->screen(QStringLiteral("TfrmSignInvoice")))) {
        si->frame()->trigger(QStringLiteral("btnFind"));
        if (auto *ss = qobject_cast<RegisterSearchScreen *>(w.main->screen(QStringLiteral("TfrmSearchSignInvoice")))) {
            ss->frame()->trigger(QStringLiteral("btnSearch"));
            save(w.main, out + QStringLiteral("/signinvoice_search.png"));
        }
    }
    // The office registers: each edit screen browsing, the shipment also on a
    // new shipment (the firm as sender), the leave request, a work card and a
    // label being written.
    for (const char *kind : {"actSend", "actSample", "actLeave", "actTravel", "actPrivateCar", "actContactLetter", "actStockList", "actEAD",
                             "actLabel"}) {
        w.main->action(QLatin1String(kind))->trigger();
        save(w.main, out + QStringLiteral("/%1.png").arg(QLatin1String(kind).mid(3)));
    }
    for (const char *screen : {"TfrmSend", "TfrmLeave", "TfrmEAD", "TfrmLabel"})
        if (auto *s = qobject_cast<RegisterEditScreen *>(w.main->screen(QLatin1String(screen)))) {
            w.main->action(QStringLiteral("act") + QLatin1String(screen).mid(4))->trigger();
            s->frame()->trigger(QStringLiteral("btnNew"));
            save(w.main, out + QStringLiteral("/%1_new.png").arg(QLatin1String(screen).mid(4)));
            s->frame()->trigger(QStringLiteral("btnCancel"));
        }
    return 0;
}
