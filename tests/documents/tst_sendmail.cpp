// Sending documents by e-mail, on both engines, against a small SMTP server
// of the test's own on the loopback address (tests/support/smtp_sink.py):
// the message arrives with its attachment byte for byte; a refused login,
// an unreachable server and a refused recipient each say so in Chinese and
// log nothing as sent; line breaks in addresses and subject are refused
// before anything goes; 程序设置 keeps the password owner-only and never
// shows it, and its "测试" logs in; the send dialog of the quotation editor,
// driven by typing and clicking, sends the template's PDF and the workbook
// and writes the log row with recipient and document.

#include "DocumentFixtures.h"
#include "support/ClerkInput.h"
#include "admin/MailSetPage.h"
#include "core/AppHome.h"
#include "core/DocumentWorkbook.h"
#include "core/MailDocuments.h"
#include "core/SheetReader.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/QuoteFrm.h"
#include "core/RecordSet.h"
#include "core/RegisterDefinition.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "ui/SendMailDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QDate kToday(2024, 6, 18);
const QString kUser = QStringLiteral("sales");
const QString kPassword = QStringLiteral("s3cret-口令");

// Uses /usr/bin/python3 when that file exists; otherwise it leaves "python3" to be found on the
// PATH.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// The SMTP server of one test: saves what it takes into its folder.
class Sink {
public:
    // Starts the sink script with its own temporary folder plus any extra arguments. It waits up
    // to 10 s for the process to start, then up to 15 s for its first line. "READY 40123" sets
    // m_port to 40123 via mid(6). Any other line leaves m_port at 0, which the tests'
    // QVERIFY(sink.port() > 0) rejects.
    explicit Sink(const QStringList &extra = {})
    {
        m_proc.setProgram(python());
        m_proc.setArguments(QStringList{QStringLiteral(SMTP_SINK), QStringLiteral("--dir"), m_dir.path()} + extra);
        m_proc.start();
        // If the process never starts, the port stays 0.
        if (!m_proc.waitForStarted(10000))
            return;
        QElapsedTimer t;
        t.start();
        // Polls in 200 ms steps until a whole line can be read or 15 s have passed.
        while (t.elapsed() < 15000 && !m_proc.canReadLine())
            m_proc.waitForReadyRead(200);
        // If no line ever came, readLine returns nothing, and the warning below prints the empty
        // line together with stderr.
        const QString line = QString::fromUtf8(m_proc.readLine()).trimmed();
        if (line.startsWith(QLatin1String("READY ")))
            m_port = line.mid(6).toInt();
        else
            qWarning() << "smtp sink:" << line << m_proc.readAllStandardError();
    }
    // Closes the sink's stdin, then gives it 5 s to exit before killing it and waiting up to 2 s
    // more.
    ~Sink()
    {
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(5000)) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }
    int port() const { return m_port; }
    // Lists the saved .eml files sorted by name. Their count shows whether a send delivered
    // anything at all.
    QStringList messages() const
    {
        QStringList out;
        for (const QString &n : QDir(m_dir.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
            out << QDir(m_dir.path()).filePath(n);
        return out;
    }

private:
    // m_dir is declared before m_proc, so the constructor can pass m_dir.path() to the process.
    // Destruction runs in reverse, so the process object is gone before the folder is removed.
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};

// A message taken apart by Python's own e-mail parser: headers, body and
// the attachments (saved into `into`).
QJsonObject parse(const QString &eml, const QString &into)
{
    // Reads the file with the default policy and writes each attachment under its own filename
    // into argv[2]. It prints one JSON object with subject, to, from, the X-Envelope-To header,
    // the plain body, the attachment names and the count of parser defects.
    static const char *script = R"(
import email, json, os, sys
from email import policy
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default)
names = []
for part in m.iter_attachments():
    n = part.get_filename()
    names.append(n)
    open(os.path.join(sys.argv[2], n), 'wb').write(part.get_payload(decode=True))
body = m.get_body(('plain',))
print(json.dumps({'subject': str(m['subject']), 'to': str(m['to']), 'from': str(m['from']),
                  'envelope_to': str(m['X-Envelope-To']), 'body': body.get_content() if body else '',
                  'attachments': names, 'defects': len(m.defects)}))
)";
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromUtf8(script), eml, into});
    p.waitForFinished(20000);
    // If Python fails or takes longer than 20 s, the output is not JSON and an empty object comes
    // back, so every comparison against it fails.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Listening on port 0 makes the system pick a free port. The server closes when s leaves scope, so
