/*
 * Keeps the report template being designed, the current selection and an undo stack of
 * whole-template snapshots. Every edit runs through change(): the edit is applied to a copy, the
 * objects it touched are fitted back onto the page, the result is round-tripped through JSON, and
 * a Snapshot holding both states is pushed. Pushing runs redo(), which calls restore() to install
 * the new template and emit changed and selectionChanged; undo() calls restore() with the old
 * template. The file also gives display names and ranks for band and object kinds, and builds the
 * dataset list the designer offers from the handed-over datasets plus the names the template
 * mentions.
 */
#include "DesignDocument.h"
#include "ReportServices.h"
#include "core/ReportDataset.h"

#include <QRegularExpression>

#include <QSet>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// An undo step holding the whole template and selection from before and after a change. Undo and
// redo never repeat the edit; each one restores one of the two stored states.
class Snapshot : public QUndoCommand {
public:
    Snapshot(DesignDocument *doc, const QString &text, ReportTemplate before, ReportTemplate after, QList<DesignRef> selBefore,
             QList<DesignRef> selAfter, int mergeId)
        : QUndoCommand(text), m_doc(doc), m_before(std::move(before)), m_after(std::move(after)), m_selBefore(std::move(selBefore)),
          m_selAfter(std::move(selAfter)), m_id(mergeId)
    {
    }
    void undo() override { m_doc->restore(m_before, m_selBefore); }
    void redo() override { m_doc->restore(m_after, m_selAfter); }
    int id() const override { return m_id; }
    // QUndoStack calls this only when the new command has the same id as the top one and that id
    // is not -1. Two steps join only when the new one starts from the selection the previous one
    // ended with. The older before-state is kept and the newer after-state is taken, so one undo
    // goes back past all the merged steps.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const Snapshot *>(other);
        if (o->m_selBefore != m_selAfter)
            return false;
        m_after = o->m_after;
        m_selAfter = o->m_selAfter;
        return true;
    }

private:
    DesignDocument *m_doc;
    ReportTemplate m_before, m_after;
    QList<DesignRef> m_selBefore, m_selAfter;
    int m_id;
};

// Rounds to 0.1 mm: 12.34 becomes 12.3 and 12.36 becomes 12.4.
double tenths(double v)
{
    return std::round(v * 10.0) / 10.0;
}

// Brings one extent [a, a + length] (length may be negative: a line drawn
// leftwards) into [0, room]; a length longer than the room is cut to it,
// keeping its direction. `keepStart`: a start inside the room stays where it
// was put and the far end gives way (a typed left or width); otherwise the
// whole extent shifts (a new object keeps its size).
void fitExtent(double &a, double &length, double room, bool keepStart)
{
    // Margins wider than the paper would give a negative room; it is treated as 0.
    room = std::max(0.0, room);
    if (std::abs(length) > room)
        length = length < 0 ? -room : room;
    const double lo = std::min(a, a + length);
    const double hi = std::max(a, a + length);
    // With room 180, a = 170 and length 20 give lo 170 and hi 190. With keepStart the length
    // shrinks to 10; without it the start moves to 160. A leftward line with a = 5 and length -10
    // has lo -5, so it shifts to a = 10 and ends at 0.
    if (lo < 0) {
        a -= lo;
    } else if (hi > room) {
        // Only a rightward extent whose start still lies on the page is shortened. A leftward
        // extent, or one whose start lies beyond the room, is shifted back whole.
        if (keepStart && length > 0 && a <= room)
            length = room - a;
        else
            a -= hi - room;
    }
}

