/*
 * Process-wide hooks through which the screens replace the report engine's message, file and modal
 * dialogs. Each setter stores a callback in a global, and each service function calls the stored
 * callback when one is set, otherwise a plain Qt dialog. Setting an empty function brings back the
 * Qt default.
 */
#include "ReportServices.h"
#include "ReportDocument.h"
#include "ReportPreview.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
// These globals live for the whole process, and every report and preview shares them.
ReportServices::ErrorSink g_error;
ReportServices::SaveChooser g_save;
ReportServices::OpenChooser g_open;
ReportServices::PreviewRunner g_preview;
ReportServices::DialogRunner g_dialog;
}

void ReportServices::setErrorSink(ErrorSink sink) { g_error = std::move(sink); }
void ReportServices::setSaveChooser(SaveChooser chooser) { g_save = std::move(chooser); }
void ReportServices::setOpenChooser(OpenChooser chooser) { g_open = std::move(chooser); }
void ReportServices::setPreviewRunner(PreviewRunner runner) { g_preview = std::move(runner); }
void ReportServices::setDialogRunner(DialogRunner runner) { g_dialog = std::move(runner); }

int ReportServices::execDialog(QDialog *dialog)
{
    // The preview and print dialogs both run through here, so a runner installed once covers both.
    return g_dialog ? g_dialog(dialog) : dialog->exec();
}

void ReportServices::showError(const QString &message)
{
    if (g_error)
        g_error(message);
    else
        QMessageBox::critical(nullptr, QStringLiteral("错误"), message);
}

QString ReportServices::chooseSaveFile(QWidget *parent, const QString &title, const QStringList &filters, const QString &defaultName,
                                       const QString &defaultSuffix, int *filterIndex)
{
    if (g_save)
        return g_save(parent, title, filters, defaultName, defaultSuffix, filterIndex);
    QString selected;
    const QString f = QFileDialog::getSaveFileName(parent, title, defaultName, filters.join(QStringLiteral(";;")), &selected);
    if (filterIndex)
        *filterIndex = qMax(0, int(filters.indexOf(selected)));
    return f;
}

QString ReportServices::chooseOpenFile(QWidget *parent, const QString &title, const QStringList &filters)
{
    if (g_open)
        return g_open(parent, title, filters);
    return QFileDialog::getOpenFileName(parent, title, QString(), filters.join(QStringLiteral(";;")));
}

void ReportServices::showPreview(const ReportDocument &document, QWidget *parent)
{
    if (g_preview) {
        g_preview(document, parent);
        return;
    }
    ReportPreview preview(document, parent);
    // Run through execDialog so an installed dialog runner also controls the default preview
    // window.
    execDialog(&preview);
}
