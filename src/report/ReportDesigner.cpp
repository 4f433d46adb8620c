/*
 * The report designer window: a DesignSurface in a scroll area framed by millimetre rulers, docks
 * for the inspector, the data tree and the report tree, and toolbars whose actions edit the
 * DesignDocument. Every edit goes through m_doc->change with an undo caption and, where given, the
 * selection to have afterwards; the document's changed and selectionChanged signals then rebuild
 * the trees and the enabled and checked states of the actions. Copied objects travel on the
 * clipboard as template JSON under ObjectsMime, and fields dragged from the data tree as
 * "dataset\tfield".
 */
#include "ReportDesigner.h"
#include "DesignInspector.h"
#include "DesignSurface.h"
#include "ReportServices.h"
#include "ThemeIcon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <algorithm>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <cmath>

// The clipboard data is a whole template's JSON whose single band holds the copied objects.
const char *ReportDesigner::ObjectsMime = "application/x-vantor-report-objects";

namespace {

// Ruler thickness in pixels; also the size of the empty corner where the two rulers meet.
constexpr int kRuler = 22;

// Millimetre rulers beside the surface; a click adds a guide there, a
// double click on a guide removes it.
class Ruler : public QWidget {
public:
    // The viewport is kept so positions are measured in what is visible, which follows scrolling;
    // surface and viewport are not owned by the ruler.
    Ruler(Qt::Orientation o, DesignSurface *surface, QWidget *viewport, QWidget *parent)
        : QWidget(parent), m_o(o), m_surface(surface), m_viewport(viewport)
    {
        setObjectName(o == Qt::Horizontal ? QStringLiteral("pnlRulerH") : QStringLiteral("pnlRulerV"));
        if (o == Qt::Horizontal)
            setFixedHeight(kRuler);
        else
            setFixedWidth(kRuler);
        setToolTip(QStringLiteral("单击添加参考线，双击参考线删除它"));
    }

protected:
    // Where the surface's origin sits in the viewport; when the surface is scrolled this goes
    // negative, which moves the ticks along with the page.
    QPointF offset() const { return m_surface->mapTo(m_viewport, QPoint(0, 0)); }
    // The band under a ruler position (vertical ruler), and mm within it.
    int bandAt(double y, double *mm) const
    {
        // Both edges count, so a y exactly on the border between two bands goes to the earlier
        // band; outside every band it returns -1 and leaves *mm untouched. Example: scale 4 px/mm
        // and a band top at 100 px, y = 140 gives 10 mm.
        const int n = int(m_surface->document()->reportTemplate().bands.size());
        for (int b = 0; b < n; ++b) {
            const QRectF a = m_surface->bandArea(b).translated(offset());
            if (y >= a.top() && y <= a.bottom()) {
                *mm = (y - a.top()) / m_surface->scale();
                return b;
            }
        }
        return -1;
    }
    void paintEvent(QPaintEvent *) override
    {
        // The horizontal ruler runs across the width between the margins; the vertical one
        // restarts at 0 in every band, because objects are placed relative to their band.
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        QFont f = font();
        f.setPixelSize(9);
        p.setFont(f);
        const double s = m_surface->scale();
        // One tick per millimetre from `origin`, spaced by the surface scale in pixels per mm.
        auto ticks = [&](double origin, double lengthMm) {
            for (int mm = 0; mm <= int(lengthMm); ++mm) {
                const double at = origin + mm * s;
                // Centimetres get 10 px with a label in cm, half centimetres 6 px, other
                // millimetres 3 px; mm = 20 draws a 10 px tick labelled "2", mm = 15 a 6 px tick.
                const int len = mm % 10 == 0 ? 10 : (mm % 5 == 0 ? 6 : 3);
                if (m_o == Qt::Horizontal) {
                    p.drawLine(QPointF(at, kRuler), QPointF(at, kRuler - len));
                    if (mm % 10 == 0 && mm > 0)
                        p.drawText(QPointF(at + 2, 10), QString::number(mm / 10));
                } else {
                    p.drawLine(QPointF(kRuler, at), QPointF(kRuler - len, at));
                    if (mm % 10 == 0 && mm > 0)
                        p.drawText(QPointF(2, at - 2), QString::number(mm / 10));
                }
            }
        };
        const ReportTemplate &t = m_surface->document()->reportTemplate();
        const QColor guide(0x00, 0xa0, 0x70);
        if (m_o == Qt::Horizontal) {
            // Zero on this ruler is at the surface's pageLeft, the same origin the click handlers
            // subtract, so the guides drawn here match the ones added by clicking.
            const double origin = offset().x() + m_surface->pageLeft();
            ticks(origin, t.paperWidth() - t.marginLeft - t.marginRight);
            p.setPen(guide);
            for (double g : m_surface->verticalGuides())
                p.drawLine(QPointF(origin + g * s, 0), QPointF(origin + g * s, kRuler));
        } else {
            // Horizontal guides are positions within a band, so each guide is drawn in every band
            // tall enough to contain it.
            for (int b = 0; b < t.bands.size(); ++b) {
                const QRectF a = m_surface->bandArea(b).translated(offset());
                p.setPen(palette().color(QPalette::WindowText));
                ticks(a.top(), t.bands.at(b).height);
                p.setPen(guide);
                for (double g : m_surface->horizontalGuides())
                    if (g <= t.bands.at(b).height)
                        p.drawLine(QPointF(0, a.top() + g * s), QPointF(kRuler, a.top() + g * s));
            }
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // Only the left button adds guides; other buttons are ignored.
        if (e->button() != Qt::LeftButton)
            return;
        if (m_o == Qt::Horizontal) {
            // Pixels to millimetres: take away the scroll offset and pageLeft, divide by scale.
            // With scale 4, offset -40 and pageLeft 20, a click at x = 100 gives (100 + 40 - 20) /
            // 4 = 30 mm, then snapped to the grid.
            const double mm = (e->position().x() - offset().x() - m_surface->pageLeft()) / m_surface->scale();
            m_surface->addVerticalGuide(m_surface->snap(mm));
        } else {
            double mm = 0;
            // A click on the vertical ruler outside every band adds nothing.
            if (bandAt(e->position().y(), &mm) >= 0)
                m_surface->addHorizontalGuide(m_surface->snap(mm));
        }
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (m_o == Qt::Horizontal) {
            const double mm = (e->position().x() - offset().x() - m_surface->pageLeft()) / m_surface->scale();
            // The click before the double click added one: both go.
            m_surface->removeGuideNear(Qt::Vertical, mm);
            m_surface->removeGuideNear(Qt::Vertical, mm);
        } else {
            double mm = 0;
            // Removal uses the unsnapped position, so it finds guides near the pointer rather than
            // at a grid point.
            if (bandAt(e->position().y(), &mm) >= 0) {
                m_surface->removeGuideNear(Qt::Horizontal, mm);
                m_surface->removeGuideNear(Qt::Horizontal, mm);
            }
        }
    }

private:
    // The surface and viewport belong to the designer; the ruler only reads them and asks the
    // surface to change guides.
    Qt::Orientation m_o;
    DesignSurface *m_surface;
    QWidget *m_viewport;
};

// Fields are dragged out of the data tree as "数据集\t字段".
class DataTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Only the field format is offered, which is what the surface accepts as a drop.
    QStringList mimeTypes() const override { return {QLatin1String(DesignSurface::FieldMime)}; }
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        // Top-level items are datasets and have no parent; they and an empty selection return no
        // data, so no drag starts. Only the first selected item is dragged.
        if (items.isEmpty() || !items.first()->parent())
            return nullptr;
        auto *m = new QMimeData;
        // A field "Qty" under dataset "Orders" becomes the UTF-8 bytes of "Orders\tQty".
        m->setData(QLatin1String(DesignSurface::FieldMime),
                   (items.first()->parent()->text(0) + QLatin1Char('\t') + items.first()->text(0)).toUtf8());
        return m;
    }
};

