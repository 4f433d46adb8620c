/*
 * Runs a mail dialog for one document, prefilling recipient, subject and body from the mail
 * settings and the document's fields, and listing the frame's print templates. On send, the inputs
 * are checked first, then attachments are generated in a temporary folder and read into memory.
 * The message then goes to a worker thread while a local event loop keeps the window painting but
 * ignores user input. m_sending makes reject and close do nothing for that time, so the dialog
 * stays alive while the send runs. The log entry and the success message come only after the
 * worker finished without an exception.
 */
#include "SendMailDialog.h"
#include "Messages.h"
#include "PrintMenuCommands.h"
#include "ScreenFrame.h"
#include "core/DbError.h"
#include "core/DocumentWorkbook.h"
#include "core/OperationLog.h"
#include "core/PrintMenus.h"
#include "core/ReportData.h"
#include "report/PrintMenu.h"
#include "report/ReportEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <exception>
#include <thread>

namespace {
// Turns CR and LF into spaces and collapses whitespace runs, so a filled subject template stays on
// one line: "A\r\nB  C" becomes "A B C".
QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.simplified();
}
}

TfrmSendMail::TfrmSendMail(ScreenFrame *frame, const MailDocument &document, QWidget *parent)
    : QDialog(parent), m_frame(frame), m_document(document)
{
    setObjectName(QStringLiteral("TfrmSendMail"));
    setWindowTitle(QStringLiteral("发送邮件"));
    TryDb([this] { m_settings = MailSettingsStore::load(); });

    m_template = new QComboBox(this);
    m_template->setObjectName(QStringLiteral("cbbMailTemplate"));
    // Without a frame or print parameter the combo stays empty and attachments() makes no PDF;
    // each item carries its menu id as data, read back there.
    TryDb([this] {
        if (m_frame && m_frame->printParam())
            for (const PrintMenuItem &item : PrintMenus::menu(m_frame->printParam()->printID()).items)
                m_template->addItem(item.caption, item.mniId);
    });
    m_to = new QLineEdit(document.email, this);
    m_to->setObjectName(QStringLiteral("edtMailTo"));
    m_to->setPlaceholderText(QStringLiteral("多个地址用分号隔开"));
    // Only the subject is flattened; the body keeps its line breaks.
    m_subject = new QLineEdit(oneLine(MailSender::fill(m_settings.subject, document.fields)), this);
    m_subject->setObjectName(QStringLiteral("edtMailSubject"));
    m_body = new QPlainTextEdit(MailSender::fill(m_settings.body, document.fields), this);
    m_body->setObjectName(QStringLiteral("mmoMailBody"));
    m_workbook = new QCheckBox(QStringLiteral("同时附上Excel工作簿"), this);
    m_workbook->setObjectName(QStringLiteral("chkMailWorkbook"));
    m_workbook->setChecked(document.workbook);
    // The checkbox is shown only for documents that offer a workbook, and then starts checked.
    m_workbook->setVisible(document.workbook);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblMailStatus"));
    m_status->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("单据："), new QLabel(QStringLiteral("%1 %2  %3").arg(document.kindName, document.code, document.counterpart), this));
    form->addRow(QStringLiteral("收件人："), m_to);
    form->addRow(QStringLiteral("主题："), m_subject);
    form->addRow(QStringLiteral("正文："), m_body);
    form->addRow(QStringLiteral("打印模板："), m_template);
    form->addRow(QString(), m_workbook);

    m_send = new QPushButton(QStringLiteral("发送(&S)"), this);
    m_send->setObjectName(QStringLiteral("btnMailSend"));
    m_send->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    m_cancel->setObjectName(QStringLiteral("btnMailCancel"));
    // Keeps the cancel button from taking over Enter when it has focus, so Enter sends.
    m_cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);

    auto *v = new QVBoxLayout(this);
    v->addLayout(form, 1);
    v->addLayout(buttons);
    resize(560, 420);

    // The dialog closes only when send() succeeds; otherwise it stays open with what was typed.
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (send())
            accept();
    });
    // Goes through the overridden reject, which is ignored while sending.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QList<MailAttachment> TfrmSendMail::attachments()
{
    QList<MailAttachment> out;
    // The folder and its files are removed when dir goes out of scope, which is why each file's
    // bytes are read into its attachment before returning.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw DbError(QStringLiteral("无法创建临时文件夹，邮件没有发送。"));
    // chopped(5) removes the last five characters of the workbook file name, as long as ".xlsx",
    // before each attachment adds its own suffix.
    const QString base = DocumentWorkbook::fileNameFor(m_document.kindName, m_document.code).chopped(5);
    // m_frame and its print parameter are used unchecked here; that holds because the combo only
    // gets items when both exist.
    if (m_template->count() > 0) {
        const int mni = m_template->currentData().toInt();
        const ReportDocument doc = PrepareMenuTemplate(m_frame->printParam()->printID(), mni, m_frame->printParam()->datasets(), true,
                                                       ReportData::common());
        const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
        doc.exportPdf(pdf);
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("无法读取生成的 PDF 文件，邮件没有发送。"));
        out << MailAttachment{base + QStringLiteral(".pdf"), QStringLiteral("application/pdf"), f.readAll()};
    }
    // Needs both the document's offer of a workbook and the ticked checkbox.
    if (m_document.workbook && m_workbook->isChecked()) {
        const QString xlsx = dir.filePath(QStringLiteral("document.xlsx"));
        DocumentWorkbook::write(m_document.code, xlsx);
        QFile f(xlsx);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("无法读取生成的 Excel 工作簿，邮件没有发送。"));
        out << MailAttachment{base + QStringLiteral(".xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
                              f.readAll()};
    }
    // With neither attachment made, throwing stops the send: no mail goes without an attachment.
    if (out.isEmpty())
        throw DbError(QStringLiteral("没有可以发送的附件：当前没有设置打印模板，请在“报表配置”中添加。"));
    return out;
}

