/*
 * Frameless contact dialog that reads the home page and the feedback mail from LinksStore and
 * shows only the ones that are set. When either one is missing it adds a contact hint, and a mouse
 * press anywhere closes it. A DbError while reading leaves both values empty, so the dialog then
 * shows only the hint and the close line. It deletes itself once it is closed.
 */
#include "QRcodeFrm.h"
#include "AboutUsFrm.h"

#include "core/DbError.h"
#include "core/RowValues.h"
#include "core/LinksStore.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

TfrmQRcode::TfrmQRcode(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmQRcode"));
    setWindowTitle(QStringLiteral("扫码联系"));
    setAttribute(Qt::WA_DeleteOnClose);
    QString home;
    QString mail;
    try {
        const QVariantMap apps = LinksStore::apps();
        home = RowValue(apps, QStringLiteral("HomePage")).toString().trimmed();
        mail = RowValue(apps, QStringLiteral("FeedbackMail")).toString().trimmed();
    } catch (const DbError &) {
    }
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *g = new QGridLayout(frame);
    // Only contact lines that are set; no placeholders.
    int row = 0;
    // row counts the grid rows filled so far; each line that is shown takes one row and advances
    // it, so the hint and the close line stack beneath the shown lines.
    auto addLine = [&](const char *name, const QString &caption, const QString &value) {
        if (value.isEmpty())
            return;
        g->addWidget(new QLabel(caption, frame), row, 0, Qt::AlignRight);
        auto *l = new QLabel(value, frame);
        l->setObjectName(QString::fromLatin1(name));
        g->addWidget(l, row, 1);
        ++row;
    };
    addLine("lblHomePage", QStringLiteral("网站："), home);
    addLine("lblMail", QStringLiteral("邮箱："), mail);
    // With the home page set and the mail empty, row is 1 here, so the hint goes into row 1 and
    // the close line into row 2.
    if (home.isEmpty() || mail.isEmpty()) {
        auto *where = new QLabel(ContactHint(), frame);
        where->setObjectName(QStringLiteral("lblContactHint"));
        where->setAlignment(Qt::AlignCenter);
        g->addWidget(where, row++, 0, 1, 2);
    }
    auto *hint = new QLabel(QStringLiteral("单击任意处关闭"), frame);
    hint->setObjectName(QStringLiteral("lblClose"));
    hint->setAlignment(Qt::AlignCenter);
    g->addWidget(hint, row, 0, 1, 2);
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setMinimumWidth(320);
    // Clicks on the labels reach the window too.
    for (QLabel *l : findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TfrmQRcode::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    accept();
}
