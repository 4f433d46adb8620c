#pragma once
// 发送邮件: a document's chosen print template as PDF (and, for quotations
// and contracts, its Excel workbook) to the counterpart's address, which may
// be changed before sending; subject and body come from the templates of the
// mail settings filled with the document's fields. The message goes on a
// worker thread while the dialog waits; a failure is told in the system's
// words and the dialog stays open with what was typed.

#include "core/MailDocuments.h"

#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ScreenFrame;

class TfrmSendMail : public QDialog {
    Q_OBJECT
public:
    // `frame` is the screen whose print menu (PrintID and datasets) makes the PDF.
    TfrmSendMail(ScreenFrame *frame, const MailDocument &document, QWidget *parent);

    // "发送": true when the message went (the dialog then closes).
    bool send();
    const MailDocument &document() const { return m_document; }

protected:
    // While a message is on its way the window stays: its send waits in it.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The attachments as they are sent; throws on a failure to make them.
    QList<MailAttachment> attachments();

    ScreenFrame *m_frame;
    MailDocument m_document;
    MailSettings m_settings;
    QComboBox *m_template;
    QLineEdit *m_to;
    QLineEdit *m_subject;
    QPlainTextEdit *m_body;
    QCheckBox *m_workbook;
    QLabel *m_status;
    QPushButton *m_send;
    QPushButton *m_cancel;
    bool m_sending = false;
};

// Adds "发送邮件" to the print menu of `frame` (after addPrintCommand),
// asking `right` silently; `document` describes the shown document at the
// moment of sending, or tells the user why there is none and gives none.
QAction *AddSendMailCommand(ScreenFrame *frame, const QString &right, std::function<std::optional<MailDocument>()> document);
