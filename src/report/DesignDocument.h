#pragma once
// The template a report designer edits, with its selection and its undo
// history. Every change goes through change(): the template before and after
// is kept for undo and redo, and a change that the template reader would
// refuse is not made (its message is shown), so the designer never holds a
// template that the print menus could not load.

#include "ReportTemplate.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <functional>

class QUndoStack;
class ReportDataset;

// A dataset as the designer offers it: its fields, and how many rows the
// screen handed over (-1: the template names it but nobody hands it over).
struct DesignDataset {
    QString name;
    QStringList fields;
    int rows = -1;
};
// The datasets handed over, then those the template names besides, with the
// fields its expressions use.
QList<DesignDataset> DesignDatasets(const QList<ReportDataset> &datasets, const ReportTemplate &t);

namespace DesignNames {
// What the designer calls a band or object kind ("主数据", "文本").
QString band(ReportBand::Type type);
QString object(ReportObject::Type type);
// A band's caption on the design surface: kind and what it is bound to.
QString bandCaption(const ReportBand &band);
// The order bands of each kind stand in when added.
int bandRank(ReportBand::Type type);
}

// A band (object -1) or an object of a band.
struct DesignRef {
    int band = -1;
    int object = -1;
    bool isBand() const { return band >= 0 && object < 0; }
    bool isObject() const { return band >= 0 && object >= 0; }
    bool operator==(const DesignRef &o) const { return band == o.band && object == o.object; }
};

class DesignDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignDocument(QObject *parent = nullptr);
    ~DesignDocument() override;

    const ReportTemplate &reportTemplate() const { return m_t; }
    // A new or opened template: no history, nothing selected, unmodified.
    void reset(const ReportTemplate &t);
    QUndoStack *undoStack() const { return m_stack; }
    bool isModified() const;
    void setClean();

    // Applies `edit` to a copy of the template and keeps the result, with
    // `selection` selected afterwards (the current selection when empty and
    // still valid). Changes with the same `mergeId` (>= 0) following each
    // other on the same selection are undone as one. False when nothing
    // changed or the reader refused the result (said through ReportServices).
    bool change(const QString &text, const std::function<void(ReportTemplate &)> &edit, const QList<DesignRef> &selection = {},
                int mergeId = -1);

    // For change(): nothing selected afterwards.
    static QList<DesignRef> nothing() { return {DesignRef{}}; }

    QList<DesignRef> selection() const { return m_selection; }
    void setSelection(const QList<DesignRef> &selection);
    void select(const DesignRef &ref) { setSelection({ref}); }
    // The last selected band or object; {-1,-1} when nothing is selected.
    DesignRef current() const;
    // The band of the current selection, or the only band; -1 when none.
    int currentBand() const;
    const ReportObject *object(const DesignRef &ref) const;
    QList<DesignRef> selectedObjects() const;
    // The objects of the band sharing the object's group (itself when ungrouped).
    QList<DesignRef> groupOf(const DesignRef &ref) const;

    // The part of a shift (mm) of `objects` that keeps all of them on the
    // page: their common frame stops at the page's left and right edges and
    // at their band's top, so that a group keeps its shape at an edge.
    QPointF limitShift(const QList<DesignRef> &objects, double dx, double dy) const;

    // A name not used by any object yet: prefix + the next free number.
    QString freeName(const QString &prefix) const;

    // Used by the undo commands.
    void restore(const ReportTemplate &t, const QList<DesignRef> &selection);

signals:
    void changed();
    void selectionChanged();

private:
    QList<DesignRef> valid(const QList<DesignRef> &selection) const;
    ReportTemplate m_t;
    QList<DesignRef> m_selection;
    QUndoStack *m_stack;
};
