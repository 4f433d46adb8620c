#pragma once
// What the report engine needs from the screens: showing an error, choosing a
// file to write and showing a preview. The screen toolkit sits above the
// engine, so it installs its message and file-dialog services here at start-up
// (InstallReportServices); until then plain Qt dialogs serve.

#include <QStringList>
#include <functional>

class QDialog;
class QWidget;
class ReportDocument;

namespace ReportServices {
using ErrorSink = std::function<void(const QString &message)>;
// Returns the chosen file (empty when cancelled) and the 0-based filter index.
using SaveChooser = std::function<QString(QWidget *parent, const QString &title, const QStringList &filters,
                                          const QString &defaultName, const QString &defaultSuffix, int *filterIndex)>;
using OpenChooser = std::function<QString(QWidget *parent, const QString &title, const QStringList &filters)>;
using PreviewRunner = std::function<void(const ReportDocument &document, QWidget *parent)>;
// Runs a modal window of the engine (the preview window, the print dialog) in
// place of exec(); returns its result.
using DialogRunner = std::function<int(QDialog *dialog)>;

void setErrorSink(ErrorSink sink);
void setSaveChooser(SaveChooser chooser);
void setOpenChooser(OpenChooser chooser);
void setPreviewRunner(PreviewRunner runner);   // empty: the preview window
void setDialogRunner(DialogRunner runner);     // empty: exec()

void showError(const QString &message);
QString chooseSaveFile(QWidget *parent, const QString &title, const QStringList &filters, const QString &defaultName,
                       const QString &defaultSuffix, int *filterIndex);
QString chooseOpenFile(QWidget *parent, const QString &title, const QStringList &filters);
void showPreview(const ReportDocument &document, QWidget *parent);
int execDialog(QDialog *dialog);
}
