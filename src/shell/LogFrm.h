#pragma once
// Operation log viewer (TfrmLog): searches, prints, exports and deletes the
// SysLog rows written by the rights checks.

#include "core/OperationLog.h"
#include "ui/RecordWindow.h"

class ConfiguredGrid;
class NullableDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class RecordSet;

class TfrmLog : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmLog(QWidget *parent = nullptr);

    // The search conditions of the fields.
    LogCriteria criteria() const;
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
    bool hasRows() const;
    ConfiguredGrid *m_grid;
    RecordSet *m_rs;
    QLineEdit *m_oCode;
    QComboBox *m_oName;
    QComboBox *m_oDept;
    QLineEdit *m_aCode;
    QComboBox *m_aName;
    NullableDateEdit *m_from;
    NullableDateEdit *m_to;
    QLabel *m_count = nullptr;
};

// Registers "TfrmLog" (modal) with the screen registry.
void RegisterLogScreens();