// Icons the theme does not have.
QIcon drawnIcon(const char *name)
{
    // Draws in black the icons named by the "drawn:" actions; each name picks one set of shapes,
    // and a name matched by no branch draws nothing.
    const QString n = QLatin1String(name);
    return ThemeIcon::drawn(n, [n](QPainter &p) {
        const QBrush solid(Qt::black);
        if (n == QLatin1String("select")) {
            p.setBrush(solid);
            p.drawPolygon(QPolygonF({{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15, 20}, {12, 14}, {18, 14}}));
        } else if (n == QLatin1String("line")) {
            p.drawLine(QPointF(4, 20), QPointF(20, 4));
        } else if (n == QLatin1String("rect")) {
            p.drawRect(QRectF(4, 6, 16, 12));
        } else if (n == QLatin1String("barcode")) {
            for (double x : {4.0, 7.0, 11.0, 13.0, 17.0, 20.0})
                p.drawLine(QPointF(x, 5), QPointF(x, 19));
        } else if (n == QLatin1String("richtext")) {
            p.drawLine(QPointF(4, 6), QPointF(20, 6));
            p.drawLine(QPointF(4, 11), QPointF(16, 11));
            p.drawLine(QPointF(4, 16), QPointF(20, 16));
            p.setBrush(solid);
            p.drawEllipse(QPointF(19, 19), 2, 2);
        } else if (n == QLatin1String("band")) {
            p.drawRect(QRectF(3, 4, 18, 16));
            p.setBrush(solid);
            p.drawRect(QRectF(3, 4, 18, 4));
        } else if (n.startsWith(QLatin1String("frame"))) {
            // Frame icons show the box dotted and the named sides thick; "frameAll" thickens all
            // four, and "frameNone" matches no side so only the dotted box shows.
            QPen thin(Qt::black, 1, Qt::DotLine);
            p.setPen(thin);
            p.drawRect(QRectF(4, 4, 16, 16));
            p.setPen(QPen(Qt::black, 2.5));
            const bool all = n == QLatin1String("frameAll");
            if (all || n == QLatin1String("frameLeft")) p.drawLine(QPointF(4, 4), QPointF(4, 20));
            if (all || n == QLatin1String("frameTop")) p.drawLine(QPointF(4, 4), QPointF(20, 4));
            if (all || n == QLatin1String("frameRight")) p.drawLine(QPointF(20, 4), QPointF(20, 20));
            if (all || n == QLatin1String("frameBottom")) p.drawLine(QPointF(4, 20), QPointF(20, 20));
        } else if (n.startsWith(QLatin1String("align")) || n.startsWith(QLatin1String("same")) || n == QLatin1String("centerBand")) {
            p.setBrush(solid);
            // Any name starting with "align" or "same", or "centerBand", that is not one of the
            // listed ones falls through to the last branch: an outline with a filled block in its
            // middle.
            if (n == QLatin1String("alignLefts")) { p.drawLine(QPointF(4, 3), QPointF(4, 21)); p.drawRect(QRectF(6, 6, 12, 4)); p.drawRect(QRectF(6, 14, 7, 4)); }
            else if (n == QLatin1String("alignRights")) { p.drawLine(QPointF(20, 3), QPointF(20, 21)); p.drawRect(QRectF(6, 6, 12, 4)); p.drawRect(QRectF(11, 14, 7, 4)); }
            else if (n == QLatin1String("alignHCenters")) { p.drawLine(QPointF(12, 3), QPointF(12, 21)); p.drawRect(QRectF(5, 6, 14, 4)); p.drawRect(QRectF(8, 14, 8, 4)); }
            else if (n == QLatin1String("alignTops")) { p.drawLine(QPointF(3, 4), QPointF(21, 4)); p.drawRect(QRectF(6, 6, 4, 12)); p.drawRect(QRectF(14, 6, 4, 7)); }
            else if (n == QLatin1String("alignBottoms")) { p.drawLine(QPointF(3, 20), QPointF(21, 20)); p.drawRect(QRectF(6, 6, 4, 12)); p.drawRect(QRectF(14, 11, 4, 7)); }
            else if (n == QLatin1String("alignVCenters")) { p.drawLine(QPointF(3, 12), QPointF(21, 12)); p.drawRect(QRectF(6, 5, 4, 14)); p.drawRect(QRectF(14, 8, 4, 8)); }
            else if (n == QLatin1String("sameWidth")) { p.drawRect(QRectF(5, 5, 14, 4)); p.drawRect(QRectF(5, 15, 14, 4)); }
            else if (n == QLatin1String("sameHeight")) { p.drawRect(QRectF(5, 5, 4, 14)); p.drawRect(QRectF(15, 5, 4, 14)); }
            else { p.setBrush(Qt::NoBrush); p.drawRect(QRectF(2, 4, 20, 16)); p.setBrush(solid); p.drawRect(QRectF(8, 9, 8, 6)); }
        } else if (n == QLatin1String("group")) {
            p.drawRect(QRectF(3, 3, 10, 10));
            p.drawRect(QRectF(11, 11, 10, 10));
        } else if (n == QLatin1String("ungroup")) {
            p.drawRect(QRectF(2, 2, 9, 9));
            p.drawRect(QRectF(13, 13, 9, 9));
        } else if (n == QLatin1String("front")) {
            p.drawRect(QRectF(3, 3, 11, 11));
            p.setBrush(solid);
            p.drawRect(QRectF(10, 10, 11, 11));
        } else if (n == QLatin1String("back")) {
            p.setBrush(solid);
            p.drawRect(QRectF(3, 3, 11, 11));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(10, 10, 11, 11));
        } else if (n.startsWith(QLatin1String("valign"))) {
            // valignTop puts the bar at y 5, valignMiddle at 11, any other valign name at 17.
            const double y = n == QLatin1String("valignTop") ? 5 : n == QLatin1String("valignMiddle") ? 11 : 17;
            p.drawLine(QPointF(4, 3), QPointF(20, 3));
            p.drawLine(QPointF(4, 21), QPointF(20, 21));
            p.setBrush(solid);
            p.drawRect(QRectF(7, y, 10, 2));
        }
    });
}

} // namespace

// The designer starts with an empty template (set at the end), a document owned by this window and
// a surface that draws it.
ReportDesigner::ReportDesigner(QWidget *parent) : QMainWindow(parent), m_doc(new DesignDocument(this))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    // Qt::Widget lets this QMainWindow sit inside another window as an ordinary child widget.
    setWindowFlags(Qt::Widget);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    m_surface = new DesignSurface(m_doc);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("scrDesign"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_surface);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Mid);
    m_hRuler = new Ruler(Qt::Horizontal, m_surface, m_scroll->viewport(), this);
    m_vRuler = new Ruler(Qt::Vertical, m_surface, m_scroll->viewport(), this);
    m_corner = new QWidget(this);
    m_corner->setFixedSize(kRuler, kRuler);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlDesign"));
    // A 2 x 2 grid: the corner square top left, the horizontal ruler above the scroll area, the
    // vertical ruler to its left, with no spacing so the scales line up with the page.
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_corner, 0, 0);
    grid->addWidget(m_hRuler, 0, 1);
    grid->addWidget(m_vRuler, 1, 0);
    grid->addWidget(m_scroll, 1, 1);
    setCentralWidget(central);
    // The rulers paint from the scroll offset, the band areas and the guides, so any of these
    // changing repaints both.
    auto rulers = [this] {
        m_hRuler->update();
        m_vRuler->update();
    };
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, rulers);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, rulers);
    connect(m_surface, &DesignSurface::geometryChanged, this, rulers);
    connect(m_surface, &DesignSurface::guidesChanged, this, rulers);

    m_inspector = new DesignInspector(m_doc, this);
    // The inspector opens expressions through the designer, so its editor offers the same datasets
    // and functions as the designer's own.
    m_inspector->setExpressionEditor([this](const QString &title, const QString &text, bool inBrackets) {
        return editExpression(title, text, inBrackets);
    });
    m_dataTree = new DataTree(this);
    m_dataTree->setObjectName(QStringLiteral("tvData"));
    m_dataTree->setHeaderHidden(true);
    m_dataTree->setDragEnabled(true);
    m_dataTree->setDragDropMode(QAbstractItemView::DragOnly);
    m_dataTree->setToolTip(QStringLiteral("把字段拖到数据带中，或双击字段插入到当前数据带"));
    m_reportTree = new QTreeWidget(this);
    m_reportTree->setObjectName(QStringLiteral("tvReport"));
    m_reportTree->setHeaderHidden(true);

    buildActions();
    buildToolBars();
    buildDocks();

    // Any document change rebuilds both trees and all action states; a selection change only moves
    // the report tree's current item and refreshes the actions.
    connect(m_doc, &DesignDocument::changed, this, [this] {
        refreshDataTree();
        refreshReportTree();
        updateActions();
    });
    connect(m_doc, &DesignDocument::selectionChanged, this, [this] {
        syncReportTree();
        updateActions();
    });
    // The modified flag follows the undo stack: undoing back to the clean state reports the
    // designer as unmodified again.
    connect(m_doc->undoStack(), &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
    connect(m_surface, &DesignSurface::editRequested, this, &ReportDesigner::editCurrent);
    connect(m_dataTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *it) {
        if (it && it->parent())
            insertField(it->parent()->text(0), it->text(0));
    });
    // While m_syncing is set, the tree's current item is being set from the document; reacting
    // then would feed the selection back into the document.
    connect(m_reportTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *it) {
        if (m_syncing || !it)
            return;
        // The root item has no data and clears the selection; other items hold QPoint(band,
        // object), with object -1 for a band.
        const QVariant v = it->data(0, Qt::UserRole);
        if (!v.isValid()) {
            m_doc->setSelection({});
            return;
        }
        const QPoint ref = v.toPoint();
        m_doc->select({ref.x(), ref.y()});
    });
    // Setting an empty template fills the trees and action states before anything else is loaded.
    setTemplate(ReportTemplate());
}

