#pragma once
// 备份与恢复数据库, and the compaction command (压缩和修复数据库).

#include "ui/RecordWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmBackupDataBase : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmBackupDataBase(QWidget *parent = nullptr);

    QString folder() const;
    void setFolder(const QString &folder);
    // The files listed (newest first) and the one chosen (none for "").
    QStringList listedFiles() const;
    void selectFile(const QString &fileName);
    // "备份 (&B)": the path written ("" when nothing was written).
    QString backupNow();
    // "恢复 (&F)": true when the database was replaced (the program then ends).
    bool restoreSelected();
    void refreshFiles();

private:
    void chooseFolder();
    QLineEdit *m_folder;
    QTreeWidget *m_files;
    QPushButton *m_backup;
    QPushButton *m_restore;
    QLabel *m_toolsNote;
};

// 压缩和修复数据库: asks, compacts the database of the logged-in program and
// starts the program anew.
void CompactDatabase(QWidget *parent);