// nothing listens there afterwards and a connection to it fails.
int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Builds a plain, unencrypted connection to the loopback sink with the sink's user name. The
// password can be replaced, as the failure and settings tests do.
MailSettings settingsFor(int port, const QString &password = kPassword)
{
    MailSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.port = port;
    s.security = MailSettings::None;
    s.user = kUser;
    s.password = password;
    s.sender = QStringLiteral("quotes@vantor.example");
    s.senderName = QStringLiteral("万拓 销售部");
    s.subject = MailSettings::defaultSubject();
    s.body = MailSettings::defaultBody();
    return s;
}

// Counts log rows whose note starts with "发送邮件". Tests compare this count before and after a send:
// one more row on success, the same count on failure.
int sentRows()
{
    return Db::scalar(QStringLiteral("select count(*) from SysLog where LogNote like ?"), {QStringLiteral("发送邮件%")}).toInt();
}

// Returns n random bytes followed by 10 bytes of line ends and lone dots, so 300 * 1024 gives
// 307210 bytes.
QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    // Line ends and a lone dot on a line: what SMTP transfers must not change.
    b.append("\r\n.\r\n\n.\r\r\n");
    return b;
}
}

class TestSendMail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void arrivesWithAttachmentIntact();
    void failuresAreToldAndNotLogged_data();
    void failuresAreToldAndNotLogged();
    void lineBreaksAreRefused_data();
    void lineBreaksAreRefused();
    void templatesTakeTheDocumentsFields();
    void settingsKeepThePasswordAndTestLogsIn();
    void dialogSendsFromTheEditor();
    void registerSendsItsTemplate();

private:
    // The folder lives as long as the test object, so the home set in initTestCase stays valid for
    // every test.
    QTemporaryDir m_home;
    QString m_code;
};

void TestSendMail::initTestCase()
{
    VANTOR_DB_INIT();
    startWithSampleFirm(kToday);
    QVERIFY(m_home.isValid());
    AppHome::setCurrent(m_home.path());
    // Takes the first quotation code in order. The sending, failure and template tests all use it.
    m_code = Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoFlag=? order by QuoACode"), {QStringLiteral("报价单")}).toString();
    QVERIFY(!m_code.isEmpty());
}

void TestSendMail::cleanupTestCase()
{
    // Both choosers are released before the database is torn down.
    TfrmChooseGoodsForBill::release();
    TfrmChooseClientOrSupplier::release();
    TestDb::tearDown();
}

void TestSendMail::arrivesWithAttachmentIntact()
{
    // The sink only accepts this user and password.
    Sink sink({QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword});
    QVERIFY(sink.port() > 0);
    const QByteArray bytes = randomBytes(300 * 1024);
    MailMessage m;
    m.to = {QStringLiteral("buyer@example.com")};
    m.subject = QStringLiteral("报价单 %1 - 万拓（请查收）").arg(m_code);
    // The body includes a line holding only a dot. It is compared after turning CRLF into LF and
    // trimming.
    m.body = QStringLiteral("您好！\n.\n附件请查收。");
    m.attachments << MailAttachment{QStringLiteral("报价单 %1.pdf").arg(m_code), QStringLiteral("application/pdf"), bytes};
    // The log row's LogACode is expected to equal the print-right code passed here.
    MailDocument doc = MailDocuments::document(m_code, DocumentKind::quotation().rights.print);
    const int before = sentRows();
    MailDocuments::sendAndLog(settingsFor(sink.port()), m, doc);

    QCOMPARE(sink.messages().size(), 1);
    QTemporaryDir out;
    const QJsonObject parsed = parse(sink.messages().first(), out.path());
    QCOMPARE(parsed.value(QStringLiteral("subject")).toString(), m.subject);
    QCOMPARE(parsed.value(QStringLiteral("to")).toString(), QStringLiteral("buyer@example.com"));
    // X-Envelope-To is read from the saved message and shows who the server was asked to deliver
    // to, which may differ from the To header.
    QCOMPARE(parsed.value(QStringLiteral("envelope_to")).toString(), QStringLiteral("buyer@example.com"));
    QCOMPARE(parsed.value(QStringLiteral("from")).toString(), QStringLiteral("万拓 销售部 <quotes@vantor.example>"));
    // Zero defects means Python's parser found nothing malformed in the message structure.
    QCOMPARE(parsed.value(QStringLiteral("defects")).toInt(), 0);
    QCOMPARE(parsed.value(QStringLiteral("body")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(), m.body);
    QCOMPARE(parsed.value(QStringLiteral("attachments")).toArray().size(), 1);
    QFile f(QDir(out.path()).filePath(m.attachments.first().fileName));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The attachment is read back after the transfer encoding has been undone, and it must match
    // the sent bytes exactly, line ends and dots included.
    QVERIFY(f.readAll() == bytes);

    QCOMPARE(sentRows(), before + 1);
    // The newest matching row, by LogID, is the one this send wrote.
    const QVariantMap row = Db::firstRow(QStringLiteral("select * from SysLog where LogNote like ? order by LogID desc"), {QStringLiteral("发送邮件%")});
    QCOMPARE(RowValue(row, QStringLiteral("LogACode")).toString(), DocumentKind::quotation().rights.print);
    QCOMPARE(RowValue(row, QStringLiteral("LogOName")).toString(), QStringLiteral("Admin"));
    const QString note = RowValue(row, QStringLiteral("LogNote")).toString();
    QVERIFY2(note.contains(QStringLiteral("buyer@example.com")) && note.contains(m_code), qPrintable(note));
    // The log note must not carry the password.
    QVERIFY(!note.contains(kPassword));
}

void TestSendMail::failuresAreToldAndNotLogged_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    // Each row pairs a failure kind with the exact message expected. The "unreachable" text holds
    // %1, which is filled with the chosen port further down.
    QTest::newRow("wrong password") << "login" << QStringLiteral("邮件服务器拒绝登录，请检查“程序设置”中的邮件用户名和密码。");
    QTest::newRow("no server") << "unreachable" << QStringLiteral("无法连接邮件服务器 127.0.0.1:%1，请检查服务器地址、端口和网络。");
    QTest::newRow("refused recipient") << "recipient" << QStringLiteral("邮件服务器拒绝了收件人地址（nobody@example.com），邮件没有发送。");
}

