#include "ShellStyles.h"

#include "core/DbError.h"
#include "core/LinksStore.h"
#include "report/ThemeIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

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
// The colours the program started with, from the desktop, before any style
// was applied: "SYSTEM" brings exactly these back.
QPalette *g_startPalette = nullptr;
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

namespace {
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() * (1 - t) + b.redF() * t, a.greenF() * (1 - t) + b.greenF() * t,
                            a.blueF() * (1 - t) + b.blueF() * t);
}

// Greyed text: half way between the text and the background it stands on,
// plainly dimmed yet readable on light and dark schemes alike.
QColor disabledText(const Scheme &s)
{
    return mix(QColor(QLatin1String(s.text)), QColor(QLatin1String(s.window)), 0.5);
}

// Every colour role of a scheme, so that what the style sheet does not reach
// (calendar day names, icons drawn in the text colour, alternate rows) follows
// the scheme too.
QPalette paletteOf(const Scheme &s)
{
    const QColor window(QLatin1String(s.window)), base(QLatin1String(s.base)), text(QLatin1String(s.text));
    const QColor accent(QLatin1String(s.accent)), accentText(QLatin1String(s.accentText)), bar(QLatin1String(s.bar));
    const QColor border(QLatin1String(s.border));
    QPalette p(text, bar, window.lighter(115), border, border.darker(130), text, text, base, window);
    p.setColor(QPalette::AlternateBase, mix(base, window, 0.6));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, accentText);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText(s));
    p.setColor(QPalette::Link, accent);
    const QColor off = disabledText(s);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, off);
    return p;
}
}

namespace {
// The desktop style draws an unchecked box as a faint outline on the field
// colour, which vanishes on the dark scheme (the rights trees, switch
// columns). Under our schemes every box gets an outline between the text and
// the field colour; the plain look keeps the desktop's own.
class SchemeStyle : public QProxyStyle {
public:
    explicit SchemeStyle(QStyle *base) : QProxyStyle(base) {}
    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        if ((pe != PE_IndicatorCheckBox && pe != PE_IndicatorRadioButton) || !find(g_current))
            return;
        // Radio buttons likewise: on the dark scheme the desktop draws their
        // circle dark on dark.
        const double t = (opt->state & State_Enabled) ? 0.6 : 0.35;
        p->save();
        p->setPen(mix(opt->palette.color(QPalette::Base), opt->palette.color(QPalette::Text), t));
        p->setBrush(Qt::NoBrush);
        if (pe == PE_IndicatorRadioButton) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->drawEllipse(QRectF(opt->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            p->setRenderHint(QPainter::Antialiasing, false);
            p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }
    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        // The headers of the navigation groups: the desktop style draws
        // them as tabs with a slanted edge, stray lines across a header
        // that fills its column. A plain raised bar instead, in every look.
        if (ce == CE_ToolBoxTabShape) {
            QStyleOptionButton bar;
            bar.QStyleOption::operator=(*opt);
            bar.state |= State_Raised;
            bar.state &= ~State_Sunken;
            proxy()->drawPrimitive(PE_PanelButtonCommand, &bar, p, w);
            return;
        }
        QProxyStyle::drawControl(ce, opt, p, w);
    }
};

void installSchemeStyle()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        base = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(new SchemeStyle(base));
}
}

