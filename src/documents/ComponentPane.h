#pragma once
// The page "项目构件" of a document editor: the components of the current
// line item (grid of the kind) with their own tool bar and browse/edit
// states. Components are written by their own "保存 &S", together with the
// component formula (over the components of every line item) in one
// transaction; "删除 &D" removes one at once and leaves "保存 &S" as the
// next step.

#include "ui/ScreenFrame.h"

#include <QVariant>
#include <QWidget>

class ConfiguredGrid;
class DocumentEditor;
class RecordSet;

class ComponentPane : public QWidget {
    Q_OBJECT
public:
    ComponentPane(DocumentEditor *editor, QWidget *parent);

    ScreenFrame *frame() const { return m_frame; }
    RecordSet *components() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }
    bool editing() const { return m_frame->editing(); }

    void SetDefault();
    void SetEdit();
    // Reads the components of the editor's current line item, keeping the row.
    void load(int keepRow = 0);
    // The tool bar as a whole: off while the header is edited or without line items.
    void setAvailable(bool on);

    void newComponent();
    void editComponent();
    void deleteComponent();
    void cancel();
    bool save();
    void moveComponent(int delta);
    void exportComponents();

signals:
    void editingChanged(bool editing);

private:
    void setEditing(bool on);

    DocumentEditor *m_editor;
    ScreenFrame *m_frame;
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
};
