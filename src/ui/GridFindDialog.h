#pragma once
// The find dialog of a configured grid: a text, a column (or all) and
// "查找下一个".

#include <QDialog>

class ConfiguredGrid;
class QComboBox;
class QLineEdit;
class QLabel;

class GridFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridFindDialog(ConfiguredGrid *grid);
    // Finds from the row after the current one; false when nothing more matches.
    bool findNext();

private:
    ConfiguredGrid *m_grid;
    QLineEdit *m_text;
    QComboBox *m_column;
    QLabel *m_status;
};