// Objects stay on their page: inside the printable width, not above their
// band's top, and never below its bottom (the band grows). Only objects
// whose place or size this change touched are fitted, so that an old
// template's stray object does not jump on an unrelated edit.
void keepOnPage(ReportTemplate &t, const ReportTemplate &before)
{
    // Left positions and widths are fitted into [0, width], the space between the margins.
    const double width = t.paperWidth() - t.marginLeft - t.marginRight;
    for (int b = 0; b < t.bands.size(); ++b) {
        ReportBand &band = t.bands[b];
        // Objects are matched with the old template by band and index. An object inserted or
        // removed earlier in a band can therefore make the objects after it count as touched.
        const QList<ReportObject> *old = b < before.bands.size() ? &before.bands.at(b).objects : nullptr;
        for (int i = 0; i < band.objects.size(); ++i) {
            ReportObject &o = band.objects[i];
            const ReportObject *was = old && i < old->size() ? &old->at(i) : nullptr;
            // A new object, or one whose type changed, counts as both moved and sized.
            const bool moved = !was || was->type != o.type || was->left != o.left || was->top != o.top;
            const bool sized = !was || was->type != o.type || was->width != o.width || was->height != o.height;
            if (!moved && !sized)
                continue;
            double left = o.left, w = o.width;
            // keepStart is true for an existing object, so a typed left or width keeps its start.
            // A new object is shifted whole.
            fitExtent(left, w, width, was != nullptr);
            o.left = tenths(left);
            o.width = tenths(w);
            // Downwards the band makes room: it grows to hold the object.
            const double upper = std::min(o.top, o.top + o.height);
            // Only the top is pushed down to the band's top. The height is never cut.
            if (upper < 0)
                o.top = tenths(o.top - upper);
            const double lower = std::max(o.top, o.top + o.height);
            // If lower is 12.34, the band grows to 12.4. The 1e-6 stops a value a float hair above
            // 12.3 from rounding up to 12.4.
            if (lower > band.height)
                band.height = tenths(std::ceil(lower * 10.0 - 1e-6) / 10.0);
        }
    }
}

} // namespace

QString DesignNames::band(ReportBand::Type type)
{
    switch (type) {
    case ReportBand::ReportTitle: return QStringLiteral("报表标题");
    case ReportBand::PageHeader: return QStringLiteral("页眉");
    case ReportBand::ColumnHeader: return QStringLiteral("栏头");
    case ReportBand::MasterData: return QStringLiteral("主数据");
    case ReportBand::DetailData: return QStringLiteral("明细数据");
    case ReportBand::GroupHeader: return QStringLiteral("分组头");
    case ReportBand::GroupFooter: return QStringLiteral("分组尾");
    case ReportBand::DataFooter: return QStringLiteral("数据脚");
    case ReportBand::Summary: return QStringLiteral("报表合计");
    case ReportBand::PageFooter: return QStringLiteral("页脚");
    }
    return QString();
}

QString DesignNames::object(ReportObject::Type type)
{
    switch (type) {
    case ReportObject::Text: return QStringLiteral("文本");
    case ReportObject::Line: return QStringLiteral("线条");
    case ReportObject::Rect: return QStringLiteral("矩形");
    case ReportObject::Picture: return QStringLiteral("图片");
    case ReportObject::Barcode: return QStringLiteral("条码");
    case ReportObject::RichText: return QStringLiteral("富文本");
    }
    return QString();
}

QString DesignNames::bandCaption(const ReportBand &b)
{
    QString s = band(b.type);
    if (b.type == ReportBand::DetailData)
        s += QStringLiteral("：%1（%2.%3 = %4.%5）").arg(b.dataset, b.master, b.masterKey, b.dataset, b.detailKey);
    else if (b.type == ReportBand::GroupHeader)
        s += QStringLiteral("：%1［%2］").arg(b.dataset, b.condition);
    else if (!b.dataset.isEmpty())
        s += QStringLiteral("：") + b.dataset;
    return s;
}

int DesignNames::bandRank(ReportBand::Type type)
{
    static const ReportBand::Type order[] = {ReportBand::ReportTitle, ReportBand::PageHeader, ReportBand::ColumnHeader,
                                             ReportBand::GroupHeader, ReportBand::MasterData, ReportBand::DetailData,
                                             ReportBand::GroupFooter, ReportBand::DataFooter, ReportBand::Summary, ReportBand::PageFooter};
    // Returns the position in the fixed order: title, headers, data, footers, summary, page
    // footer. A type not in the list ranks 0, the same as the report title.
    for (int i = 0; i < int(std::size(order)); ++i)
        if (order[i] == type)
            return i;
    return 0;
}