const ReportTemplate &ReportDesigner::reportTemplate() const
{
    return m_doc->reportTemplate();
}

bool ReportDesigner::isModified() const
{
    return m_doc->isModified();
}

void ReportDesigner::setClean()
{
    m_doc->setClean();
}

void ReportDesigner::setTemplate(const ReportTemplate &t)
{
    // Guides belong to the surface, not the template, so a new template starts without them.
    m_doc->reset(t);
    m_surface->clearGuides();
}

void ReportDesigner::setDatasets(const QList<ReportDataset> &datasets)
{
    // The data tree is rebuilt at once; it also passes the dataset names on to the inspector.
    m_datasets = datasets;
    refreshDataTree();
}

void ReportDesigner::setFunctions(const QList<Report::FunctionInfo> &functions)
{
    m_functions = functions;
}

QList<DesignDataset> ReportDesigner::designDatasets() const
{
    // The datasets handed over combined with those the template refers to; the data tree shows
    // entries with rows < 0 as named by the template but without data.
    return DesignDatasets(m_datasets, m_doc->reportTemplate());
}

// ---------------------------------------------------------------- building

QAction *ReportDesigner::makeAction(const char *name, const QString &text, const char *icon, const QKeySequence &key)
{
    // Every action is added to the designer and kept in m_actions under its object name, which the
    // toolbars and updateActions look it up by.
    auto *a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    // An icon name "drawn:xyz" is painted by drawnIcon("xyz") (icon + 6 skips the prefix); any
    // other non-empty name comes from the theme; an empty name gives no icon.
    if (icon && *icon)
        a->setIcon(QString::fromLatin1(icon).startsWith(QLatin1String("drawn:")) ? drawnIcon(icon + 6) : ThemeIcon::get(QLatin1String(icon)));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(QString(text).remove(QLatin1Char('&')), key.toString(QKeySequence::NativeText)));
    }
    // Shortcuts work wherever the designer has the focus.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the window is what makes its shortcut active even when it is on no
    // toolbar.
    addAction(a);
    m_actions.insert(QLatin1String(name), a);
    return a;
}

