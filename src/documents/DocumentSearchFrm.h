#pragma once
// The search screen of one document kind (报价查询 TfrmSeachQuote, 合同查询
// TfrmSeachPact): criteria on the header, the counterpart, the goods on the
// lines and the date; one result row per document line; "显示 &V" (or a
// double-click) shows the found document alone in its editor's tab.
// Without the right to see every document the search keeps to the
// operator's department (with that right) or to the operator's own.

#include "core/DocumentKind.h"
#include "core/DocumentSearch.h"
#include "ui/ModuleScreen.h"

class ConfiguredGrid;
class NullableDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class RecordSet;

// The criteria typed or chosen in `fields` (column, line edit or drop-down),
// trimmed; empty ones left out.
QList<QPair<QString, QString>> TypedCriteria(const QList<QPair<QString, QWidget *>> &fields);

class DocumentSearchScreen : public ModuleScreen {
    Q_OBJECT
public:
    DocumentSearchScreen(const char *className, const DocumentKind &kind, const QString &caption, QWidget *parent);

    const DocumentKind &kind() const { return m_kind; }
    RecordSet *results() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }
    // The criteria as the fields hold them, with the operator's rights.
    DocumentSearchCriteria criteria() const;

    // "查询 &F": the first rows at once, the count after them.
    void search();
    // Fills the criteria from `criteria` (column -> text; "from" and "to"
    // dates, an invalid one empties its field), empties every other one and
    // searches: other screens open the search on what they show.
    Q_INVOKABLE void searchFor(const QVariantMap &criteria);
    // "显示 &V": the current result's document in its editor.
    void showCurrent();
    void exportResults();
    // Counts the rows of the last search into the status line. The count
    // runs off the window's thread and its figure arrives later; search()
    // starts it once the first rows are shown, a new search or closing the
    // screen stops it.
    void showCount();
    // The count started by the last search is still running.
    bool counting() const { return m_counter->running(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *text(const char *name, const QString &column);
    QComboBox *choice(const char *name, const QString &column, const QString &dictionary);

    const DocumentKind &m_kind;
    RecordSet *m_rs;
    ConfiguredGrid *m_grid = nullptr;
    QLabel *m_count = nullptr;
    QComboBox *m_clientName = nullptr;
    NullableDateEdit *m_from = nullptr;
    NullableDateEdit *m_to = nullptr;
    QList<QPair<QString, QWidget *>> m_texts;
    DocumentSearchCriteria m_last;
    BackgroundCount *m_counter = nullptr;
    QList<CountStatement> m_countStatements;   // of the last search
};