bool TfrmSendMail::send()
{
    MailMessage message;
    try {
        // All checks run before anything is disabled, so each early return leaves the dialog as it
        // was.
        if (const QString m = m_settings.missing(); !m.isEmpty()) {
            Messages::warn(m);
            return false;
        }
        // Any DbError thrown in this block is shown and the focus returns to the recipient field.
        message.to = MailSender::parseAddresses(m_to->text());
        message.subject = m_subject->text();
        if (message.subject.contains(QLatin1Char('\n')) || message.subject.contains(QLatin1Char('\r'))) {
            Messages::warn(QStringLiteral("邮件主题中不能有换行。"));
            return false;
        }
        message.body = m_body->toPlainText();
    } catch (const DbError &e) {
        Messages::warn(e.message());
        m_to->setFocus();
        return false;
    }

    // From here until the reset below, both buttons are disabled and reject() and closeEvent()
    // refuse to close.
    m_sending = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_status->setText(QStringLiteral("正在发送…"));
    m_send->setEnabled(false);
    m_cancel->setEnabled(false);
    QString failure;
    bool sent = false;
    // If making the attachments fails, nothing is sent and the function returns false once the
    // window is restored.
    const bool made = TryDb([&] { message.attachments = attachments(); });
    if (made) {
        // The server may take its time: the window keeps painting meanwhile.
        std::exception_ptr error;
        QEventLoop loop;
        // The worker gets its own copy of the settings; message, error and loop are captured by
        // reference and live on this stack frame until join().
        const MailSettings settings = m_settings;
        std::thread worker([&] {
            try {
                MailSender::send(settings, message);
            } catch (...) {
                // Any exception is carried back to the GUI thread as an exception_ptr.
                error = std::current_exception();
            }
            // Queued, so quit runs in the GUI thread inside loop.exec; if posted before exec
            // starts, the event still waits in the queue and ends the loop.
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // The loop ends only after the worker's last step, so join returns at once.
        worker.join();
        if (error) {
            try {
                // Rethrown to sort it: a DbError gives its message, another std::exception its
                // what() in the local 8-bit encoding.
                std::rethrow_exception(error);
            } catch (const DbError &e) {
                failure = e.message();
            } catch (const std::exception &e) {
                failure = QString::fromLocal8Bit(e.what());
            }
        } else {
            sent = true;
        }
    }
    // Runs on every path that disabled the window, whether or not attachments were made.
    QApplication::restoreOverrideCursor();
    m_sending = false;
    m_send->setEnabled(true);
    m_cancel->setEnabled(true);
    m_status->clear();
    if (!made)
        return false;
    if (!sent) {
        Messages::error(failure);
        return false;
    }
    // Logged only once the server has taken it, here on the thread that
    // owns the database connection.
    TryDb([&] { OperationLog::write(m_document.rightCode, MailDocuments::logNote(message, m_document)); });
    Messages::info(QStringLiteral("邮件已发送到 %1。").arg(message.to.join(QStringLiteral("; "))));
    return true;
}

// While sending, Esc and cancel do nothing.
void TfrmSendMail::reject()
{
    if (!m_sending)
        QDialog::reject();
}

void TfrmSendMail::closeEvent(QCloseEvent *event)
{
    // The window's close button is ignored too while sending.
    if (m_sending)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// The document callback is asked anew on each trigger, and an empty result opens nothing.
QAction *AddSendMailCommand(ScreenFrame *frame, const QString &right, std::function<std::optional<MailDocument>()> document)
{
    return AddPrintMenuCommand(frame, {"mniSendMail", QStringLiteral("发送邮件"), right, ScreenFrame::Guard::Silent, "mail-send"},
                                      [frame, right, document = std::move(document)] {
                                          const std::optional<MailDocument> d = document();
                                          if (!d)
                                              return;
                                          MailDocument doc = *d;
                                          // A document without its own right code takes the
                                          // command's right, which the operation log entry uses
                                          // after sending.
                                          if (doc.rightCode.isEmpty())
                                              doc.rightCode = right;
                                          // Shown window-modal over the frame's host without
                                          // blocking; the dialog deletes itself when closed.
                                          auto *dlg = new TfrmSendMail(frame, doc, frame->host());
                                          dlg->setAttribute(Qt::WA_DeleteOnClose);
                                          dlg->setWindowModality(Qt::WindowModal);
                                          dlg->show();
                                      });
}
