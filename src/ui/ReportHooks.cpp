/*
 * Plugs the program's message box and file dialogs into the report engine's hooks: errors go to
 * Messages::error, and save/open prompts go to FileDialogs.
 */
#include "ReportHooks.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "report/ReportServices.h"

void InstallReportServices()
{
    ReportServices::setErrorSink([](const QString &m) { Messages::error(m); });
    ReportServices::setSaveChooser([](QWidget *parent, const QString &title, const QStringList &filters, const QString &defaultName,
                                      const QString &defaultSuffix, int *filterIndex) {
        const FileDialogs::Choice c = FileDialogs::save(parent, title, QString(), filters, defaultName, defaultSuffix);
        // The chosen filter index is reported even when the dialog is cancelled, but only if the
        // caller passed a place for it.
        if (filterIndex)
            *filterIndex = c.filterIndex;
        // An empty file name tells the report engine the user cancelled.
        return c.accepted ? c.fileName : QString();
    });
    ReportServices::setOpenChooser([](QWidget *parent, const QString &title, const QStringList &filters) {
        const FileDialogs::Choice c = FileDialogs::open(parent, title, QString(), filters);
        return c.accepted ? c.fileName : QString();
    });
}
