#include "QRcodeFrm.h"

#include "core/Database.h"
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
        home = Db::value(apps, QStringLiteral("HomePage")).toString().trimmed();
        mail = Db::value(apps, QStringLiteral("FeedbackMail")).toString().trimmed();
    } catch (const DbError &) {
    }
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *g = new QGridLayout(frame);
    const QString unset = QStringLiteral("（未设置）");
    const QList<QPair<QString, QString>> lines{
        {QStringLiteral("QQ："), unset},
        {QStringLiteral("微信："), unset},
        {QStringLiteral("网站："), home.isEmpty() ? unset : home},
        {QStringLiteral("邮箱："), mail.isEmpty() ? unset : mail},
    };
    int row = 0;
    for (const auto &l : lines) {
        g->addWidget(new QLabel(l.first, frame), row, 0, Qt::AlignRight);
        g->addWidget(new QLabel(l.second, frame), row, 1);
        ++row;
    }
    auto *hint = new QLabel(QStringLiteral("单击任意处关闭"), frame);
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