void ReportDesigner::buildActions()
{
    // Undo and redo follow the stack: enabled by canUndo/canRedo, and captioned with the command
    // they would undo or redo.
    QUndoStack *stack = m_doc->undoStack();
    QAction *undo = makeAction("actUndo", QStringLiteral("撤销"), "edit-undo", QKeySequence::Undo);
    QAction *redo = makeAction("actRedo", QStringLiteral("重做"), "edit-redo", QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
    connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // An empty undo text restores the plain caption; otherwise the caption names the command,
    // built from the caption passed to change().
    connect(stack, &QUndoStack::undoTextChanged, undo, [undo](const QString &t) { undo->setText(t.isEmpty() ? QStringLiteral("撤销") : QStringLiteral("撤销“%1”").arg(t)); });
    connect(stack, &QUndoStack::redoTextChanged, redo, [redo](const QString &t) { redo->setText(t.isEmpty() ? QStringLiteral("重做") : QStringLiteral("重做“%1”").arg(t)); });
    connect(makeAction("actCut", QStringLiteral("剪切"), "edit-cut", QKeySequence::Cut), &QAction::triggered, this, &ReportDesigner::cut);
    connect(makeAction("actCopy", QStringLiteral("复制"), "edit-copy", QKeySequence::Copy), &QAction::triggered, this, &ReportDesigner::copy);
    connect(makeAction("actPaste", QStringLiteral("粘贴"), "edit-paste", QKeySequence::Paste), &QAction::triggered, this, &ReportDesigner::paste);
    connect(makeAction("actDelete", QStringLiteral("删除"), "edit-delete", QKeySequence::Delete), &QAction::triggered, this, &ReportDesigner::deleteSelection);
    connect(makeAction("actSelectAll", QStringLiteral("全选"), "edit-select-all", QKeySequence::SelectAll), &QAction::triggered, this, &ReportDesigner::selectAll);
    connect(makeAction("actGroup", QStringLiteral("组合"), "drawn:group", QKeySequence(Qt::CTRL | Qt::Key_G)), &QAction::triggered, this, &ReportDesigner::group);
    connect(makeAction("actUngroup", QStringLiteral("取消组合"), "drawn:ungroup", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)), &QAction::triggered, this, &ReportDesigner::ungroup);
    connect(makeAction("actEdit", QStringLiteral("编辑..."), "document-edit"), &QAction::triggered, this, &ReportDesigner::editCurrent);
    connect(makeAction("actFind", QStringLiteral("查找..."), "edit-find", QKeySequence::Find), &QAction::triggered, this, [this] { showFind(false); });
    connect(makeAction("actReplace", QStringLiteral("替换..."), "edit-find-replace", QKeySequence(Qt::CTRL | Qt::Key_H)), &QAction::triggered, this, [this] { showFind(true); });
    // F3 opens the find dialog when nothing has been searched for yet, and otherwise repeats the
    // search with the dialog's text and case setting.
    connect(makeAction("actFindNext", QStringLiteral("查找下一个"), "", QKeySequence(Qt::Key_F3)), &QAction::triggered, this, [this] {
        if (!m_find || m_find->findText().isEmpty())
            showFind(false);
        else
            findNext(m_find->findText(), m_find->caseSensitive());
    });
    connect(makeAction("actBringToFront", QStringLiteral("置于顶层"), "drawn:front"), &QAction::triggered, this, &ReportDesigner::bringToFront);
    connect(makeAction("actSendToBack", QStringLiteral("置于底层"), "drawn:back"), &QAction::triggered, this, &ReportDesigner::sendToBack);
    connect(makeAction("actPageSettings", QStringLiteral("页面设置..."), "document-page-setup"), &QAction::triggered, this, &ReportDesigner::showPageSettings);
    connect(makeAction("actData", QStringLiteral("数据..."), "drawn:band"), &QAction::triggered, this, &ReportDesigner::showData);
    connect(makeAction("actVariables", QStringLiteral("变量..."), ""), &QAction::triggered, this, &ReportDesigner::showVariables);
    connect(makeAction("actOptions", QStringLiteral("选项..."), "preferences-system"), &QAction::triggered, this, &ReportDesigner::showOptions);
    connect(makeAction("actBandUp", QStringLiteral("数据带上移"), "go-up"), &QAction::triggered, this, [this] { moveBand(-1); });
    connect(makeAction("actBandDown", QStringLiteral("数据带下移"), "go-down"), &QAction::triggered, this, [this] { moveBand(1); });
    QAction *rulers = makeAction("actRulers", QStringLiteral("标尺"));
    rulers->setCheckable(true);
    rulers->setChecked(true);
    connect(rulers, &QAction::toggled, this, [this](bool on) {
        m_hRuler->setVisible(on);
        m_vRuler->setVisible(on);
        m_corner->setVisible(on);
    });
    QAction *guides = makeAction("actGuides", QStringLiteral("参考线"));
    guides->setCheckable(true);
    guides->setChecked(true);
    connect(guides, &QAction::toggled, m_surface, &DesignSurface::setShowGuides);
    connect(makeAction("actDeleteGuides", QStringLiteral("删除参考线")), &QAction::triggered, m_surface, &DesignSurface::clearGuides);
    // Each step multiplies or divides the zoom by 1.25: 100% becomes 125%, then 156.25%.
    connect(makeAction("actZoomIn", QStringLiteral("放大"), "zoom-in", QKeySequence::ZoomIn), &QAction::triggered, this, [this] { m_surface->setZoom(m_surface->zoom() * 1.25); });
    connect(makeAction("actZoomOut", QStringLiteral("缩小"), "zoom-out", QKeySequence::ZoomOut), &QAction::triggered, this, [this] { m_surface->setZoom(m_surface->zoom() / 1.25); });

    // Object tools: one at a time; Select is the rest state.
    auto *tools = new QActionGroup(this);
    // The order of this list has to match the order of DesignSurface::Tool, because the
    // toolChanged handler below maps a tool to its action by int(tool).
    const struct { const char *name; const char *text; const char *icon; DesignSurface::Tool tool; } toolList[] = {
        {"actToolSelect", "选择", "drawn:select", DesignSurface::Select},
        {"actToolText", "文本", "insert-text", DesignSurface::TextTool},
        {"actToolLine", "线条", "drawn:line", DesignSurface::LineTool},
        {"actToolRect", "矩形", "drawn:rect", DesignSurface::RectTool},
        {"actToolPicture", "图片", "insert-image", DesignSurface::PictureTool},
        {"actToolBarcode", "条码", "drawn:barcode", DesignSurface::BarcodeTool},
        {"actToolRichText", "富文本", "drawn:richtext", DesignSurface::RichTextTool},
    };
    for (const auto &t : toolList) {
        QAction *a = makeAction(t.name, QString::fromUtf8(t.text), t.icon);
        a->setCheckable(true);
        a->setToolTip(t.tool == DesignSurface::Select ? QStringLiteral("选择、移动和改变对象大小")
                                                       : QStringLiteral("插入%1：在数据带中单击或拖出大小；或按回车放到当前数据带").arg(QString::fromUtf8(t.text)));
        tools->addAction(a);
        // The tool is copied out of the table so the lambda captures a plain value.
        const DesignSurface::Tool tool = t.tool;
        connect(a, &QAction::triggered, this, [this, tool] {
            m_surface->setTool(tool);
            m_surface->setFocus();
        });
    }
    // A QActionGroup is exclusive, so checking one tool unchecks the others; Select starts
    // checked.
    m_actions.value(QStringLiteral("actToolSelect"))->setChecked(true);
    connect(m_surface, &DesignSurface::toolChanged, this, [this](DesignSurface::Tool tool) {
        // Keeps the checked action in step when the surface changes tool itself; indexed by the
        // tool's number, in the same order as toolList.
        static const char *names[] = {"actToolSelect", "actToolText", "actToolLine", "actToolRect", "actToolPicture", "actToolBarcode", "actToolRichText"};
        m_actions.value(QLatin1String(names[int(tool)]))->setChecked(true);
    });

    // Bands, in the order they print.
    const ReportBand::Type bandTypes[] = {ReportBand::ReportTitle, ReportBand::PageHeader, ReportBand::ColumnHeader, ReportBand::GroupHeader,
                                          ReportBand::MasterData, ReportBand::DetailData, ReportBand::GroupFooter, ReportBand::DataFooter,
                                          ReportBand::Summary, ReportBand::PageFooter};
    // Band actions are named "actBand_" plus the template's type name; they are kept in
    // m_bandActions for the insert-band menu.
    for (ReportBand::Type type : bandTypes) {
        const QByteArray name = "actBand_" + ReportTemplate::bandTypeName(type).toLatin1();
        QAction *a = makeAction(name.constData(), DesignNames::band(type));
        connect(a, &QAction::triggered, this, [this, type] { addBand(type); });
        m_bandActions << a;
    }

    // Text and frame of the selected text objects.
    auto textToggle = [this](const char *name, const QString &text, const char *icon, const QKeySequence &key, auto field) {
        // `field` is a pointer to a bool member of ReportFont; the action's checked state is
        // written into that member of every selected object.
        QAction *a = makeAction(name, text, icon, key);
        a->setCheckable(true);
        // The action's own text is the undo caption.
        connect(a, &QAction::triggered, this, [this, text, field](bool on) { applyToText(text, [&](ReportObject &o) { o.font.*field = on; }); });
    };
    textToggle("actBold", QStringLiteral("粗体"), "format-text-bold", QKeySequence::Bold, &ReportFont::bold);
    textToggle("actItalic", QStringLiteral("斜体"), "format-text-italic", QKeySequence::Italic, &ReportFont::italic);
    textToggle("actUnderline", QStringLiteral("下划线"), "format-text-underline", QKeySequence::Underline, &ReportFont::underline);
    const struct { const char *name; const char *text; const char *icon; const char *value; bool vertical; } aligns[] = {
        {"actTextLeft", "左对齐", "format-justify-left", "left", false},
        {"actTextCenter", "居中", "format-justify-center", "center", false},
        {"actTextRight", "右对齐", "format-justify-right", "right", false},
        {"actTextTop", "顶端对齐", "drawn:valignTop", "top", true},
        {"actTextMiddle", "垂直居中", "drawn:valignMiddle", "middle", true},
        {"actTextBottom", "底端对齐", "drawn:valignBottom", "bottom", true},
    };
    for (const auto &al : aligns) {
        QAction *a = makeAction(al.name, QString::fromUtf8(al.text), al.icon);
        const QString value = QLatin1String(al.value);
        const bool vertical = al.vertical;
        // The action's text becomes the undo caption; vertical entries write valign, the others
        // align.
        connect(a, &QAction::triggered, this, [this, a, value, vertical] {
            applyToText(a->text(), [&](ReportObject &o) { (vertical ? o.valign : o.align) = value; });
        });
    }
    const struct { const char *name; const char *text; const char *icon; char side; } frames[] = {
        {"actFrameLeft", "左边框", "drawn:frameLeft", 'L'}, {"actFrameTop", "上边框", "drawn:frameTop", 'T'},
        {"actFrameRight", "右边框", "drawn:frameRight", 'R'}, {"actFrameBottom", "下边框", "drawn:frameBottom", 'B'},
    };
    for (const auto &f : frames) {
        QAction *a = makeAction(f.name, QString::fromUtf8(f.text), f.icon);
        // Each side action flips one letter of the frame string: L, T, R or B.
        const QChar side = QLatin1Char(f.side);
        connect(a, &QAction::triggered, this, [this, side] { toggleFrame(side); });
    }
    // All borders is the frame string "LTRB"; no border is an empty string.
    connect(makeAction("actFrameAll", QStringLiteral("全部边框"), "drawn:frameAll"), &QAction::triggered, this,
            [this] { applyToText(QStringLiteral("全部边框"), [](ReportObject &o) { o.frame = QStringLiteral("LTRB"); }); });
    connect(makeAction("actFrameNone", QStringLiteral("无边框"), "drawn:frameNone"), &QAction::triggered, this,
            [this] { applyToText(QStringLiteral("无边框"), [](ReportObject &o) { o.frame.clear(); }); });

    const struct { const char *name; const char *text; const char *icon; Align how; } alignments[] = {
        {"actAlignLefts", "左边对齐", "drawn:alignLefts", Lefts}, {"actAlignHCenters", "水平中线对齐", "drawn:alignHCenters", HCenters},
        {"actAlignRights", "右边对齐", "drawn:alignRights", Rights}, {"actAlignTops", "顶边对齐", "drawn:alignTops", Tops},
        {"actAlignVCenters", "垂直中线对齐", "drawn:alignVCenters", VCenters}, {"actAlignBottoms", "底边对齐", "drawn:alignBottoms", Bottoms},
        {"actSameWidth", "同宽", "drawn:sameWidth", SameWidth}, {"actSameHeight", "同高", "drawn:sameHeight", SameHeight},
        {"actCenterInBand", "在数据带中水平居中", "drawn:centerBand", CenterInBand},
    };
    // Each alignment action calls align with its mode; the modes are applied against the current
    // object.
    for (const auto &al : alignments) {
        const Align how = al.how;
        connect(makeAction(al.name, QString::fromUtf8(al.text), al.icon), &QAction::triggered, this, [this, how] { align(how); });
    }
}

