/*
 * Builds the borderless splash window. The picture stored as Logo.bmp is stretched to fill its
 * fixed 488 by 300 pixels, or a starting text stands in when it cannot be loaded, and the window
 * is centred on the primary screen's available area.
 */
#include "LogoFrm.h"

#include "core/DbError.h"
#include "core/LinksStore.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

TfrmLogo::TfrmLogo(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmLogo"));
    setFixedSize(488, 300);
    auto *img = new QLabel(this);
    img->setObjectName(QStringLiteral("imgLogo"));
    img->setAlignment(Qt::AlignCenter);
    QPixmap pm;
    try {
        // A database error counts as no picture.
        m_hasPicture = pm.loadFromData(LoadPictureData(QStringLiteral("Logo.bmp"), QStringLiteral("ImgsLogo")));
    } catch (const DbError &) {
    }
    if (m_hasPicture)
        img->setPixmap(pm.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        img->setText(QStringLiteral("正在启动……"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(img);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}
