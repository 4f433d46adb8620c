#pragma once
// 设置字段映射: importing a workbook (.xls, .xlsx or .csv) into the table of
// a grid layout. Each program field of the layout is paired with a heading of
// the chosen sheet; the pairing is kept for next time. The import is one
// transaction, shows its progress and can be cancelled.

#include "core/SheetImport.h"
#include "core/SheetReader.h"
#include "ui/RecordWindow.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TfrmImport : public RecordWindow {
    Q_OBJECT
public:
    TfrmImport(int gridId, QWidget *parent = nullptr);

    int gridId() const { return m_gridId; }
    // False when the layout could not be read (said in a message).
    bool ready() const { return m_ready; }
    // Asks for the workbook and reads it; false when the choice was
    // cancelled or the file cannot be read (said in a message).
    bool chooseWorkbook();
    bool loadWorkbook(const QString &fileName);
    // "导入 (&I)": the number of rows imported, -1 when nothing was.
    int importNow();

    // The heading chosen for a field ("" for none), and choosing one.
    QString chosenHeading(const QString &fieldName) const;
    void chooseHeading(const QString &fieldName, const QString &heading);

private:
    void showSheet(int index);
    void fillHeadings();
    QList<SheetImport::Field> mapping() const;

    int m_gridId;
    bool m_ready = false;
    QList<SheetImport::Field> m_fields;
    std::shared_ptr<SheetReader> m_reader;
    Sheet m_sheet;
    QComboBox *m_sheets;
    QLabel *m_count;
    QTableWidget *m_grid;
    QPushButton *m_import;
};

// Starts an import for a grid layout: asks for the workbook, then shows the
// mapping window modally. Nothing happens when the choice is cancelled.
void ImportFromExcel(int gridId, QWidget *parent);