QList<DesignDataset> DesignDatasets(const QList<ReportDataset> &datasets, const ReportTemplate &t)
{
    QList<DesignDataset> out;
    auto find = [&out](const QString &name) -> DesignDataset * {
        for (DesignDataset &d : out)
            if (d.name == name)
                return &d;
        return nullptr;
    };
    // Handed-over datasets come first, in their given order. A repeated name keeps only its first
    // entry.
    for (const ReportDataset &ds : datasets)
        if (!find(ds.name()))
            out.append({ds.name(), ds.columns(), ds.rowCount()});
    // Adds a dataset that the template names but nobody hands over, with rows -1. Fields are
    // collected only for such datasets, since handed-over ones already list their columns. Each
    // field is kept once regardless of case.
    auto mention = [&](const QString &name, const QString &field) {
        if (name.isEmpty())
            return;
        DesignDataset *d = find(name);
        if (!d) {
            out.append({name, {}, -1});
            d = &out.last();
        }
        if (!field.isEmpty() && d->rows < 0 && !d->fields.contains(field, Qt::CaseInsensitive))
            d->fields << field;
    };
    // Names written as 名称.字段 in expressions: a name is a run of letters
    // that is not a plain JavaScript word of Latin letters.
    static const QRegularExpression ref(QStringLiteral("([\\p{L}_][\\p{L}\\p{N}_]*)\\s*\\.\\s*([A-Za-z_][A-Za-z0-9_]*)"));
    auto scan = [&](const QString &text) {
        auto it = ref.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString name = m.captured(1);
            // Only names with at least one non-ASCII character count. Math.round is skipped, while
            // 客户.Name yields dataset 客户 with field Name.
            bool latin = true;
            for (const QChar c : name)
                latin = latin && c.unicode() < 128;
            if (!latin)
                mention(name, m.captured(2));
        }
    };
    for (const ReportBand &b : t.bands) {
        // Band bindings name datasets directly: a detail band's dataset goes with its detail key,
        // and its master goes with the master key.
        mention(b.dataset, b.detailKey);
        mention(b.master, b.masterKey);
        scan(b.condition);
        scan(b.printIf);
        for (const ReportObject &o : b.objects) {
            scan(o.text);
            scan(o.hideIf);
            scan(o.field);
        }
    }
    return out;
}

DesignDocument::DesignDocument(QObject *parent) : QObject(parent), m_stack(new QUndoStack(this)) {}

DesignDocument::~DesignDocument() = default;

void DesignDocument::reset(const ReportTemplate &t)
{
    // Clearing first drops undo steps that refer to the old template. setClean then marks the
    // loaded state as unmodified.
    m_stack->clear();
    m_t = t;
    m_selection.clear();
    m_stack->setClean();
    emit changed();
    emit selectionChanged();
}

bool DesignDocument::isModified() const
{
    return !m_stack->isClean();
}

void DesignDocument::setClean()
{
    m_stack->setClean();
}

bool DesignDocument::change(const QString &text, const std::function<void(ReportTemplate &)> &edit, const QList<DesignRef> &selection,
                            int mergeId)
{
    ReportTemplate after = m_t;
    edit(after);
    // Fitting compares against the unedited template to tell which objects the edit touched.
    keepOnPage(after, m_t);
    const QByteArray bytes = after.toJson();
    // An edit that changes nothing, even after fitting, leaves no undo step and returns false.
    if (bytes == m_t.toJson())
        return false;
    try {
        // What is kept is what the reader gives back, so saving and loading change nothing.
        after = ReportTemplate::fromJson(bytes);
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
        return false;
    }
    const QList<DesignRef> before = m_selection;
    // An empty selection argument keeps the current selection. nothing() passes a single invalid
    // ref, which valid() drops, so the selection ends empty.
    QList<DesignRef> sel = selection.isEmpty() ? m_selection : selection;
    // push() may merge this step into the previous one (see mergeWith). It runs redo(), which
    // installs the template through restore().
    m_stack->push(new Snapshot(this, text, m_t, after, before, sel, mergeId));
    return true;
}

