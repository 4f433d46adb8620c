#pragma once
// The page of a report designer: the bands one under another, each with its
// caption strip, and their objects drawn as they print (expressions shown as
// written). Objects are placed with the mouse (a tool, then a click or a
// drag in a band) or the keyboard (Enter places the chosen tool's object in
// the current band), moved and sized with the mouse or the arrow keys,
// snapped to the grid and to guides; a band's lower edge sets its height; a
// field dragged from the data tree becomes a text object.

#include "DesignDocument.h"

#include <QWidget>

class DesignSurface : public QWidget {
    Q_OBJECT
public:
    enum Tool { Select, TextTool, LineTool, RectTool, PictureTool, BarcodeTool, RichTextTool };
    // The mime type of a field dragged from a data tree: "数据集\t字段".
    static const char *FieldMime;

    explicit DesignSurface(DesignDocument *doc, QWidget *parent = nullptr);

    DesignDocument *document() const { return m_doc; }
    Tool tool() const { return m_tool; }
    void setTool(Tool tool);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Pixels per millimetre at the current zoom.
    double scale() const;

    double gridSize() const { return m_grid; }
    void setGridSize(double mm);
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool on);
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on);
    // Guides: vertical ones at x (mm from the band's left), horizontal ones
    // at y (mm from each band's top). Moved and sized objects snap to them.
    QList<double> verticalGuides() const { return m_vGuides; }
    QList<double> horizontalGuides() const { return m_hGuides; }
    void addVerticalGuide(double mm);
    void addHorizontalGuide(double mm);
    void removeGuideNear(Qt::Orientation o, double mm);
    void clearGuides();
    bool showGuides() const { return m_showGuides; }
    void setShowGuides(bool on);

    // Geometry in widget pixels.
    QRectF bandArea(int band) const;
    QRectF bandCaption(int band) const;
    QRectF objectRect(const DesignRef &ref) const;
    // Where a millimetre position of a band lies, and back.
    QPointF toPixels(int band, const QPointF &mm) const;
    QPointF toMm(int band, const QPointF &px) const;
    double pageLeft() const;      // x of the printable area's left edge
    int bandAt(const QPointF &px, bool *onCaption = nullptr) const;
    DesignRef objectAt(const QPointF &px) const;

    // Adds an object of `tool`'s kind to `band` at `mm` (size from the
    // rectangle, or the kind's default when it is empty) and selects it.
    bool insertObject(Tool tool, int band, const QRectF &mm);
    // A text object showing [dataset.field] at `px`.
    bool dropField(const QString &dataset, const QString &field, const QPointF &px);
    // Moves the selected objects by mm (arrow keys); with `resize` the size
    // changes instead.
    void nudge(double dx, double dy, bool resize);
    // Snaps a length to the grid when snapping is on.
    double snap(double mm) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void toolChanged(DesignSurface::Tool tool);
    // Double click or Enter on an object: open its editor.
    void editRequested();
    void zoomChanged(double zoom);
    void guidesChanged();
    void geometryChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum Drag { NoDrag, MoveDrag, ResizeDrag, BandDrag, CreateDrag, RubberDrag };
    void layoutBands();
    // Near a guide: the guide; else the grid.
    double snapTo(const QList<double> &guides, double mm) const;
    double snapX(double mm) const;
    double snapY(double mm) const;
    QRectF handleRect(const DesignRef &ref) const;
    void paintObjects(QPainter &p);
    void paintSelection(QPainter &p);

    DesignDocument *m_doc;
    Tool m_tool = Select;
    double m_zoom = 1.0;
    double m_grid = 1.0;
    bool m_showGrid = true;
    bool m_snap = true;
    bool m_showGuides = true;
    QList<double> m_vGuides, m_hGuides;
    QList<double> m_bandTops;     // y of each band's caption strip
    int m_height = 0;

    Drag m_drag = NoDrag;
    QPointF m_press, m_now;
    int m_dragBand = -1;
    DesignRef m_dragRef;
};