void TestSendMail::failuresAreToldAndNotLogged()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    Sink sink({QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword, QStringLiteral("--reject"), QStringLiteral("nobody@example.com")});
    QVERIFY(sink.port() > 0);
    MailSettings s = settingsFor(sink.port());
    MailMessage m;
    m.to = {QStringLiteral("buyer@example.com")};
    m.subject = QStringLiteral("报价单");
    m.attachments << MailAttachment{QStringLiteral("a.pdf"), QStringLiteral("application/pdf"), QByteArray("%PDF-1.4")};
    if (failure == QLatin1String("login"))
        s.password = QStringLiteral("wrong");
    if (failure == QLatin1String("unreachable")) {
        // A port that nothing listens on, so the connection is refused.
        s.port = freePort();
        message = message.arg(s.port);
    }
    if (failure == QLatin1String("recipient"))
        m.to = {QStringLiteral("nobody@example.com")};
    const int before = sentRows();
    try {
        MailDocuments::sendAndLog(s, m, MailDocuments::document(m_code, DocumentKind::quotation().rights.print));
        // Reached only if sendAndLog returned without throwing DbError.
        QFAIL("the send fails");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), message);
        QVERIFY(!e.message().contains(kPassword));
    }
    // On failure nothing is logged and nothing reaches the sink.
    QCOMPARE(sentRows(), before);
    QCOMPARE(sink.messages().size(), 0);
}

void TestSendMail::lineBreaksAreRefused_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("senderName");
    // Each row puts CRLF or a bare LF into one of subject, recipient or sender name, followed by
    // an extra header or SMTP command.
    QTest::newRow("subject") << "buyer@example.com" << "报价\r\nBcc: spy@example.com" << "";
    QTest::newRow("subject lf") << "buyer@example.com" << "报价\nBcc: spy@example.com" << "";
    QTest::newRow("address") << "buyer@example.com>\r\nRCPT TO:<spy@example.com" << "报价" << "";
    QTest::newRow("address lf") << "buyer@example.com\nBcc: spy@example.com" << "报价" << "";
    QTest::newRow("sender name") << "buyer@example.com" << "报价" << "万拓\r\nBcc: spy@example.com";
}