QString ShellStyles::styleSheet(const QString &name)
{
    const Scheme *s = find(name);
    if (!s)
        return QString();
    QString css = QStringLiteral(
        "QWidget { background-color: @window; color: @text; }"
        // Spin boxes are left to the scheme's palette: a border of their own
        // here made the style drop their arrows (bars without a glyph on the
        // dark schemes).
        "QLineEdit, QComboBox, QDateEdit, QDateTimeEdit, QTextEdit, QPlainTextEdit, QTreeView, QListView, QTableView, QTreeWidget, QListWidget {"
        " background-color: @base; color: @text; border: 1px solid @border; selection-background-color: @accent; selection-color: @accentText;"
        " alternate-background-color: @alternate; }"
        "QLineEdit, QComboBox, QDateEdit, QDateTimeEdit { padding: 2px 4px; border-radius: 2px; }"
        "QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled { color: @disabled; }"
        "QComboBox QAbstractItemView { background-color: @base; color: @text; }"
        "QPushButton, QToolButton#btnSkin { background-color: @bar; color: @text; border: 1px solid @border; border-radius: 3px; padding: 4px 10px; }"
        "QPushButton:hover, QToolButton:hover { border-color: @accent; }"
        "QPushButton:default { border: 2px solid @accent; }"
        "QPushButton:disabled, QToolButton:disabled, QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled { color: @disabled; }"
        "QGroupBox { border: 1px solid @border; border-radius: 3px; margin-top: 10px; padding-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
        "QMenuBar, QToolBar, QStatusBar { background-color: @bar; color: @text; }"
        "QMenuBar::item:selected, QMenu::item:selected { background-color: @accent; color: @accentText; }"
        "QMenu { background-color: @base; color: @text; border: 1px solid @border; }"
        "QMenu::item:disabled { color: @disabled; }"
        "QMenu::item:disabled:selected { background-color: @alternate; color: @disabled; }"
        "QToolBar { border-bottom: 1px solid @border; }"
        "QToolButton { background: transparent; color: @text; border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
        "QToolBox::tab { background-color: @bar; color: @text; border: 1px solid @border; border-radius: 2px; padding: 4px; }"
        "QToolBox::tab:selected { background-color: @accent; color: @accentText; }"
        "QTabWidget::pane { border: 1px solid @border; }"
        "QTabBar::tab { background-color: @bar; color: @text; border: 1px solid @border; padding: 4px 12px; }"
        "QTabBar::tab:selected { background-color: @accent; color: @accentText; }"
        "QHeaderView::section { background-color: @bar; color: @text; border: 1px solid @border; padding: 2px; }"
        "QToolTip { background-color: @base; color: @text; border: 1px solid @border; }"
        // The calendar of date fields: a coloured month bar, day names on
        // the alternate colour, days on the field colour.
        "QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: @accent; }"
        "QCalendarWidget QToolButton { color: @accentText; background: transparent; padding: 2px 6px; }"
        "QCalendarWidget QToolButton::menu-indicator { image: none; }"
        "QCalendarWidget QSpinBox { background-color: @base; color: @text; }"
        "QCalendarWidget QTableView { border: none; padding: 0; }"
        "QCalendarWidget QAbstractItemView:disabled { color: @disabled; }"
        "QToolBar QLabel { background: transparent; }"
        "QStatusBar QLabel { padding: 0 6px; }");
    const QPalette pal = paletteOf(*s);
    css.replace(QLatin1String("@window"), QLatin1String(s->window));
    css.replace(QLatin1String("@base"), QLatin1String(s->base));
    css.replace(QLatin1String("@accentText"), QLatin1String(s->accentText));
    css.replace(QLatin1String("@accent"), QLatin1String(s->accent));
    css.replace(QLatin1String("@text"), QLatin1String(s->text));
    css.replace(QLatin1String("@border"), QLatin1String(s->border));
    css.replace(QLatin1String("@bar"), QLatin1String(s->bar));
    css.replace(QLatin1String("@disabled"), disabledText(*s).name());
    css.replace(QLatin1String("@alternate"), pal.color(QPalette::AlternateBase).name());
    return css;
}

QPalette ShellStyles::palette(const QString &name)
{
    if (const Scheme *s = find(name))
        return paletteOf(*s);
    if (g_startPalette)
        return *g_startPalette;
    return QApplication::palette();
}

QString ShellStyles::apply(const QString &name)
{
    const QString applied = find(name) ? name : QStringLiteral("SYSTEM");
    g_current = applied;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (!g_startPalette)
            g_startPalette = new QPalette(QApplication::palette());
        installSchemeStyle();
        // The palette first: changing the style sheet repolishes every
        // widget with the palette in force, which must already be the new one;
        // and again after, as removing a style sheet puts the bare style back
        // with its own colours.
        const QPalette colours = palette(applied);
        QApplication::setPalette(colours);
        app->setStyleSheet(styleSheet(applied));
        QApplication::setPalette(colours);
    }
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
    return ThemeIcon::get(name);
}
