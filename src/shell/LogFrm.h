#pragma once
// Operation log viewer (TfrmLog): searches, prints, exports and deletes the
// SysLog rows written by the rights checks.

#include <QDialog>
#include <QVariantList>

class ConfiguredGrid;
class NullableDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class RecordSet;

class TfrmLog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLog(QWidget *parent = nullptr);

    // The statement and bound values a search runs with the current fields.
    // A date range covers whole days: the end date includes all of its day.
    void searchStatement(QString *sql, QVariantList *binds) const;
    // The tool-bar commands (each asks for its right first).
    void search();
    void deleteCurrent();
    void clearAll();
    void exportList();
    void printList();
    // Opens the right chooser and takes its code and name.
    void chooseAuthority();
    void setAuthority(const QString &code, const QString &name);

    ConfiguredGrid *grid() const { return m_grid; }
    RecordSet *recordSet() const { return m_rs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reopen();
    void fitColumns();
    void showCount();
    ConfiguredGrid *m_grid;
    RecordSet *m_rs;
    QLineEdit *m_oCode;
    QComboBox *m_oName;
    QComboBox *m_oDept;
    QLineEdit *m_aCode;
    QComboBox *m_aName;
    NullableDateEdit *m_from;
    NullableDateEdit *m_to;
    QLabel *m_count;
    QToolButton *m_print;
};

// Registers "TfrmLog" (modal) with the screen registry.
void RegisterLogScreens();