void TestSendMail::lineBreaksAreRefused()
{
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QString, senderName);
    Sink sink({QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword});
    QVERIFY(sink.port() > 0);
    MailSettings s = settingsFor(sink.port());
    s.senderName = senderName;
    const int before = sentRows();
    // Typed in the dialog: the list of addresses is refused whole.
    if (to.contains(QLatin1Char('\n')))
        QVERIFY_THROWS_EXCEPTION(DbError, MailSender::parseAddresses(to));
    MailMessage m;
    m.to = {to};
    m.subject = subject;
    try {
        MailDocuments::sendAndLog(s, m, MailDocuments::document(m_code, DocumentKind::quotation().rights.print));
        QFAIL("refused");
    } catch (const DbError &e) {
        // A recipient with a break may be refused either for the line break or as an invalid
        // address, so either message passes.
        QVERIFY2(e.message().contains(QStringLiteral("换行")) || e.message().contains(QStringLiteral("不是有效的电子邮件地址")),
                 qPrintable(e.message()));
    }
    QCOMPARE(sink.messages().size(), 0);
    QCOMPARE(sentRows(), before);
}

void TestSendMail::templatesTakeTheDocumentsFields()
{
    // The document is built with an empty rights code; only its fields are used here.
    const MailDocument d = MailDocuments::document(m_code, QString());
    const QString title = RowValue(Documents::readHeader(m_code), QStringLiteral("QuoTitle")).toString();
    // Bracketed names are replaced from the document's fields, with [QuoTitle] and [quotitle] both
    // giving the title. An unknown name such as [未知] is left as written.
    QCOMPARE(MailSender::fill(QStringLiteral("[单据名称] [单据编号]：[QuoTitle] [quotitle] [未知]"), d.fields),
             QStringLiteral("报价单 %1：%2 %2 [未知]").arg(m_code, title));
    QCOMPARE(MailSender::fill(QStringLiteral("[操作员]"), d.fields), QStringLiteral("Admin"));
    QVERIFY(!MailSender::fill(QStringLiteral("[公司名称]"), d.fields).isEmpty());
    QVERIFY(MailSender::fill(MailSettings::defaultBody(), d.fields).contains(m_code));
}

