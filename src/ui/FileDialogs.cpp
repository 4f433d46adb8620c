/*
 * Shows Qt's own file dialog for save, open and folder choices, or, while a Recorder exists,
 * answers from that recorder's queued choices without showing anything and records the call. The
 * recorder is a single static pointer set by a Recorder's constructor and cleared by the
 * destructor of the same object. Every dialog shown goes through exec(), which puts a proxy model
 * in front of the file list for the size and date columns and reads the chosen file and filter
 * back into a Choice.
 */
#include "FileDialogs.h"

#include "Messages.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSplitter>

namespace {
FileDialogs::Recorder *&recorder()
{
    // Only one recorder answers: a newer one replaces the older, and the older one's destructor
    // then leaves the newer in place.
    static FileDialogs::Recorder *r = nullptr;
    return r;
}

FileDialogs::Choice answer(bool save, const QString &title, const QStringList &filters, const QString &defaultName)
{
    FileDialogs::Recorder *r = recorder();
    r->calls.append({save, title, filters, defaultName});
    // Once the queue is empty every call gets a default Choice, whose accepted is false.
    if (r->answers.isEmpty())
        return {};
    return r->answers.takeFirst();
}

// Qt's file list writes sizes and dates in the desktop's locale ("5 bytes",
// "13 Dec 2026"), not in the program's; these two columns are written again
// in the program's locale ("5 字节", "2026/12/13 22:15").
class ProgramLocaleColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (files && role == Qt::DisplayRole && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            // Column 1 is the size and column 3 the modification date in QFileSystemModel; a
            // folder's size cell keeps Qt's own text.
            if (index.column() == 1 && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            if (index.column() == 3) {
                const QDateTime when = files->lastModified(source);
                if (when.isValid())
                    return QLocale().toString(when, QLocale::ShortFormat);
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Shows the dialog with room for the places list (so that its names are not
// cut) and reads the choice.
FileDialogs::Choice exec(QFileDialog &dlg, const QStringList &filters)
{
    // The proxy model and the splitter sizes take effect only in Qt's dialog, so the native dialog
    // is turned off.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setProxyModel(new ProgramLocaleColumns(&dlg));
    dlg.resize(760, 460);
    // The splitter is found by its object name; without it the default sizes stay.
    if (auto *split = dlg.findChild<QSplitter *>(QStringLiteral("splitter")))
        split->setSizes({160, 600});
    FileDialogs::Choice c;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return c;
    c.accepted = true;
    c.fileName = dlg.selectedFiles().first();
    // A filter not found in the list gives -1, raised to 0.
    c.filterIndex = qMax(0, filters.indexOf(dlg.selectedNameFilter()));
    return c;
}

FileDialogs::Choice run(QWidget *parent, QFileDialog::AcceptMode mode, const QString &title, const QString &folder,
                        const QStringList &filters, const QString &defaultName, const QString &suffix)
{
    QFileDialog dlg(parent, title, folder);
    dlg.setAcceptMode(mode);
    // Saving allows a name that does not yet exist; opening requires an existing file.
    dlg.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setNameFilters(filters);
    if (!suffix.isEmpty())
        dlg.setDefaultSuffix(suffix);
    if (!defaultName.isEmpty())
        dlg.selectFile(defaultName);
    // With this option off, the dialog asks before a save over an existing file is accepted.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    return exec(dlg, filters);
}
} // namespace

FileDialogs::Recorder::Recorder() { recorder() = this; }
FileDialogs::Recorder::~Recorder()
{
    if (recorder() == this)
        recorder() = nullptr;
}

FileDialogs::Choice FileDialogs::save(QWidget *parent, const QString &title, const QString &folder, const QStringList &filters,
                                      const QString &defaultName, const QString &defaultSuffix)
{
    if (recorder())
        return answer(true, title, filters, defaultName);
    return run(parent, QFileDialog::AcceptSave, title, folder, filters, defaultName, defaultSuffix);
}

FileDialogs::Choice FileDialogs::open(QWidget *parent, const QString &title, const QString &folder, const QStringList &filters)
{
    if (recorder())
        return answer(false, title, filters, QString());
    return run(parent, QFileDialog::AcceptOpen, title, folder, filters, QString(), QString());
}

bool FileDialogs::openAndRead(QWidget *parent, const QString &title, const QString &folder, const QStringList &filters,
                              QString *fileName, QByteArray *bytes)
{
    const Choice c = open(parent, title, folder, filters);
    if (!c.accepted || c.fileName.isEmpty())
        return false;
    QFile file(c.fileName);
    // On failure the message names the file and the reason, and `fileName` and `bytes` are left
    // untouched.
    if (!file.open(QIODevice::ReadOnly)) {
        Messages::error(QStringLiteral("无法读取文件“%1”：%2").arg(c.fileName, file.errorString()));
        return false;
    }
    *fileName = c.fileName;
    *bytes = file.readAll();
    return true;
}

FileDialogs::Choice FileDialogs::folder(QWidget *parent, const QString &title, const QString &start)
{
    // A folder call is recorded with save false and no filters, the same shape as an open call in
    // `calls`.
    if (recorder())
        return answer(false, title, {}, QString());
    QFileDialog dlg(parent, title, start);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    return exec(dlg, {});
}
