#pragma once
// The page "项目构件" of a document editor: the components of the current
// line item (grid of the kind) with their own tool bar and browse/edit
// states. Components are written by their own "保存 &S", together with the
// component formula (over the components of every line item) in one
// transaction; "删除 &D" removes one at once and leaves "保存 &S" as the
// next step.

#include "StatePane.h"

#include <QVariant>
#include <QWidget>

class ConfiguredGrid;
class DocumentEditor;
class RecordSet;

class ComponentPane : public StatePane {
    Q_OBJECT
public:
    ComponentPane(DocumentEditor *editor, QWidget *parent);

    RecordSet *components() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }

    void SetDefault() override;
    void SetEdit() override;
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

private:

    DocumentEditor *m_editor;
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
};