void TestSendMail::settingsKeepThePasswordAndTestLogsIn()
{
    Sink sink({QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword});
    QVERIFY(sink.port() > 0);
    // The settings file is removed, so the page starts from no saved settings and the later
    // permission check sees a file this test wrote.
    QFile::remove(MailSettingsStore::path());
    Messages::Recorder messages;
    {
        MailSetPage page;
        page.findChild<QLineEdit *>(QStringLiteral("edtMailServer"))->setText(QStringLiteral("127.0.0.1"));
        auto *security = page.findChild<QComboBox *>(QStringLiteral("cbbMailSecurity"));
        // The combo index is set to the enum value, which relies on the list order following
        // MailSettings.
        security->setCurrentIndex(MailSettings::None);
        page.findChild<QSpinBox *>(QStringLiteral("edtMailPort"))->setValue(sink.port());
        auto *user = page.findChild<QLineEdit *>(QStringLiteral("edtMailUser"));
        auto *password = page.findChild<QLineEdit *>(QStringLiteral("edtMailPassword"));
        auto *sender = page.findChild<QLineEdit *>(QStringLiteral("edtMailSender"));
        QTest::keyClicks(user, kUser);
        QTest::keyClicks(password, QStringLiteral("wrong"));
        QTest::keyClicks(sender, QStringLiteral("quotes@vantor.example"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        auto *test = page.findChild<QPushButton *>(QStringLiteral("btnMailTest"));
        QTest::mouseClick(test, Qt::LeftButton);
        // The first Test click used the wrong password, so the login-refused message is the last
        // one recorded.
        QCOMPARE(messages.last(), QStringLiteral("邮件服务器拒绝登录，请检查“程序设置”中的邮件用户名和密码。"));
        password->clear();
        QVERIFY(ClerkInput::showActive(&page));
        password->setFocus();
        // kPassword holds non-ASCII characters, so it is typed through ClerkInput on a shown,
        // active page rather than with keyClicks.
        ClerkInput::typeText(password, kPassword);
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(messages.last(), QStringLiteral("已成功连接邮件服务器 127.0.0.1:%1。").arg(sink.port()));
        // Saved inside the block, so the page is destroyed before the file is checked.
        QVERIFY(page.save());
    }
    // Testing the connection only logs in; no message is delivered.
    QCOMPARE(sink.messages().size(), 0);
    // Owner-only, and the password is never put back on screen.
    QCOMPARE(QFileInfo(MailSettingsStore::path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFileDevice::Permissions());
    // The file still holds the password, even though the page below leaves its field empty.
    QCOMPARE(MailSettingsStore::load().password, kPassword);
    MailSetPage again;
    auto *password = again.findChild<QLineEdit *>(QStringLiteral("edtMailPassword"));
    QVERIFY(password->text().isEmpty());
    QCOMPARE(password->placeholderText(), QStringLiteral("已设置，留空则保持不变"));
    // settings() keeps the stored password when the field is left empty.
    QCOMPARE(again.settings().password, kPassword);
    // Peer verification is on when not set otherwise.
    QVERIFY(again.findChild<QCheckBox *>(QStringLiteral("chkMailVerifyPeer"))->isChecked());
    // Saved again without typing it: it stays; cleared: it goes.
    QVERIFY(again.save());
    QCOMPARE(MailSettingsStore::load().password, kPassword);
    again.findChild<QCheckBox *>(QStringLiteral("chkMailClearPassword"))->setChecked(true);
    QVERIFY(again.save());
    QCOMPARE(MailSettingsStore::load().password, QString());
}

void TestSendMail::dialogSendsFromTheEditor()
{
    Sink sink({QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword});
    QVERIFY(sink.port() > 0);
    MailSettingsStore::save(settingsFor(sink.port()));
    // Picks the first quotation that has a line with a nonzero ItemID.
    const QString code = Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoFlag=? and exists (select 1 from TQuos where QuosACode=QuoACode and ItemID<>0)"
                                                   " order by QuoACode"),
                                    {QStringLiteral("报价单")})
                             .toString();
    // Gives the quotation's client a stored address, which the dialog is expected to fill in.
    Db::exec(QStringLiteral("update TClient set ClientEmail=? where ClientCode=(select BillClientCode from TQuo where QuoACode=?)"),
             {QStringLiteral("stored@example.com"), code});
    const int before = sentRows();

    TfrmQuote quote(nullptr);
    QVERIFY(quote.showOnlyDocument(code));
    QAction *cmd = act(&quote, "mniSendMail");
    QVERIFY(cmd);
    auto *menu = quote.findChild<QMenu *>(QStringLiteral("pmPrint"));
    // The send command must sit in the pmPrint menu.
    QVERIFY(menu && menu->actions().contains(cmd));
    Messages::Recorder messages;
    cmd->trigger();
    auto *dlg = quote.findChild<TfrmSendMail *>(QStringLiteral("TfrmSendMail"));
    QVERIFY(dlg);
    auto *to = dlg->findChild<QLineEdit *>(QStringLiteral("edtMailTo"));
    QCOMPARE(to->text(), QStringLiteral("stored@example.com"));
    QVERIFY(dlg->findChild<QLineEdit *>(QStringLiteral("edtMailSubject"))->text().contains(code));
    QVERIFY(dlg->findChild<QCheckBox *>(QStringLiteral("chkMailWorkbook"))->isChecked());
    QVERIFY(dlg->findChild<QComboBox *>(QStringLiteral("cbbMailTemplate"))->count() > 0);
    dlg->show();
    // The user replaces the address.
    to->setFocus();
    // Ctrl+A then Delete clears the prefilled address before the new one is typed.
    QTest::keyClick(to, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(to, Qt::Key_Delete);
    QTest::keyClicks(to, QStringLiteral("buyer@example.com"));
    // The QPointer becomes null once the dialog is deleted, which the check below waits for.
    QPointer<TfrmSendMail> alive(dlg);
    QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("btnMailSend")), Qt::LeftButton);
    QCOMPARE(messages.last(), QStringLiteral("邮件已发送到 buyer@example.com。"));
    QTRY_VERIFY(alive.isNull());   // closed (and deleted) after sending

    QCOMPARE(sink.messages().size(), 1);
    QTemporaryDir out;
    const QJsonObject parsed = parse(sink.messages().first(), out.path());
    QCOMPARE(parsed.value(QStringLiteral("envelope_to")).toString(), QStringLiteral("buyer@example.com"));
    const QJsonArray names = parsed.value(QStringLiteral("attachments")).toArray();
    // Two attachments are expected, in order: the PDF from the template, then the workbook, whose
    // name must match fileNameFor.
    QCOMPARE(names.size(), 2);
    const QString pdf = QDir(out.path()).filePath(names.at(0).toString());
    const QString xlsx = QDir(out.path()).filePath(names.at(1).toString());
    QCOMPARE(names.at(1).toString(), DocumentWorkbook::fileNameFor(QStringLiteral("报价单"), code));
    QFile p(pdf);
    QVERIFY(p.open(QIODevice::ReadOnly));
    QVERIFY(p.read(5) == "%PDF-");
    const Sheet s = SheetReader::open(xlsx)->read(0);
    bool found = false;
    // Looks for the document code in column 2 of any row of the workbook's first sheet.
    for (int r = 0; r < s.rowCount() && !found; ++r)
        found = s.cell(r, 2) == code;
    QVERIFY(found);

    QCOMPARE(sentRows(), before + 1);
    const QString note = Db::scalar(QStringLiteral("select LogNote from SysLog where LogNote like ? order by LogID desc"), {QStringLiteral("发送邮件%")}).toString();
    // The note must name the recipient, the code and the .xlsx workbook.
    QVERIFY2(note.contains(QStringLiteral("buyer@example.com")) && note.contains(code) && note.contains(QStringLiteral(".xlsx")), qPrintable(note));
}