void DesignDocument::restore(const ReportTemplate &t, const QList<DesignRef> &selection)
{
    m_t = t;
    // Refs that do not exist in the installed template are dropped, for example an object that
    // undo removed.
    m_selection = valid(selection);
    emit changed();
    emit selectionChanged();
}

QList<DesignRef> DesignDocument::valid(const QList<DesignRef> &selection) const
{
    QList<DesignRef> out;
    for (const DesignRef &r : selection) {
        // Each ref must name an existing band and, if it names an object, an existing object.
        // Duplicates are dropped, keeping the first one. Order is kept, so the last entry stays
        // current.
        if (r.band < 0 || r.band >= m_t.bands.size())
            continue;
        if (r.object >= m_t.bands.at(r.band).objects.size())
            continue;
        if (!out.contains(r))
            out << r;
    }
    return out;
}

void DesignDocument::setSelection(const QList<DesignRef> &selection)
{
    const QList<DesignRef> sel = valid(selection);
    // No signal is sent when the filtered selection equals the present one.
    if (sel == m_selection)
        return;
    m_selection = sel;
    emit selectionChanged();
}

DesignRef DesignDocument::current() const
{
    return m_selection.isEmpty() ? DesignRef() : m_selection.last();
}

int DesignDocument::currentBand() const
{
    if (!m_selection.isEmpty())
        return m_selection.last().band;
    // With nothing selected, the single band of a one-band template still counts as current.
    return m_t.bands.size() == 1 ? 0 : -1;
}

const ReportObject *DesignDocument::object(const DesignRef &ref) const
{
    if (!ref.isObject() || ref.band >= m_t.bands.size() || ref.object >= m_t.bands.at(ref.band).objects.size())
        return nullptr;
    return &m_t.bands.at(ref.band).objects.at(ref.object);
}

QList<DesignRef> DesignDocument::selectedObjects() const
{
    QList<DesignRef> out;
    for (const DesignRef &r : m_selection)
        if (r.isObject())
            out << r;
    return out;
}

QList<DesignRef> DesignDocument::groupOf(const DesignRef &ref) const
{
    const ReportObject *o = object(ref);
    // A group number of 0 or less means the object is ungrouped.
    if (!o || o->group <= 0)
        return {ref};
    QList<DesignRef> out;
    const QList<ReportObject> &objects = m_t.bands.at(ref.band).objects;
    for (int i = 0; i < objects.size(); ++i)
        if (objects.at(i).group == o->group && i != ref.object)
            out << DesignRef{ref.band, i};
    // The asked-for object goes last, so when this list is selected, current() still names it.
    out << ref;
    return out;
}

QPointF DesignDocument::limitShift(const QList<DesignRef> &objects, double dx, double dy) const
{
    const double width = m_t.paperWidth() - m_t.marginLeft - m_t.marginRight;
    bool any = false;
    double lo = 0, hi = 0, upper = 0;
    for (const DesignRef &r : objects) {
        const ReportObject *o = object(r);
        if (!o)
            continue;
        // Extents are normalised, so lines with a negative width or height are measured from their
        // lower coordinate.
        const double a = std::min(o->left, o->left + o->width), b = std::max(o->left, o->left + o->width);
        const double u = std::min(o->top, o->top + o->height);
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, b) : b;
        upper = any ? std::min(upper, u) : u;
        any = true;
    }
    if (!any)
        return {dx, dy};
    // With width 180, a frame spanning 20..170 moved by 15 would end at 185, so dx becomes 10. If
    // the frame is wider than the page, -lo wins and its left edge lands at 0.
    if (lo + dx < 0)
        dx = -lo;
    else if (hi + dx > width)
        dx = std::max(-lo, width - hi);
    // Only the top is held back. The bottom is free because the band grows to hold its objects.
    if (upper + dy < 0)
        dy = -upper;
    return {dx, dy};
}

QString DesignDocument::freeName(const QString &prefix) const
{
    QSet<QString> used;
    for (const ReportBand &b : m_t.bands)
        for (const ReportObject &o : b.objects)
            used.insert(o.name);
    // If 文本1 and 文本3 are taken, prefix 文本 gives 文本2. The loop ends because the set of used names
    // is finite.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!used.contains(name))
            return name;
    }
}
