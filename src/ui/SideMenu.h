#pragma once
// The side menu of a screen ("基础资料"): one command per entry, each opening
// a registered dialog (a choice list, a category tree) under its right, with
// separators between groups.

#include <QList>
#include <QString>

class QAction;
class QToolButton;
class QWidget;
class ScreenFrame;

struct SideMenuEntry {
    QString name;       // objectName of the command; empty: a separator
    QString caption;
    QString right;
    QString dialog;     // registry kind ("ShowOtherForm|部门资料|企业资料管理 - [部门资料]", "ShowTypeForm|客户")
};

// A group box titled `title` holding one button per entry.
QWidget *BuildSideMenu(ScreenFrame *frame, QWidget *parent, const QString &title, const QList<SideMenuEntry> &entries);
// A tool button showing `action`, named after it.
QToolButton *ToolButtonFor(QWidget *parent, QAction *action, int toolButtonStyle);