void ReportDesigner::buildToolBars()
{
    // Each toolbar's show/hide action gets the name "actView_" plus the toolbar's name.
    auto bar = [this](const char *name, const QString &title) {
        QToolBar *t = addToolBar(title);
        t->setObjectName(QLatin1String(name));
        t->setIconSize(QSize(20, 20));
        t->toggleViewAction()->setObjectName(QStringLiteral("actView_") + QLatin1String(name));
        return t;
    };
    auto act = [this](const char *name) { return m_actions.value(QLatin1String(name)); };
    QToolBar *standard = bar("tlbStandard", QStringLiteral("标准"));
    for (const char *n : {"actUndo", "actRedo", "actCut", "actCopy", "actPaste", "actDelete"})
        standard->addAction(act(n));
    standard->addSeparator();
    standard->addAction(act("actZoomOut"));
    // Each entry holds its zoom factor as data; index 2 is 100%, the surface's starting zoom.
    m_zoom = new QComboBox(standard);
    m_zoom->setObjectName(QStringLiteral("cbbZoom"));
    m_zoom->setToolTip(QStringLiteral("显示比例"));
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    m_zoom->setCurrentIndex(2);
    standard->addWidget(m_zoom);
    standard->addAction(act("actZoomIn"));
    connect(m_zoom, &QComboBox::activated, this, [this](int i) { m_surface->setZoom(m_zoom->itemData(i).toDouble()); });
    // The combo follows zoom changes made elsewhere; blocked so setting it reports nothing back.
    // findData matches only the factors stored in the list.
    connect(m_surface, &DesignSurface::zoomChanged, this, [this](double z) {
        const QSignalBlocker block(m_zoom);
        const int i = m_zoom->findData(z);
        if (i >= 0)
            m_zoom->setCurrentIndex(i);
        else
            m_zoom->setEditText(QStringLiteral("%1%").arg(qRound(z * 100)));
    });

    QToolBar *objects = bar("tlbObjects", QStringLiteral("对象"));
    for (const char *n : {"actToolSelect", "actToolText", "actToolLine", "actToolRect", "actToolPicture", "actToolBarcode", "actToolRichText"})
        objects->addAction(act(n));
    objects->addSeparator();
    auto *bands = new QToolButton(objects);
    bands->setObjectName(QStringLiteral("btnInsertBand"));
    bands->setIcon(drawnIcon("band"));
    bands->setToolTip(QStringLiteral("插入数据带"));
    bands->setPopupMode(QToolButton::InstantPopup);
    auto *bandMenu = new QMenu(bands);
    bandMenu->setObjectName(QStringLiteral("pmInsertBand"));
    bandMenu->addActions(m_bandActions);
    bands->setMenu(bandMenu);
    objects->addWidget(bands);
    objects->addAction(act("actBandUp"));
    objects->addAction(act("actBandDown"));

    // The text, frame and alignment toolbars start on a second row.
    addToolBarBreak();
    QToolBar *text = bar("tlbText", QStringLiteral("文本"));
    m_fontName = new QComboBox(text);
    m_fontName->setObjectName(QStringLiteral("cbbFontName"));
    m_fontName->setEditable(true);
    m_fontName->setToolTip(QStringLiteral("字体（空：报表默认字体）"));
    // The empty first entry stands for the report's default font.
    m_fontName->addItem(QString());
    // Only families with Simplified Chinese support are listed; private system families are left
    // out.
    for (const QString &f : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        if (!QFontDatabase::isPrivateFamily(f))
            m_fontName->addItem(f);
    m_fontName->setMinimumContentsLength(14);
    text->addWidget(m_fontName);
    m_fontSize = new QComboBox(text);
    m_fontSize->setObjectName(QStringLiteral("cbbFontSize"));
    m_fontSize->setEditable(true);
    m_fontSize->setToolTip(QStringLiteral("字号（磅）"));
    for (const char *s : {"7", "7.5", "8", "9", "10", "10.5", "11", "12", "14", "16", "18", "20", "24", "28", "36"})
        m_fontSize->addItem(QLatin1String(s));
    m_fontSize->setMinimumContentsLength(4);
    text->addWidget(m_fontSize);
    connect(m_fontName, &QComboBox::activated, this, [this](int i) {
        const QString f = m_fontName->itemText(i).trimmed();
        applyToText(QStringLiteral("字体"), [&](ReportObject &o) { o.font.family = f; });
    });
    // Accepts sizes above 0 up to 200 points: "10.5" is applied, "0", "250" or "abc" shows an
    // error and changes nothing.
    auto setSize = [this] {
        bool ok = false;
        const double size = m_fontSize->currentText().toDouble(&ok);
        if (!ok || size <= 0 || size > 200) {
            ReportServices::showError(QStringLiteral("字号应为 0 到 200 之间的数字。"));
            return;
        }
        applyToText(QStringLiteral("字号"), [&](ReportObject &o) { o.font.size = size; });
    };
    connect(m_fontSize, &QComboBox::activated, this, setSize);
    // Typing a size and pressing Enter applies it as well as choosing one from the list.
    connect(m_fontSize->lineEdit(), &QLineEdit::returnPressed, this, setSize);
    for (const char *n : {"actBold", "actItalic", "actUnderline", "actTextLeft", "actTextCenter", "actTextRight", "actTextTop", "actTextMiddle", "actTextBottom"})
        text->addAction(act(n));

    QToolBar *frame = bar("tlbFrame", QStringLiteral("边框"));
    for (const char *n : {"actFrameAll", "actFrameNone", "actFrameLeft", "actFrameTop", "actFrameRight", "actFrameBottom"})
        frame->addAction(act(n));

    QToolBar *alignment = bar("tlbAlign", QStringLiteral("对齐"));
    for (const char *n : {"actAlignLefts", "actAlignHCenters", "actAlignRights", "actAlignTops", "actAlignVCenters", "actAlignBottoms",
                          "actSameWidth", "actSameHeight", "actCenterInBand"})
        alignment->addAction(act(n));
    alignment->addSeparator();
    for (const char *n : {"actGroup", "actUngroup", "actBringToFront", "actSendToBack"})
        alignment->addAction(act(n));

    // The menu of toolbar toggles, for the host to place.
    m_toolbarsMenu = new QMenu(QStringLiteral("工具栏"), this);
    m_toolbarsMenu->setObjectName(QStringLiteral("mnuToolbars"));
    for (QToolBar *t : {standard, objects, text, frame, alignment})
        m_toolbarsMenu->addAction(t->toggleViewAction());
}

void ReportDesigner::buildDocks()
{
    // Docks can be closed and moved but not floated; each dock's show/hide action is stored in
    // m_actions under the given action name.
    auto dock = [this](const char *name, const QString &title, QWidget *w, Qt::DockWidgetArea area, const char *action) {
        auto *d = new QDockWidget(title, this);
        d->setObjectName(QLatin1String(name));
        d->setWidget(w);
        d->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        addDockWidget(area, d);
        QAction *toggle = d->toggleViewAction();
        toggle->setObjectName(QLatin1String(action));
        m_actions.insert(QLatin1String(action), toggle);
        return d;
    };
    QDockWidget *inspector = dock("dckInspector", QStringLiteral("对象检查器"), m_inspector, Qt::LeftDockWidgetArea, "actInspector");
    QDockWidget *data = dock("dckData", QStringLiteral("数据树"), m_dataTree, Qt::RightDockWidgetArea, "actDataTree");
    QDockWidget *report = dock("dckReport", QStringLiteral("报表树"), m_reportTree, Qt::RightDockWidgetArea, "actReportTree");
    // The data tree and the report tree share the right side, one above the other.
    splitDockWidget(data, report, Qt::Vertical);
    // Wide enough for the captions and values they show.
    m_inspector->setMinimumWidth(270);
    m_dataTree->setMinimumWidth(210);
    m_reportTree->setMinimumWidth(210);
    // Starting widths for the left inspector and the right column of docks.
    resizeDocks({inspector, data}, {290, 230}, Qt::Horizontal);
}

// ---------------------------------------------------------------- trees

void ReportDesigner::refreshDataTree()
{
    // The names of expanded datasets are remembered so the rebuilt tree opens the same ones.
    QSet<QString> open;
    for (int i = 0; i < m_dataTree->topLevelItemCount(); ++i)
        if (m_dataTree->topLevelItem(i)->isExpanded())
            open.insert(m_dataTree->topLevelItem(i)->text(0));
    // On the very first fill, with at most two datasets, every dataset is expanded.
    const bool first = m_dataTree->topLevelItemCount() == 0;
    m_dataTree->clear();
    const QList<DesignDataset> sets = designDatasets();
    QStringList names;
    for (const DesignDataset &d : sets) {
        names << d.name;
        auto *node = new QTreeWidgetItem(m_dataTree, {d.name});
        // Dataset nodes are not drag-enabled; only their field children can be dragged onto the
        // surface.
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        node->setIcon(0, ThemeIcon::get(QStringLiteral("folder")));
        node->setToolTip(0, d.rows < 0 ? QStringLiteral("模板中引用，当前没有提供数据")
                                       : QStringLiteral("%1 个字段，%2 行").arg(d.fields.size()).arg(d.rows));
        // Datasets the template names but nobody supplies are shown in italics.
        if (d.rows < 0) {
            QFont f = node->font(0);
            f.setItalic(true);
            node->setFont(0, f);
        }
        for (const QString &field : d.fields) {
            auto *it = new QTreeWidgetItem(node, {field});
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        node->setExpanded(open.contains(d.name) || (first && sets.size() <= 2));
    }
    // The inspector gets the dataset names in the same order as the tree.
    m_inspector->setDatasetNames(names);
}

void ReportDesigner::refreshReportTree()
{
    // m_syncing is held while clearing and rebuilding, so the tree's current-item changes do not
    // alter the document's selection.
    m_syncing = true;
    m_reportTree->clear();
    const ReportTemplate &t = m_doc->reportTemplate();
    auto *root = new QTreeWidgetItem(m_reportTree, {t.name.isEmpty() ? QStringLiteral("报表") : t.name});
    for (int b = 0; b < t.bands.size(); ++b) {
        auto *band = new QTreeWidgetItem(root, {DesignNames::bandCaption(t.bands.at(b))});
        // Bands store QPoint(band, -1), objects QPoint(band, index); the currentItemChanged
        // handler turns these back into a selection.
        band->setData(0, Qt::UserRole, QPoint(b, -1));
        for (int i = 0; i < t.bands.at(b).objects.size(); ++i) {
            const ReportObject &o = t.bands.at(b).objects.at(i);
            // An object is shown by its name, or by its type when it has none; text objects add up
            // to the first 30 characters of their text.
            QString caption = o.name.isEmpty() ? DesignNames::object(o.type) : o.name;
            if (o.type == ReportObject::Text && !o.text.isEmpty())
                caption += QStringLiteral("：") + o.text.left(30);
            auto *it = new QTreeWidgetItem(band, {caption});
            it->setData(0, Qt::UserRole, QPoint(b, i));
        }
    }
    m_reportTree->expandAll();
    m_syncing = false;
    // The rebuilt tree has no current item until it is synced with the document.
    syncReportTree();
}

void ReportDesigner::syncReportTree()
{
    // Falls back to the band when the object index is out of range, and to the root when nothing
    // is current or the band index is out of range.
    const DesignRef cur = m_doc->current();
    m_syncing = true;
    QTreeWidgetItem *root = m_reportTree->topLevelItem(0);
    QTreeWidgetItem *found = root;
    // Children follow the template order, so the band index is the child index under the root and
    // the object index the child index under the band.
    if (root && cur.band >= 0 && cur.band < root->childCount()) {
        found = root->child(cur.band);
        if (cur.object >= 0 && cur.object < found->childCount())
            found = found->child(cur.object);
    }
    m_reportTree->setCurrentItem(found);
    m_syncing = false;
}

void ReportDesigner::updateActions()
{
    // Cut, copy, grouping and z-order need selected objects; Delete also works when only a band is
    // selected.
    const bool objects = !m_doc->selectedObjects().isEmpty();
    const bool any = !m_doc->selection().isEmpty();
    for (const char *n : {"actCut", "actCopy", "actBringToFront", "actSendToBack", "actGroup", "actUngroup"})
        m_actions.value(QLatin1String(n))->setEnabled(objects);
    m_actions.value(QStringLiteral("actDelete"))->setEnabled(any);
    // Aligning to each other and making sizes equal need at least two objects; centring in the
    // band needs one.
    const bool several = m_doc->selectedObjects().size() > 1;
    for (const char *n : {"actAlignLefts", "actAlignHCenters", "actAlignRights", "actAlignTops", "actAlignVCenters", "actAlignBottoms",
                          "actSameWidth", "actSameHeight"})
        m_actions.value(QLatin1String(n))->setEnabled(several);
    m_actions.value(QStringLiteral("actCenterInBand"))->setEnabled(objects);
    const int band = m_doc->currentBand();
    m_actions.value(QStringLiteral("actBandUp"))->setEnabled(band > 0);
    // A band can move up unless it is first, and down unless it is last.
    m_actions.value(QStringLiteral("actBandDown"))->setEnabled(band >= 0 && band < m_doc->reportTemplate().bands.size() - 1);
    m_actions.value(QStringLiteral("actUndo"))->setEnabled(m_doc->undoStack()->canUndo());
    m_actions.value(QStringLiteral("actRedo"))->setEnabled(m_doc->undoStack()->canRedo());
    // The text tool bar shows the current text object.
    const ReportObject *o = m_doc->object(m_doc->current());
    // Bold, italic and underline show the current object's font only for text and rich text;
    // otherwise they appear unchecked.
    const bool text = o && (o->type == ReportObject::Text || o->type == ReportObject::RichText);
    m_actions.value(QStringLiteral("actBold"))->setChecked(text && o->font.bold);
    m_actions.value(QStringLiteral("actItalic"))->setChecked(text && o->font.italic);
    m_actions.value(QStringLiteral("actUnderline"))->setChecked(text && o->font.underline);
    // Signals are blocked so showing the current font does not apply it back to the selection.
    const QSignalBlocker a(m_fontName), b(m_fontSize);
    m_fontName->setCurrentText(text ? o->font.family : QString());
    // A font size of 0 or less means the template's default size, which is shown instead.
    m_fontSize->setCurrentText(text ? QString::number(o->font.size > 0 ? o->font.size : m_doc->reportTemplate().fontSize) : QString());
}

// ---------------------------------------------------------------- commands

void ReportDesigner::applyToText(const QString &what, const std::function<void(ReportObject &)> &edit)
{
    // Only text, rich text and picture objects are edited; other selected objects are skipped.
    QList<DesignRef> refs;
    for (const DesignRef &r : m_doc->selectedObjects()) {
        const ReportObject *o = m_doc->object(r);
        if (o->type == ReportObject::Text || o->type == ReportObject::RichText || o->type == ReportObject::Picture)
            refs << r;
    }
    // With nothing to edit, only the action states are refreshed, which unchecks a toggle such as
    // Bold that was clicked with no text object selected.
    if (refs.isEmpty()) {
        updateActions();
        return;
    }
    // All chosen objects change in one undo step captioned `what`.
    m_doc->change(what, [&](ReportTemplate &t) {
        for (const DesignRef &r : refs)
            edit(t.bands[r.band].objects[r.object]);
    });
    updateActions();
}

void ReportDesigner::toggleFrame(QChar side)
{
    // Whether a side is added or removed is decided by the current object alone and applied to
    // every selected object: with a current frame "LT", clicking Top removes T from all of them.
    const ReportObject *cur = m_doc->object(m_doc->current());
    const bool on = !(cur && cur->frame.contains(side));
    applyToText(QStringLiteral("边框"), [&](ReportObject &o) {
        // Removing first keeps a letter from appearing twice when it is added.
        o.frame.remove(side);
        if (on)
            o.frame += side;
    });
}

void ReportDesigner::addBand(ReportBand::Type type)
{
    ReportBand band;
    band.type = type;
    // A new page header or footer is 8 mm high, other bands 12 mm.
    band.height = type == ReportBand::PageFooter || type == ReportBand::PageHeader ? 8 : 12;
    // Data, group, footer and column header bands need a dataset or condition, so they are filled
    // in by the dialog; a cancelled dialog inserts nothing, and the dialog's band replaces the
    // default one, height included.
    const bool needsDialog = type == ReportBand::MasterData || type == ReportBand::DetailData || type == ReportBand::GroupHeader
                          || type == ReportBand::GroupFooter || type == ReportBand::DataFooter || type == ReportBand::ColumnHeader;
    if (needsDialog) {
        BandDialog dialog(type, designDatasets(), this);
        if (ReportServices::execDialog(&dialog) != QDialog::Accepted)
            return;
        band = dialog.band();
    }
    insertBand(band);
}

bool ReportDesigner::insertBand(const ReportBand &band)
{
    // The band goes after the last band whose print rank is at or below its own, so bands of equal
    // rank keep their order and the new one comes last among them.
    const ReportTemplate &t = m_doc->reportTemplate();
    // After the last band that prints before or with it.
    int at = 0;
    // Example: bands A, B, C where A and B rank at or below the new band and C above it gives at =
    // 2, between B and C.
    for (int i = 0; i < t.bands.size(); ++i)
        if (DesignNames::bandRank(t.bands.at(i).type) <= DesignNames::bandRank(band.type))
            at = i + 1;
    // The new band becomes the selection after insertion.
    const bool ok = m_doc->change(QStringLiteral("插入%1").arg(DesignNames::band(band.type)), [&](ReportTemplate &x) { x.bands.insert(at, band); },
                                  {DesignRef{at, -1}});
    m_surface->setFocus();
    return ok;
}

void ReportDesigner::moveBand(int delta)
{
    // The current band is swapped with its neighbour; the selection follows the band to its new
    // index and keeps the same object index.
    const int b = m_doc->currentBand();
    const int to = b + delta;
    // Moving the first band up, the last band down, or nothing at all does nothing.
    if (b < 0 || to < 0 || to >= m_doc->reportTemplate().bands.size())
        return;
    const DesignRef cur = m_doc->current();
    m_doc->change(delta < 0 ? QStringLiteral("数据带上移") : QStringLiteral("数据带下移"), [&](ReportTemplate &t) { t.bands.swapItemsAt(b, to); },
                  {DesignRef{to, cur.object}});
}

void ReportDesigner::deleteSelection()
{
    // Objects are removed from the highest index down, so each removal leaves the indexes of those
    // still to remove unchanged: removing 1 and 3 of a band removes 3 first, then 1.
    const QList<DesignRef> objects = m_doc->selectedObjects();
    if (!objects.isEmpty()) {
        // All objects go in one undo step, and nothing is selected afterwards.
        m_doc->change(QStringLiteral("删除"), [&](ReportTemplate &t) {
            QList<DesignRef> sorted = objects;
            std::sort(sorted.begin(), sorted.end(), [](const DesignRef &a, const DesignRef &b) {
                return a.band != b.band ? a.band > b.band : a.object > b.object;
            });
            for (const DesignRef &r : sorted)
                t.bands[r.band].objects.removeAt(r.object);
        }, DesignDocument::nothing());
        return;
    }
    // With no objects selected, the current band is deleted together with its objects.
    const DesignRef cur = m_doc->current();
    if (cur.isBand())
        m_doc->change(QStringLiteral("删除%1").arg(DesignNames::band(m_doc->reportTemplate().bands.at(cur.band).type)),
                      [&](ReportTemplate &t) { t.bands.removeAt(cur.band); }, DesignDocument::nothing());
}

void ReportDesigner::copy()
{
    const QList<DesignRef> refs = m_doc->selectedObjects();
    if (refs.isEmpty())
        return;
    // A template with one band carries the copied objects; the band type has no meaning to paste,
    // which only reads the first band's objects.
    ReportTemplate holder;
    ReportBand band;
    band.type = ReportBand::ReportTitle;
    for (const DesignRef &r : refs)
        band.objects << *m_doc->object(r);
    holder.bands << band;
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(ObjectsMime), holder.toJson());
    // QClipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(mime);
}

void ReportDesigner::cut()
{
    // Cut is a copy followed by a normal delete; undoing it restores the objects and leaves the
    // clipboard as it is.
    copy();
    deleteSelection();
}

void ReportDesigner::paste()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(QLatin1String(ObjectsMime)))
        return;
    // Pasting goes into the current band, or the first band when none is current; without any band
    // the user is told to add one first.
    const int band = m_doc->currentBand() >= 0 ? m_doc->currentBand() : (m_doc->reportTemplate().bands.isEmpty() ? -1 : 0);
    if (band < 0) {
        emit notice(QStringLiteral("请先插入一个数据带，再粘贴对象。"));
        return;
    }
    QList<ReportObject> objects;
    try {
        // Data that is no valid template raises ReportError, which is shown and ends the paste.
        const ReportTemplate holder = ReportTemplate::fromJson(mime->data(QLatin1String(ObjectsMime)));
        if (!holder.bands.isEmpty())
            objects = holder.bands.first().objects;
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
        return;
    }
    if (objects.isEmpty())
        return;
    const ReportTemplate &t = m_doc->reportTemplate();
    const QList<ReportObject> &existing = t.bands.at(band).objects;
    // Pasted over their originals they are set off a little, so both show.
    bool overlap = false;
    // qFuzzyCompare cannot compare against 0, hence the +1 on both sides; when any pasted object
    // sits exactly where an existing one does, all pasted objects move 2 mm right and down.
    for (const ReportObject &o : objects)
        for (const ReportObject &e : existing)
            overlap = overlap || (qFuzzyCompare(o.left + 1, e.left + 1) && qFuzzyCompare(o.top + 1, e.top + 1));
    // Pasted groups get fresh numbers above the band's highest, keeping together objects that
    // shared one: with a highest of 3, pasted groups 1, 1, 2 become 4, 4, 5.
    int maxGroup = 0;
    for (const ReportObject &e : existing)
        maxGroup = qMax(maxGroup, e.group);
    QHash<int, int> groups;
    // A scratch document is reset to the template with each earlier pasted object already added,
    // so freeName never hands two pasted objects the same name.
    DesignDocument names;
    ReportTemplate scratch = t;
    QList<DesignRef> after;
    for (ReportObject &o : objects) {
        if (overlap) {
            o.left += 2;
            o.top += 2;
        }
        if (o.group > 0) {
            if (!groups.contains(o.group))
                groups.insert(o.group, ++maxGroup);
            o.group = groups.value(o.group);
        }
        names.reset(scratch);
        if (!o.name.isEmpty()) {
            QString prefix = o.name;
            // Trailing digits are stripped to find the name's stem: "Text12" asks for a free name
            // from "Text"; a name of only digits uses the object type's name.
            while (!prefix.isEmpty() && prefix.back().isDigit())
                prefix.chop(1);
            o.name = names.freeName(prefix.isEmpty() ? DesignNames::object(o.type) : prefix);
        }
        scratch.bands[band].objects.append(o);
        // Pasted objects are appended in order, so their indexes follow the band's existing
        // objects and they draw on top.
        after << DesignRef{band, int(scratch.bands.at(band).objects.size()) - 1};
    }
    // The adjusted objects are appended in one undo step and become the selection.
    m_doc->change(QStringLiteral("粘贴"), [&](ReportTemplate &x) { x.bands[band].objects += objects; }, after);
}

