#include "ShellStyles.h"

#include "core/Database.h"
#include "core/LinksStore.h"

#include <QApplication>

namespace {
struct Scheme {
    const char *name;
    const char *window;     // window and panel background
    const char *base;       // edit fields and lists
    const char *text;
    const char *accent;     // selection, active tab, default button
    const char *accentText;
    const char *border;
    const char *bar;        // menu bar, tool bar, status bar
};

// Colour schemes in the spirit of their names.
const Scheme schemes[] = {
    {"CYANNIGHT", "#1f2a33", "#263540", "#e3eef2", "#1aa6b7", "#ffffff", "#3c5260", "#17212a"},
    {"ICEBERGCLASSICO", "#e6f0f7", "#ffffff", "#1d2b36", "#4a90c2", "#ffffff", "#9fbcd3", "#d2e3f0"},
    {"LUNA", "#ece9d8", "#ffffff", "#000000", "#316ac5", "#ffffff", "#a5a28f", "#d8d4bf"},
    {"SAPPHIREKAMRI", "#dfe6f3", "#ffffff", "#14213d", "#1f4e9c", "#ffffff", "#8ea3c8", "#c4d1ea"},
    {"SILVER", "#eef0f2", "#ffffff", "#202428", "#7d8b99", "#ffffff", "#b5bcc4", "#dde1e5"},
    {"TURQUOISEGRAY", "#e4ecea", "#ffffff", "#1e2b29", "#2f8f83", "#ffffff", "#9ab5b0", "#cfdcd9"},
};

const Scheme *find(const QString &name)
{
    for (const Scheme &s : schemes)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

QString g_current = QStringLiteral("SYSTEM");
}

QStringList ShellStyles::names()
{
    QStringList out;
    for (const Scheme &s : schemes)
        out << QString::fromLatin1(s.name);
    out << QStringLiteral("SYSTEM");
    return out;
}

bool ShellStyles::known(const QString &name)
{
    return name == QLatin1String("SYSTEM") || find(name) != nullptr;
}

QString ShellStyles::styleSheet(const QString &name)
{
    const Scheme *s = find(name);
    if (!s)
        return QString();
    QString css = QStringLiteral(
        "QWidget { background-color: @window; color: @text; }"
        "QLineEdit, QComboBox, QDateEdit, QDateTimeEdit, QSpinBox, QTextEdit, QPlainTextEdit, QTreeView, QListView, QTableView, QTreeWidget, QListWidget {"
        " background-color: @base; color: @text; border: 1px solid @border; selection-background-color: @accent; selection-color: @accentText; }"
        "QLineEdit, QComboBox, QDateEdit, QDateTimeEdit { padding: 2px 4px; border-radius: 2px; }"
        "QComboBox QAbstractItemView { background-color: @base; color: @text; }"
        "QPushButton, QToolButton#btnSkin { background-color: @bar; color: @text; border: 1px solid @border; border-radius: 3px; padding: 4px 10px; }"
        "QPushButton:hover, QToolButton:hover { border-color: @accent; }"
        "QPushButton:default { border: 2px solid @accent; }"
        "QPushButton:disabled, QToolButton:disabled { color: @border; }"
        "QGroupBox { border: 1px solid @border; border-radius: 3px; margin-top: 10px; padding-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
        "QMenuBar, QToolBar, QStatusBar { background-color: @bar; color: @text; }"
        "QMenuBar::item:selected, QMenu::item:selected { background-color: @accent; color: @accentText; }"
        "QMenu { background-color: @base; color: @text; border: 1px solid @border; }"
        "QMenu::item:disabled { color: @border; }"
        "QToolBar { border-bottom: 1px solid @border; }"
        "QToolButton { background: transparent; color: @text; border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
        "QToolBox::tab { background-color: @bar; color: @text; border: 1px solid @border; border-radius: 2px; padding: 4px; }"
        "QToolBox::tab:selected { background-color: @accent; color: @accentText; }"
        "QTabWidget::pane { border: 1px solid @border; }"
        "QTabBar::tab { background-color: @bar; color: @text; border: 1px solid @border; padding: 4px 12px; }"
        "QTabBar::tab:selected { background-color: @accent; color: @accentText; }"
        "QHeaderView::section { background-color: @bar; color: @text; border: 1px solid @border; padding: 2px; }"
        "QStatusBar QLabel { padding: 0 6px; }");
    css.replace(QLatin1String("@window"), QLatin1String(s->window));
    css.replace(QLatin1String("@base"), QLatin1String(s->base));
    css.replace(QLatin1String("@accentText"), QLatin1String(s->accentText));
    css.replace(QLatin1String("@accent"), QLatin1String(s->accent));
    css.replace(QLatin1String("@text"), QLatin1String(s->text));
    css.replace(QLatin1String("@border"), QLatin1String(s->border));
    css.replace(QLatin1String("@bar"), QLatin1String(s->bar));
    return css;
}

QString ShellStyles::apply(const QString &name)
{
    const QString applied = find(name) ? name : QStringLiteral("SYSTEM");
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(styleSheet(applied));
    g_current = applied;
    return applied;
}

QString ShellStyles::applySelected()
{
    QString name;
    try {
        name = LinksStore::GetSkinName();
    } catch (const DbError &) {
        // Without a readable links database the plain look is used.
    }
    return apply(name);
}

QString ShellStyles::current()
{
    return g_current;
}

QIcon ShellStyles::icon(const QString &name)
{
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    const QString symbolic = name + QStringLiteral("-symbolic.symbolic");
    if (QIcon::hasThemeIcon(symbolic))
        return QIcon::fromTheme(symbolic);
    return QIcon::fromTheme(name + QStringLiteral("-symbolic"));
}
