/*
 * Builds a screen's side menu as a group box of flat tool buttons, one per named entry, with a
 * sunken line for each unnamed one. Each button shows a frame command guarded by the entry's right
 * that runs the entry's registry dialog kind with the menu's parent widget.
 */
#include "SideMenu.h"
#include "ScreenFrame.h"
#include "ScreenRegistry.h"

#include <QFrame>
#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

// The button takes the action's object name, so it can be found under the same name.
QToolButton *ToolButtonFor(QWidget *parent, QAction *a, int toolButtonStyle)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(a->objectName());
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonStyle(toolButtonStyle));
    b->setAutoRaise(true);
    return b;
}

QWidget *BuildSideMenu(ScreenFrame *frame, QWidget *parent, const QString &title, const QList<SideMenuEntry> &entries)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QStringLiteral("grpBaseInfo"));
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(1);
    for (const SideMenuEntry &e : entries) {
        if (e.name.isEmpty()) {
            auto *line = new QFrame(box);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            lay->addWidget(line);
            continue;
        }
        const QString kind = e.dialog;
        // Category-tree kinds get a folder icon, every other kind a list icon.
        const bool tree = kind.startsWith(QLatin1String("ShowTypeForm"));
        const QByteArray name = e.name.toLatin1();
        QAction *a = frame->makeCommand({name.constData(), e.caption, e.right, ScreenFrame::Guard::Logged, tree ? "folder" : "view-list"},
                                        [parent, kind] { ScreenRegistry::runDialog(kind, parent); });
        lay->addWidget(ToolButtonFor(box, a, Qt::ToolButtonTextBesideIcon), 0, Qt::AlignLeft);
    }
    // The stretch keeps the buttons packed at the top.
    lay->addStretch(1);
    return box;
}