void ReportDesigner::selectAll()
{
    // Every object of every band is selected; bands themselves are not.
    QList<DesignRef> all;
    const ReportTemplate &t = m_doc->reportTemplate();
    for (int b = 0; b < t.bands.size(); ++b)
        for (int i = 0; i < t.bands.at(b).objects.size(); ++i)
            all << DesignRef{b, i};
    m_doc->setSelection(all);
}

void ReportDesigner::group()
{
    const QList<DesignRef> refs = m_doc->selectedObjects();
    // Grouping needs at least two objects, all in one band; objects from several bands only
    // produce a notice.
    if (refs.size() < 2)
        return;
    for (const DesignRef &r : refs)
        if (r.band != refs.first().band) {
            emit notice(QStringLiteral("只能组合同一数据带中的对象。"));
            return;
        }
    const int band = refs.first().band;
    // The new group number is one above the band's highest: groups 0 and 2 in the band give 3.
    int next = 0;
    for (const ReportObject &o : m_doc->reportTemplate().bands.at(band).objects)
        next = qMax(next, o.group);
    ++next;
    // Objects already in another group move into the new one.
    m_doc->change(QStringLiteral("组合"), [&](ReportTemplate &t) {
        for (const DesignRef &r : refs)
            t.bands[band].objects[r.object].group = next;
    });
}

