/*
 * Lists the backup files in a chosen folder, backs up or restores the shared database through
 * DatabaseBackup, and also holds the compaction command. The kind of target, server or local,
 * decides the page caption, the note, the file filters and whether the server tools must be
 * present. setFolder shows the folder as an absolute native path and calls refreshFiles. The list
 * keeps each file's absolute path in its first column's user data, which selectFile, listedFiles
 * and restoreSelected read back. A successful restore ends the program, and so does a local
 * compaction.
 */
#include "BackupDataBaseFrm.h"

#include "core/AppHome.h"
#include "core/DatabaseBackup.h"
#include "ui/AppLifecycle.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/WorkProgress.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Sizes as the desktop's file manager shows them to Chinese users.
QString sizeText(qint64 bytes)
{
    // Binary units, one decimal place, two for gigabytes: 500 gives 500 字节, 1536 gives 1.5 KB,
    // 1048576 gives 1.0 MB.
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(QString::number(bytes / 1024.0, 'f', 1));
    if (bytes < 1024LL * 1024 * 1024)
        return QStringLiteral("%1 MB").arg(QString::number(bytes / 1048576.0, 'f', 1));
    return QStringLiteral("%1 GB").arg(QString::number(bytes / 1073741824.0, 'f', 2));
}
}

TfrmBackupDataBase::TfrmBackupDataBase(QWidget *parent) : RecordWindow("TfrmBackupDataBase", QStringLiteral("备份与恢复数据库"), parent)
{
    resize(640, 440);
    ScreenFrame *f = frame();
    DbTarget target;
    // A failed lookup is reported by TryDb and leaves target as default-constructed.
    TryDb([&] { target = DatabaseBackup::sharedTarget(); });
    const bool server = target.kind == DbKindPostgres;

    auto *pages = f->make<QTabWidget>("pgcBackup");
    auto *page = new QWidget(pages);
    page->setObjectName(QStringLiteral("tsLocal"));
    auto *l = new QVBoxLayout(page);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("请选择存放备份的文件夹："), page));
    m_folder = f->make<QLineEdit>("edtFolder");
    // Read-only: the folder changes only through 浏览..., which goes through setFolder and so keeps
    // the list in step with it.
    m_folder->setReadOnly(true);
    folderRow->addWidget(m_folder, 1);
    auto *browse = f->make<QPushButton>("btnFolder");
    browse->setText(QStringLiteral("浏览..."));
    folderRow->addWidget(browse);
    l->addLayout(folderRow);

    m_files = f->make<QTreeWidget>("flbFiles");
    m_files->setHeaderLabels({QStringLiteral("备份文件"), QStringLiteral("大小"), QStringLiteral("修改时间")});
    m_files->setRootIsDecorated(false);
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_files->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_files->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    l->addWidget(m_files, 1);

    auto *note = f->make<QLabel>("lblNote");
    note->setWordWrap(true);
    note->setText(server ? QStringLiteral("注意：服务器数据库通过 PostgreSQL 的 pg_dump / pg_restore 备份与恢复。")
                         : QStringLiteral("注意：只适用于备份与恢复本地数据库。"));
    l->addWidget(note);
    m_toolsNote = f->make<QLabel>("lblTools");
    m_toolsNote->setWordWrap(true);
    m_toolsNote->setStyleSheet(QStringLiteral("color: #E74C3C; font-weight: bold;"));
    m_toolsNote->hide();
    l->addWidget(m_toolsNote);
    pages->addTab(page, server ? QStringLiteral("网络版") : QStringLiteral("单机版"));

    m_backup = f->make<QPushButton>("btnBackup");
    m_backup->setText(QStringLiteral("备份 (&B)"));
    m_restore = f->make<QPushButton>("btnRestore");
    m_restore->setText(QStringLiteral("恢复 (&F)"));
    auto *exit = f->make<QPushButton>("btnExit");
    exit->setText(QStringLiteral("退出 (&Q)"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_backup);
    buttons->addWidget(m_restore);
    buttons->addWidget(exit);
    f->content()->addWidget(pages, 1);
    f->content()->addLayout(buttons);

    QString missing;
    // serverToolsAvailable fills missing with the text to show; both buttons are disabled together
    // since backup and restore alike use those tools.
    if (server && !DatabaseBackup::serverToolsAvailable(&missing)) {
        // Said plainly where the user looks, not only when a button fails.
        m_toolsNote->setText(missing);
        m_toolsNote->show();
        m_backup->setEnabled(false);
        m_restore->setEnabled(false);
    }

    connect(browse, &QPushButton::clicked, this, [this] { chooseFolder(); });
    connect(m_backup, &QPushButton::clicked, this, [this] { TryDb([this] { backupNow(); }); });
    connect(m_restore, &QPushButton::clicked, this, [this] { TryDb([this] { restoreSelected(); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Called last, after every widget exists, because setFolder fills the file list.
    setFolder(AppHome::backupFolder());
}

QString TfrmBackupDataBase::folder() const
{
    return m_folder->text();
}

void TfrmBackupDataBase::setFolder(const QString &folder)
{
    // Shown absolute and with native separators; folder() returns this display text, so its
    // callers convert it back with QDir::fromNativeSeparators.
    m_folder->setText(QDir::toNativeSeparators(QDir(folder).absolutePath()));
    refreshFiles();
}

void TfrmBackupDataBase::chooseFolder()
{
    const FileDialogs::Choice c = FileDialogs::folder(this, QStringLiteral("请选择存放备份的文件夹"), folder());
    if (c.accepted && !c.fileName.isEmpty())
        setFolder(c.fileName);
}

void TfrmBackupDataBase::refreshFiles()
{
    // The selection is remembered by absolute path and picked again below if that file is still
    // listed after the rebuild.
    const QString keep = m_files->currentItem() ? m_files->currentItem()->data(0, Qt::UserRole).toString() : QString();
    m_files->clear();
    DbTarget target;
    TryDb([&] { target = DatabaseBackup::sharedTarget(); });
    // QDir::Time sorts newest first; only plain files whose names match the target kind's filters
    // are listed.
    const QFileInfoList files = QDir(QDir::fromNativeSeparators(folder()))
                                    .entryInfoList(DatabaseBackup::nameFilters(target), QDir::Files, QDir::Time);
    for (const QFileInfo &fi : files) {
        // The database itself is no backup of it.
        if (target.kind == DbKindSQLite && fi == QFileInfo(target.file))
            continue;
        auto *item = new QTreeWidgetItem(m_files, {fi.fileName(), sizeText(fi.size()),
                                                   fi.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        item->setData(0, Qt::UserRole, fi.absoluteFilePath());
        if (fi.absoluteFilePath() == keep)
            m_files->setCurrentItem(item);
    }
}

QStringList TfrmBackupDataBase::listedFiles() const
{
    QStringList out;
    for (int i = 0; i < m_files->topLevelItemCount(); ++i)
        out << m_files->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return out;
}

void TfrmBackupDataBase::selectFile(const QString &fileName)
{
    // Cleared first, so a name not in the list leaves nothing selected; the name is made absolute
    // to match the stored paths.
    m_files->setCurrentItem(nullptr);
    const QString wanted = QFileInfo(fileName).absoluteFilePath();
    for (int i = 0; i < m_files->topLevelItemCount(); ++i)
        if (m_files->topLevelItem(i)->data(0, Qt::UserRole).toString() == wanted)
            m_files->setCurrentItem(m_files->topLevelItem(i));
}

QString TfrmBackupDataBase::backupNow()
{
    // Stamped when pressed, to the second: no backup replaces an earlier one,
    // and the name appears only when the copy is whole. The progress window is
    // gone before any message: left standing it would cover the message and
    // the path it names.
    QString file;
    bool cancelled = false;
    {
        WorkProgress progress(this, windowTitle(), QStringLiteral("正在备份数据库，请稍候……"));
        try {
            // Only Cancelled is caught here; any other exception leaves the block, closing the
            // progress window, and reaches the TryDb around the button.
            file = DatabaseBackup::backupSharedTo(QDir::fromNativeSeparators(folder()), progress.sink());
        } catch (const DatabaseBackup::Cancelled &) {
            cancelled = true;
        }
    }
    if (cancelled) {
        Messages::info(QStringLiteral("备份已取消，没有留下备份文件。"));
        return {};
    }
    // The list is rebuilt before selecting, so the new file is there to be found and highlighted.
    refreshFiles();
    selectFile(file);
    Messages::info(QStringLiteral("备份成功！文件备份在") + QDir::toNativeSeparators(file));
    return file;
}

bool TfrmBackupDataBase::restoreSelected()
{
    // Nothing happens without a selected row; the path comes from the row's user data, not from
    // its displayed name.
    QTreeWidgetItem *item = m_files->currentItem();
    if (!item) {
        Messages::info(QStringLiteral("请先在文件列表中选择要恢复的备份文件。"));
        return false;
    }
    const QString file = item->data(0, Qt::UserRole).toString();
    const QString question = QStringList{QStringLiteral("注意："), QStringLiteral("    1、请确保源数据库及当前数据库版本一致；"),
                                         QStringLiteral("    2、恢复数据库前，程序自动关闭当前数据库；"),
                                         QStringLiteral("    3、数据库恢复后，当前数据库将被删除。"), QString(),
                                         QStringLiteral("        您确定要恢复数据库吗？")}
                                 .join(QLatin1Char('\n'));
    if (!Messages::ask(question))
        return false;
    QString safety;
    {
        WorkProgress progress(this, windowTitle(), QStringLiteral("正在恢复数据库，请稍候……"));
        try {
            // AppHome::backupFolder is passed as the place for the pre-restore database whatever
            // folder is shown; the returned path is named in the final message.
            safety = DatabaseBackup::restoreShared(file, AppHome::backupFolder(), progress.sink());
        } catch (const DatabaseBackup::Cancelled &e) {
            Messages::info(e.message());
            return false;
        }
    }
    // This window and the main window are hidden before the message. The program then ends without
    // a restart, which is why the message asks the user to restart it.
    hide();
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr)
        main->hide();
    Messages::info(QStringLiteral("数据库已经成功恢复，请自行重启程序。\n恢复前的数据库已备份在：") + QDir::toNativeSeparators(safety));
    AppLifecycle::end(false);
    return true;
}

// Asks first; nothing is touched when the user declines.
void CompactDatabase(QWidget *parent)
{
    const QString question = QStringList{QStringLiteral("注意："), QStringLiteral("1、本功能只对本地数据库有效；"),
                                         QStringLiteral("2、压缩数据库可以节省硬盘空间；"), QStringLiteral("3、没有提示前，请耐心等待完成。"),
                                         QString(), QStringLiteral("  确实要压缩数据库吗？")}
                                 .join(QLatin1Char('\n'));
    if (!Messages::ask(question, QStringLiteral("提示")))
        return;
    // The target lookup sits inside the try, so a DbError from it is reported like one from
    // compacting.
    bool server = false;
    try {
        server = DatabaseBackup::sharedTarget().kind == DbKindPostgres;
        WorkProgress progress(parent, QStringLiteral("压缩和修复数据库"), QStringLiteral("正在压缩数据库，请稍候……"), !server);
        DatabaseBackup::compactShared(progress.sink());
    } catch (const DatabaseBackup::Cancelled &e) {
        Messages::info(e.message());
        return;
    } catch (const DbError &e) {
        Messages::error(QStringLiteral("压缩数据库出错！\n") + e.message());
        return;
    }
    if (server) {
        // The server compacts in place: the program goes on.
        Messages::info(QStringLiteral("数据库压缩成功！"));
        return;
    }
    // A local database ends the program with a restart, unlike the restore, which leaves
    // restarting to the user.
    Messages::info(QStringLiteral("数据库压缩成功！系统即将关闭并重启。"));
    AppLifecycle::end(true);
}
