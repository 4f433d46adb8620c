/*
 * Shows an About dialog with a picture, the application title, a fixed description and the
 * feedback contacts that are set. If either contact is missing, a hint points to where they are
 * configured. Database failures are swallowed, so the dialog still opens with blanks. F12 opens
 * TfrmCheckSuper, whose granted signal is forwarded as accessGranted.
 */
#include "AboutUsFrm.h"

#include "CheckSuperFrm.h"
#include "ShellModal.h"

#include "core/DbError.h"
#include "core/RowValues.h"
#include "core/LinksStore.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Reads one text column of LinksStore::apps() and trims it. A DbError yields an empty string,
// which the dialog treats as "not set".
QString appsText(const char *column)
{
    try {
        return RowValue(LinksStore::apps(), QString::fromLatin1(column)).toString().trimmed();
    } catch (const DbError &) {
        return QString();
    }
}
}

QString ContactHint()
{
    return QStringLiteral("联系方式（意见反馈邮箱、主页）在“程序设置”中设置。");
}

TfrmAboutUs::TfrmAboutUs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmAboutUs"));
    setWindowTitle(QStringLiteral("关于我们"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(this);
    QString title;
    QByteArray picture;
    // Title and picture are read inside one try block, so a failure loading the title also skips
    // loading the picture.
    try {
        title = LinksStore::applicationTitle();
        picture = LoadPictureData(QStringLiteral("AboutUs.bmp"), QStringLiteral("ImgsAboutUs"));
    } catch (const DbError &) {
    }
    auto *img = new QLabel(this);
    img->setObjectName(QStringLiteral("imgAboutUs"));
    QPixmap pm;
    // An empty or unreadable picture leaves the label blank. Wide pictures are scaled down to 480
    // px, and narrower ones keep their own width.
    if (pm.loadFromData(picture))
        img->setPixmap(pm.scaledToWidth(qMin(pm.width(), 480), Qt::SmoothTransformation));
    img->setAlignment(Qt::AlignCenter);
    v->addWidget(img);
    auto *lblTitle = new QLabel(title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont f = lblTitle->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblTitle->setFont(f);
    v->addWidget(lblTitle);
    auto *about = new QLabel(QStringLiteral("适用于中小型贸易与工程企业的报价、合同与业务登记管理。"), this);
    about->setObjectName(QStringLiteral("lblAbout"));
    about->setAlignment(Qt::AlignCenter);
    v->addWidget(about);
    // Only contact lines that are set; no placeholders.
    const QString mail = appsText("FeedbackMail");
    const QString home = appsText("HomePage");
    QStringList lines;
    if (!mail.isEmpty())
        lines << QStringLiteral("意见反馈：") + mail;
    if (!home.isEmpty())
        lines << QStringLiteral("访问主页：") + home;
    auto *contact = new QLabel(lines.join(QLatin1Char('\n')), this);
    contact->setObjectName(QStringLiteral("lblContact"));
    contact->setAlignment(Qt::AlignCenter);
    contact->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label is still added when hidden, so the layout order stays fixed.
    contact->setVisible(!lines.isEmpty());
    v->addWidget(contact);
    // The hint appears when either contact is missing, not only when both are.
    if (mail.isEmpty() || home.isEmpty()) {
        auto *hint = new QLabel(ContactHint(), this);
        hint->setObjectName(QStringLiteral("lblContactHint"));
        hint->setAlignment(Qt::AlignCenter);
        v->addWidget(hint);
    }
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定 &O"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    v->addWidget(box);
}

// The check dialog is parented to this dialog. The non-modal form returns the open dialog; the
// modal form returns nullptr after ShellModal::exec comes back.
TfrmCheckSuper *TfrmAboutUs::openCheckSuper(bool modal)
{
    auto *d = new TfrmCheckSuper(this);
    connect(d, &TfrmCheckSuper::granted, this, &TfrmAboutUs::accessGranted);
    if (modal)
        ShellModal::exec(d);
    else
        d->show();
    return modal ? nullptr : d;
}

void TfrmAboutUs::keyPressEvent(QKeyEvent *event)
{
    // Only an unmodified F12 is intercepted; every other key keeps QDialog's handling, such as Esc
    // closing the dialog.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        openCheckSuper();
        return;
    }
    QDialog::keyPressEvent(event);
}
