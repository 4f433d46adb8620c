#pragma once
// What the small dictionary windows share (the choice lists, postal areas
// and bank accounts): a read-only grid of one table's rows, its fields below,
// 新建 / 编辑 / 删除 / 保存 / 关闭 with their rights, the browse/edit states
// and the count line "记录总数：n 条". A window names its columns and fields
// and the gateway that reads and writes its table.

#include "core/GridDefinition.h"
#include "ui/FieldGrid.h"
#include "ui/RecordWindow.h"

#include <QList>
#include <memory>

class ConfiguredGrid;
class QLabel;
class RecordSet;

class DictionaryWindow : public RecordWindow {
    Q_OBJECT
public:
    ~DictionaryWindow() override;
    RecordSet *rows() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }
    QString countText() const;

protected:
    // Rights asked (logged) before 新建, 编辑 and 删除; empty: none.
    struct Rights {
        QString create;
        QString edit;
        QString remove;
    };
    DictionaryWindow(const char *className, const QString &caption, const char *recordSetName, const char *gridName,
                     const Rights &rights, QWidget *parent);

    // The table's gateway.
    virtual void openRows() = 0;
    virtual int applyRows() = 0;
    // Values a new row starts with.
    virtual void fillNewRow() {}

    void addColumn(const char *field, const QString &title, int width);
    // A field with its caption below the grid, bound to `field`: read-only
    // in browse, editable in edit.
    template <class W>
    W *addField(const char *name, const char *field, const QString &caption)
    {
        W *w = frame()->make<W>(name);
        placeField(w, field, caption);
        return w;
    }
    // Completes the window once the subclass has added its commands, columns
    // and fields: 关闭, the state table, the count line, the tips of
    // `tipsKey`, the rows. 删除 leaves the edit state on (choice lists) or
    // returns to browse (postal areas, bank accounts).
    struct Options {
        QWidget *firstField = nullptr;   // focused by 新建 and 编辑
        bool deleteKeepsEdit = false;
        bool searchPanel = false;
        QString tipsKey;
    };
    void finish(const Options &options);

private:
    void placeField(QWidget *w, const char *field, const QString &caption);
    bool hasRow() const;
    void createRow();
    void editRow();
    void removeRow();
    void saveRows();
    bool apply();
    void showCount();

    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    std::unique_ptr<FieldGrid> m_fields;
    QList<GridColumn> m_columns;
    QList<QWidget *> m_inputs;
    QLabel *m_count = nullptr;
    Options m_options;
};