void ReportDesigner::ungroup()
{
    const QList<DesignRef> refs = m_doc->selectedObjects();
    // Every selected object leaves its group, whatever its number; with nothing selected this
    // still records an undo step.
    m_doc->change(QStringLiteral("取消组合"), [&](ReportTemplate &t) {
        for (const DesignRef &r : refs)
            t.bands[r.band].objects[r.object].group = 0;
    });
}

void ReportDesigner::bringToFront()
{
    reorder(true);
}

void ReportDesigner::sendToBack()
{
    reorder(false);
}

void ReportDesigner::reorder(bool toFront)
{
    // Later objects of a band are drawn over earlier ones.
    const QList<DesignRef> refs = m_doc->selectedObjects();
    if (refs.isEmpty())
        return;
    // A working copy is rebuilt band by band and then replaces the template in one step.
    ReportTemplate t = m_doc->reportTemplate();
    QList<DesignRef> after;
    for (int b = 0; b < t.bands.size(); ++b) {
        QList<ReportObject> keep, moved;
        // Selected and unselected objects each keep their relative order.
        for (int i = 0; i < t.bands.at(b).objects.size(); ++i)
            (refs.contains(DesignRef{b, i}) ? moved : keep) << t.bands.at(b).objects.at(i);
        // The selection afterwards is the moved objects at their new indexes: band [a, b, c, d]
        // with b and d to the front becomes [a, c, b, d] with b at 2 and d at 3.
        for (int i = 0; i < moved.size(); ++i)
            after << DesignRef{b, toFront ? int(keep.size()) + i : i};
        t.bands[b].objects = toFront ? keep + moved : moved + keep;
    }
    m_doc->change(toFront ? QStringLiteral("置于顶层") : QStringLiteral("置于底层"), [&](ReportTemplate &x) { x = t; }, after);
}