// A register's print menu sends its template to the counterpart named in
// the shown row, found by name among the clients.
void TestSendMail::registerSendsItsTemplate()
{
    Sink sink({QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword});
    QVERIFY(sink.port() > 0);
    MailSettingsStore::save(settingsFor(sink.port()));
    RegisterRegisterScreens();
    // The edit screen for the TPayAndRec register is created through the screen registry from its
    // editClass.
    const RegisterDef *def = RegisterDefs::byTable(QStringLiteral("TPayAndRec"));
    QVERIFY(def);
    std::unique_ptr<QWidget> tab(ScreenRegistry::createTab(def->editClass, nullptr));
    auto *screen = qobject_cast<RegisterEditScreen *>(tab.get());
    QVERIFY(screen);
    RecordSet *rs = screen->header();
    // The screen must open with rows and a current row.
    QVERIFY(rs->rowCount() > 0 && rs->currentRow() >= 0);
    // A row whose counterpart is one of the clients (the sample firm also
    // pays parties that are not).
    for (int r = 0; r < rs->rowCount(); ++r)
        if (Documents::counterpartNameExists(rs->value(r, QStringLiteral("PrComp")).toString())) {
            // Moves to the first row whose counterpart exists among the clients. If none does, the
            // current row stays as it was.
            rs->setCurrentRow(r);
            break;
        }
    const QString party = rs->value(rs->currentRow(), QStringLiteral("PrComp")).toString();
    const QString code = screen->currentCode();
    QVERIFY(!party.isEmpty());
    // The address is set by client name, matching how the dialog looks up the party.
    Db::exec(QStringLiteral("update TClient set ClientEmail=? where ClientName=?"), {QStringLiteral("party@example.com"), party});
    const int before = sentRows();

    QAction *cmd = act(screen, "mniSendMail");
    QVERIFY(cmd);
    Messages::Recorder messages;
    cmd->trigger();
    auto *dlg = screen->findChild<TfrmSendMail *>(QStringLiteral("TfrmSendMail"));
    QVERIFY(dlg);
    QCOMPARE(dlg->findChild<QLineEdit *>(QStringLiteral("edtMailTo"))->text(), QStringLiteral("party@example.com"));
    // Registers attach no workbook, so its checkbox is hidden.
    QVERIFY(!dlg->findChild<QCheckBox *>(QStringLiteral("chkMailWorkbook"))->isVisible());
    dlg->show();
    QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("btnMailSend")), Qt::LeftButton);
    QCOMPARE(messages.last(), QStringLiteral("邮件已发送到 party@example.com。"));
    QCOMPARE(sink.messages().size(), 1);
    QTemporaryDir out;
    const QJsonObject parsed = parse(sink.messages().first(), out.path());
    const QJsonArray names = parsed.value(QStringLiteral("attachments")).toArray();
    QCOMPARE(names.size(), 1);
    QVERIFY(names.at(0).toString().endsWith(QLatin1String(".pdf")));
    QVERIFY(parsed.value(QStringLiteral("subject")).toString().contains(code));
    QCOMPARE(sentRows(), before + 1);
    const QVariantMap row = Db::firstRow(QStringLiteral("select * from SysLog where LogNote like ? order by LogID desc"), {QStringLiteral("发送邮件%")});
    // The log row carries the register's own print-right code.
    QCOMPARE(RowValue(row, QStringLiteral("LogACode")).toString(), def->rights.print);
    QVERIFY(RowValue(row, QStringLiteral("LogNote")).toString().contains(code));
}

QTEST_MAIN(TestSendMail)
#include "tst_sendmail.moc"
