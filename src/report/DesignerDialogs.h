#pragma once
// The dialogs of the report designer: the expression editor, page settings,
// designer options, the datasets of the report, the report's variables, a
// new data band, and find / replace.

#include "DesignDocument.h"
#include "ReportEngine.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// An expression or a text with [expression] parts, with the datasets and
// their fields, the report functions ("万拓函数"), totals and page numbers
// to insert by a double click.
class ExpressionEditor : public QDialog {
    Q_OBJECT
public:
    ExpressionEditor(const QString &title, const QString &text, bool inBrackets, const QList<DesignDataset> &datasets,
                     const QList<Report::FunctionInfo> &functions, QWidget *parent = nullptr);
    QString text() const;
    QTreeWidget *items() const { return m_items; }
    // Inserts what an entry of the list stands for at the cursor.
    void insertItem(QTreeWidgetItem *item);

private:
    QPlainTextEdit *m_text;
    QTreeWidget *m_items;
    QLabel *m_hint;
    bool m_inBrackets;
};

class PageSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSettingsDialog(const ReportTemplate &t, QWidget *parent = nullptr);
    // Writes the chosen settings into `t`.
    void apply(ReportTemplate &t) const;

private:
    void paperChosen(int index);
    QComboBox *m_paper;
    QDoubleSpinBox *m_width, *m_height, *m_left, *m_top, *m_right, *m_bottom, *m_fontSize;
    QComboBox *m_orientation;
    QLineEdit *m_name;
    QComboBox *m_font;
};

struct DesignerOptions {
    double gridSize = 1.0;
    bool showGrid = true;
    bool snapToGrid = true;
};

class DesignerOptionsDialog : public QDialog {
    Q_OBJECT
public:
    DesignerOptionsDialog(const DesignerOptions &o, QWidget *parent = nullptr);
    DesignerOptions options() const;

private:
    QDoubleSpinBox *m_grid;
    QCheckBox *m_show, *m_snap;
};

// The datasets this report can use, with their fields and rows, and those the
// template names that nobody hands over.
class DataDialog : public QDialog {
    Q_OBJECT
public:
    DataDialog(const QList<DesignDataset> &datasets, QWidget *parent = nullptr);
};

// Page numbers and totals, for inserting into a text.
class VariablesDialog : public QDialog {
    Q_OBJECT
public:
    explicit VariablesDialog(QWidget *parent = nullptr);
    // The text to insert ("[Page]"), empty when nothing is chosen.
    QString chosen() const;

private:
    QTreeWidget *m_list;
};

// What a data band needs before it can exist: its dataset, a detail band's
// master and link fields, a group header's condition.
class BandDialog : public QDialog {
    Q_OBJECT
public:
    BandDialog(ReportBand::Type type, const QList<DesignDataset> &datasets, QWidget *parent = nullptr);
    ReportBand band() const;
    void accept() override;

private:
    ReportBand::Type m_type;
    QComboBox *m_dataset = nullptr, *m_master = nullptr;
    QLineEdit *m_masterKey = nullptr, *m_detailKey = nullptr, *m_condition = nullptr;
    QDoubleSpinBox *m_height;
};

// Find and replace in the objects' texts; not modal, it works on the
// designer while it stays open.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);
    void setReplacing(bool on);
    QString findText() const;
    QString replaceText() const;
    bool caseSensitive() const;

signals:
    void findNext();
    void replaceOne();
    void replaceAll();

private:
    QLineEdit *m_find, *m_replace;
    QLabel *m_replaceLabel;
    QCheckBox *m_case;
    QWidget *m_replaceButtons;
};