void ReportDesigner::align(Align how)
{
    const QList<DesignRef> refs = m_doc->selectedObjects();
    // The current object is the reference and must exist; it is part of the selection and keeps
    // its place.
    const ReportObject *lead = m_doc->object(m_doc->current());
    if (refs.isEmpty() || !lead)
        return;
    const ReportObject ref = *lead;
    const ReportTemplate &tt = m_doc->reportTemplate();
    // Centring uses the printable width between the margins, measured from the band's left edge.
    const double bandWidth = tt.paperWidth() - tt.marginLeft - tt.marginRight;
    m_doc->change(QStringLiteral("对齐"), [&](ReportTemplate &t) {
        for (const DesignRef &r : refs) {
            ReportObject &o = t.bands[r.band].objects[r.object];
            switch (how) {
            case Lefts: o.left = ref.left; break;
            case Rights: o.left = ref.left + ref.width - o.width; break;
            // With the reference at left 10 and width 40, an object 20 wide gets left 10 + (40 -
            // 20) / 2 = 20.
            case HCenters: o.left = ref.left + (ref.width - o.width) / 2; break;
            case Tops: o.top = ref.top; break;
            case Bottoms: o.top = ref.top + ref.height - o.height; break;
            case VCenters: o.top = ref.top + (ref.height - o.height) / 2; break;
            case SameWidth: o.width = ref.width; break;
            case SameHeight: o.height = ref.height; break;
            case CenterInBand: o.left = (bandWidth - o.width) / 2; break;
            }
            // Positions are rounded to 0.1 mm; top is also kept at 0 or below the band's top edge,
            // left is not clamped.
            o.left = std::round(o.left * 10) / 10;
            o.top = qMax(0.0, std::round(o.top * 10) / 10);
        }
    });
}

bool ReportDesigner::findNext(const QString &text, bool caseSensitive)
{
    if (text.isEmpty())
        return false;
    const ReportTemplate &t = m_doc->reportTemplate();
    // Objects are searched band by band in template order.
    QList<DesignRef> all;
    for (int b = 0; b < t.bands.size(); ++b)
        for (int i = 0; i < t.bands.at(b).objects.size(); ++i)
            all << DesignRef{b, i};
    // The search starts after the current object; when the current item is a band or nothing,
    // indexOf gives -1 and the search starts at the first object.
    const int start = int(all.indexOf(m_doc->current()));
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int k = 1; k <= all.size(); ++k) {
        // Wraps around and checks the current object last: with 5 objects and the current at 3,
        // the order is 4, 0, 1, 2, 3.
        const DesignRef r = all.at((start + k) % all.size());
        if (m_doc->object(r)->text.contains(text, cs)) {
            m_doc->select(r);
            return true;
        }
    }
    // A failed search only reports the notice; the selection stays.
    emit notice(QStringLiteral("没有找到“%1”。").arg(text));
    return false;
}

bool ReportDesigner::replaceCurrent(const QString &text, const QString &with, bool caseSensitive)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const DesignRef cur = m_doc->current();
    const ReportObject *o = m_doc->object(cur);
    // When the current object does not contain the text, this works as find next and replaces
    // nothing.
    if (!o || !o->text.contains(text, cs))
        return findNext(text, caseSensitive);
    // Every occurrence in the current object's text is replaced in one undo step, and the search
    // then moves to the next match.
    m_doc->change(QStringLiteral("替换"), [&](ReportTemplate &t) { t.bands[cur.band].objects[cur.object].text.replace(text, with, cs); });
    findNext(text, caseSensitive);
    return true;
}

int ReportDesigner::replaceAll(const QString &text, const QString &with, bool caseSensitive)
{
    if (text.isEmpty())
        return 0;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Occurrences are counted before replacing; with none found no undo step is recorded.
    int count = 0;
    for (const ReportBand &b : m_doc->reportTemplate().bands)
        for (const ReportObject &o : b.objects)
            count += int(o.text.count(text, cs));
    if (count > 0)
        m_doc->change(QStringLiteral("全部替换"), [&](ReportTemplate &t) {
            for (ReportBand &b : t.bands)
                for (ReportObject &o : b.objects)
                    o.text.replace(text, with, cs);
        });
    emit notice(count > 0 ? QStringLiteral("共替换了 %1 处。").arg(count) : QStringLiteral("没有找到“%1”。").arg(text));
    return count;
}

bool ReportDesigner::insertField(const QString &dataset, const QString &field)
{
    // The field goes into the current band, or the first band when none is current; without any
    // band the user is told to add one.
    const int band = m_doc->currentBand() >= 0 ? m_doc->currentBand() : (m_doc->reportTemplate().bands.isEmpty() ? -1 : 0);
    if (band < 0) {
        emit notice(QStringLiteral("请先插入一个数据带，再放入字段。"));
        return false;
    }
    // The field is dropped at the band's top left corner, converted to surface pixels.
    return m_surface->dropField(dataset, field, m_surface->toPixels(band, QPointF(0, 0)));
}

QString ReportDesigner::editExpression(const QString &title, const QString &text, bool inBrackets)
{
    // A cancelled dialog returns a null string; accepted empty text returns an empty but not null
    // string, so callers tell cancel from cleared text with isNull.
    ExpressionEditor editor(title, text, inBrackets, designDatasets(), m_functions, this);
    if (ReportServices::execDialog(&editor) != QDialog::Accepted)
        return QString();
    const QString s = editor.text();
    return s.isNull() ? QStringLiteral("") : s;
}

void ReportDesigner::editCurrent()
{
    const DesignRef cur = m_doc->current();
    if (const ReportObject *o = m_doc->object(cur)) {
        // Only text, barcode and rich text objects are edited here; other objects do nothing.
        if (o->type != ReportObject::Text && o->type != ReportObject::Barcode && o->type != ReportObject::RichText)
            return;
        const QString s = editExpression(o->name, o->text, true);
        if (!s.isNull())
            m_doc->change(QStringLiteral("编辑文本"), [&](ReportTemplate &t) { t.bands[cur.band].objects[cur.object].text = s; });
        return;
    }
    // A selected group header band edits its condition instead, as a bare expression without
    // brackets, stored trimmed.
    if (cur.isBand() && m_doc->reportTemplate().bands.at(cur.band).type == ReportBand::GroupHeader) {
        const QString s = editExpression(QStringLiteral("分组条件"), m_doc->reportTemplate().bands.at(cur.band).condition, false);
        if (!s.isNull())
            m_doc->change(QStringLiteral("分组条件"), [&](ReportTemplate &t) { t.bands[cur.band].condition = s.trimmed(); });
    }
}

void ReportDesigner::showPageSettings()
{
    PageSettingsDialog dialog(m_doc->reportTemplate(), this);
    if (ReportServices::execDialog(&dialog) != QDialog::Accepted)
        return;
    // The dialog writes into the template inside change, so the new page settings form one undo
    // step.
    m_doc->change(QStringLiteral("页面设置"), [&](ReportTemplate &t) { dialog.apply(t); });
}

void ReportDesigner::setOptions(const DesignerOptions &o)
{
    // The options are kept for the next options dialog and applied to the surface at once.
    m_options = o;
    m_surface->setGridSize(o.gridSize);
    m_surface->setShowGrid(o.showGrid);
    m_surface->setSnapToGrid(o.snapToGrid);
}

void ReportDesigner::showOptions()
{
    DesignerOptionsDialog dialog(m_options, this);
    if (ReportServices::execDialog(&dialog) == QDialog::Accepted)
        setOptions(dialog.options());
}

void ReportDesigner::showData()
{
    // The data dialog only shows the datasets; its result is ignored.
    DataDialog dialog(designDatasets(), this);
    ReportServices::execDialog(&dialog);
}

void ReportDesigner::showVariables()
{
    VariablesDialog dialog(this);
    if (ReportServices::execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString insert = dialog.chosen();
    const DesignRef cur = m_doc->current();
    const ReportObject *o = m_doc->object(cur);
    // Nothing chosen ends quietly; the variable is only appended to the end of a selected text
    // object.
    if (insert.isEmpty())
        return;
    if (!o || o->type != ReportObject::Text) {
        emit notice(QStringLiteral("请先选择一个文本对象，变量将插入到它的文本末尾。"));
        return;
    }
    m_doc->change(QStringLiteral("插入变量"), [&](ReportTemplate &t) { t.bands[cur.band].objects[cur.object].text += insert; });
}

void ReportDesigner::showFind(bool replace)
{
    // One find dialog is made on first use and kept; its signals are connected only then, so they
    // fire once per click.
    if (!m_find) {
        m_find = new FindDialog(this);
        connect(m_find, &FindDialog::findNext, this, [this] { findNext(m_find->findText(), m_find->caseSensitive()); });
        connect(m_find, &FindDialog::replaceOne, this, [this] { replaceCurrent(m_find->findText(), m_find->replaceText(), m_find->caseSensitive()); });
        connect(m_find, &FindDialog::replaceAll, this, [this] { replaceAll(m_find->findText(), m_find->replaceText(), m_find->caseSensitive()); });
    }
    // The same dialog switches between find and replace each time it is opened, and stays modeless
    // over the designer.
    m_find->setReplacing(replace);
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}
