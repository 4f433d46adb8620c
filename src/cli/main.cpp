// vantorctl: set up an application home, add sample data, migrate databases,
// back up and restore, print documents, import spreadsheets.

#include "core/AppHome.h"
#include "core/DatabaseBackup.h"
#include "core/DbError.h"
#include "core/LinkDatabase.h"
#include "core/DemoData.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "core/RegisterStore.h"
#include "core/ReportData.h"
#include "core/SheetImport.h"
#include "core/SheetReader.h"
#include "core/Workbench.h"
#include "core/DocumentWorkbook.h"
#include "report/MenuTemplate.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>
#ifdef Q_OS_UNIX
#include <termios.h>
#endif

namespace {

// Declared ahead because the progress and problem helpers below write to standard error before the
// definition further down.
QTextStream &err();

// Ctrl+C during a backup, restore or compaction stops it cleanly.
volatile std::sig_atomic_t g_interrupted = 0;
// A signal handler may only store to a sig_atomic_t flag, so nothing else happens here. The
// progress callback made by consoleProgress reads the flag and returns false from then on. The
// flag is never reset.
void onInterrupt(int)
{
    g_interrupted = 1;
}

// How far long work is: a line that rewrites itself, for a person at a
// terminal. A pipe or a file gets none of it: "\r" means nothing there and
// the figures would run together with what follows.
bool g_progressOpen = false;
// -1 means no figure is shown yet. endProgress sets it back to -1, so the first percent of the
// next piece of work is printed even if it equals the last one.
int g_lastPercent = -1;

bool progressWanted()
{
    // Checked once, at the first call. Redirecting stderr later does not change the answer.
    static const bool terminal = isatty(fileno(stderr)) != 0;
    return terminal;
}

void showProgress(int percent)
{
    // Negative values and repeats print nothing. For example, reports of 42, 42 and 43 write
    // "\r42%" and then "\r43%" only.
    if (!progressWanted() || percent < 0 || percent == g_lastPercent)
        return;
    g_lastPercent = percent;
    // The carriage return puts the caret back at the start of the line, so each figure overwrites
    // the previous one.
    err() << "\r" << percent << "%";
    err().flush();
    g_progressOpen = true;
}

// Ends the progress line, so that whatever is written next starts a line.
void endProgress()
{
    // A newline is written only when a figure is on the line. The stream is flushed and the state
    // reset in any case.
    if (g_progressOpen)
        err() << "\n";
    err().flush();
    g_progressOpen = false;
    g_lastPercent = -1;
}

// A refusal or failure: always a line of its own.
void problemLine(const QString &text)
{
    // The open progress line is ended first, so "错误：" never lands right after a figure such as
    // "57%".
    endProgress();
    err() << "错误：" << text << "\n";
    err().flush();
}

// Every call installs the SIGINT and SIGTERM handlers again. The callback it returns shows the
// percent and reports true until one of those signals arrives.
DatabaseBackup::Progress consoleProgress()
{
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    return [](int percent) {
        showProgress(percent);
        return g_interrupted == 0;
    };
}

// Function-local statics make one stream per standard channel, created on first use and shared by
// every caller, so buffered text keeps its order.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// name is matched exactly by findCommand. synopsis and purpose are what printUsage prints. options
// is the whitelist that main checks each given option against.
struct Command {
    const char *name;
    const char *synopsis;
    const char *purpose;
    QStringList options;   // the options it accepts (besides --help)
};

const QList<Command> &commands()
{
    // The list is built once and lives for the whole program. findCommand hands out pointers into
    // it, and printUsage compares those pointers by identity.
    static const QList<Command> list = {
        {"init", "init    [--home DIR] [--demo]", "创建新的程序目录及数据库",
         {QStringLiteral("home"), QStringLiteral("demo")}},
        {"demo", "demo    [--home DIR] [--link CODE] [--sample] [--clients N] [--goods N] [--quotes N] [--lines N]",
         "在链接的数据库（SQLite 或 PostgreSQL）中加入示例企业（--sample，与 init --demo 相同）或生成批量示例数据",
         {QStringLiteral("home"), QStringLiteral("link"), QStringLiteral("sample"), QStringLiteral("clients"), QStringLiteral("goods"),
          QStringLiteral("quotes"), QStringLiteral("lines")}},
        {"migrate", "migrate [--home DIR] [--link CODE]", "备份后升级数据库", {QStringLiteral("home"), QStringLiteral("link")}},
        {"backup", "backup  [--home DIR] [--link CODE] --operator 操作员", "把数据库备份为 Backup 目录中的一个新文件并显示其路径",
         {QStringLiteral("home"), QStringLiteral("link"), QStringLiteral("operator")}},
        {"restore", "restore [--home DIR] [--link CODE] --operator 操作员 --file 备份文件", "先备份当前数据库，再用备份文件恢复数据库",
         {QStringLiteral("home"), QStringLiteral("link"), QStringLiteral("operator"), QStringLiteral("file")}},
        {"compact", "compact [--home DIR] [--link CODE] --operator 操作员", "压缩数据库（其他程序打开数据库时拒绝）",
         {QStringLiteral("home"), QStringLiteral("link"), QStringLiteral("operator")}},
        {"report", "report  [--home DIR] [--link CODE] --print-id N --item M --code 单据编号 --out 文件.pdf --operator 操作员",
         "用数据库中的报表模板把一张单据（工卡、标签为整份列表）输出为 PDF",
         {QStringLiteral("home"), QStringLiteral("link"), QStringLiteral("print-id"), QStringLiteral("item"), QStringLiteral("code"),
          QStringLiteral("out"), QStringLiteral("operator")}},
        {"export-document", "export-document [--home DIR] [--link CODE] --code 单据编号 --out 文件.xlsx --operator 操作员",
         "把一张报价单或合同输出为 Excel 工作簿（抬头、表头、项目及其构件、合计公式、金额大写）",
         {QStringLiteral("home"), QStringLiteral("link"), QStringLiteral("code"), QStringLiteral("out"), QStringLiteral("operator")}},
        {"import", "import  [--home DIR] [--link CODE] --operator 操作员 --grid-id N --file 文件 [--sheet 表名] [--skip-existing]",
         "按网格定义 N 的字段映射把 Excel 工作簿（.xls、.xlsx）或 CSV 文件的一个工作表导入数据表（全部导入或不导入）",
         {QStringLiteral("home"), QStringLiteral("link"), QStringLiteral("operator"), QStringLiteral("grid-id"), QStringLiteral("file"),
          QStringLiteral("sheet"), QStringLiteral("skip-existing")}},
        {"summary", "summary [--home DIR] [--link CODE] [--operator 操作员] [--date yyyy-MM-dd]",
         "以 JSON 输出工作台的各项统计数字（合同预警、应收款、每月报价与合同、收支、常报商品）",
         {QStringLiteral("home"), QStringLiteral("link"), QStringLiteral("operator"), QStringLiteral("date")}},
    };
    return list;
}

const Command *findCommand(const QString &name)
{
    for (const Command &c : commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// With only null it prints every command plus the general notes. Otherwise it prints just that
// command and the notes that concern it. For example, only pointing at import prints the import
// synopsis, the import note and the operator note, but not the summary note.
void printUsage(QTextStream &to, const Command *only)
{
    to << "用法：vantorctl <命令> [选项]\n";
    for (const Command &c : commands()) {
        if (only && only != &c)
            continue;
        to << "  " << c.synopsis << "\n      " << c.purpose << "\n";
    }
    // 10000000 and 1000 are the same bounds that the demo branch of main passes to numberOption.
    if (only && QLatin1String(only->name) == QLatin1String("demo"))
        to << "  数量 N 为 0 到 " << 10000000 << " 之间的整数；--lines 为 0 到 1000。\n"
              "  示例企业（--sample）包括客户、供应商、商品及图片、报价单、合同（附加费用、收付记录、预警）和各种登记单据；\n"
              "  数据库中已有示例企业时拒绝。\n";
    if (only && QLatin1String(only->name) == QLatin1String("import"))
        to << "  没有保存Excel字段的程序字段对应标题与其名称（程序字段）相同的列；不给 --sheet 时导入第一个工作表；\n"
              "  编号已存在的数据默认拒绝整个导入，给 --skip-existing 时跳过这些数据。\n";
    if (!only || QLatin1String(only->name) == QLatin1String("summary"))
        to << "  summary 给出 --operator 时只统计该操作员有权查看的部分和范围（需要其登录口令）；不给时统计全部单据；\n"
              "  --date 为统计所依据的“今天”，默认为当天。\n";
    if (!only || QLatin1String(only->name) == QLatin1String("backup") || QLatin1String(only->name) == QLatin1String("restore")
        || QLatin1String(only->name) == QLatin1String("compact") || QLatin1String(only->name) == QLatin1String("report")
        || QLatin1String(only->name) == QLatin1String("import") || QLatin1String(only->name) == QLatin1String("export-document"))
        to << "  backup、restore、compact、report、export-document、import 以 --operator 给出的操作员身份执行，需要其登录口令和对应的操作权限；\n"
              "  口令取自环境变量 VANTOR_PASSWORD（供脚本使用），没有该变量时在终端上询问（没有终端时为空口令）。\n";
    to << "  --help  显示本说明\n";
    to.flush();
}

// Refuses the command line: what is wrong, then the usage; exit code 2.
int usage(const QString &problem = QString(), const Command *command = nullptr)
{
    // An empty problem prints only the usage.
    if (!problem.isEmpty())
        problemLine(problem);
    // A refused command line goes to stderr with exit code 2. An explicit --help goes to stdout
    // with exit code 0.
    printUsage(err(), command);
    return 2;
}

// A whole decimal number within [min, max]; anything else is refused.
bool strictNumber(const QString &text, qint64 min, qint64 max, qint64 *value)
{
    // One to twelve ASCII digits, so signs, spaces and decimals are refused. Twelve digits always
    // fit in qint64, so toLongLong cannot overflow. "007" becomes 7, while "-1" and "+5" fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    if (!digits.match(text).hasMatch())
        return false;
    const qint64 v = text.toLongLong();
    if (v < min || v > max)
        return false;
    *value = v;
    return true;
}

// Thrown by numberOption and caught at the end of main. It becomes a usage refusal with exit 2,
// unlike DbError and ReportError, which exit with 1.
struct BadArguments {
    QString problem;
};

int numberOption(const QCommandLineParser &p, const QString &name, qint64 min, qint64 max, qint64 fallback)
{
    if (!p.isSet(name))
        return static_cast<int>(fallback);
    qint64 v = 0;
    if (!strictNumber(p.value(name), min, max, &v))
        throw BadArguments{QStringLiteral("--%1 的值“%2”无效，应为 %3 到 %4 之间的整数。").arg(name, p.value(name)).arg(min).arg(max)};
    return static_cast<int>(v);
}

// The password of the operator: VANTOR_PASSWORD when set (scripts), else
// asked on the terminal without echo; with neither, the empty password.
QString operatorPassword(const QString &name)
{
    // The variable is used whenever it is set, even when it is empty. Only its absence leads to
    // the terminal prompt.
    if (qEnvironmentVariableIsSet("VANTOR_PASSWORD"))
        return qEnvironmentVariable("VANTOR_PASSWORD");
#ifdef Q_OS_UNIX
    // When stdin is not a terminal (a pipe or a file), nothing is read and the empty password is
    // returned.
    if (!isatty(STDIN_FILENO))
        return QString();
    err() << "操作员“" << name << "”的口令：";
    err().flush();
    termios saved{};
    // If the terminal settings cannot be read, the line is still read, but with echo left on.
    const bool quiet = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH discards input typed before the switch, so only what follows the prompt
        // counts.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    // Echo is restored before anything else is written, so the terminal is not left silent.
    if (quiet)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The Enter the user typed was not echoed, so the next output needs its own line.
    err() << "\n";
    err().flush();
    return QString::fromStdString(line);
#else
    Q_UNUSED(name);
    return QString();
#endif
}

// The home of every command but init must hold program data.
void requireHome(const QString &home)
{
    // The checks run in a fixed order: a plain file in the directory's place, a path the user may
    // not read, a missing Links.db, and finally write access. The first failure throws a DbError
    // that main turns into exit 1.
    const QString shown = QDir::toNativeSeparators(home);
    const QFileInfo fi(home);
    if (fi.exists() && !fi.isDir())
        throw DbError(QStringLiteral("程序目录“%1”是一个文件，不是目录。").arg(shown));
    const QString denied = AppHome::deniedPath(home);
    if (!denied.isEmpty())
        throw DbError(QStringLiteral("没有权限读取“%1”：程序目录“%2”不允许当前用户访问。").arg(QDir::toNativeSeparators(denied), shown));
    if (!AppHome::exists(home))
        throw DbError(QStringLiteral("程序目录“%1”中没有程序数据（Links.db），请先运行 vantorctl init。").arg(shown));
    // Both the database folder and the links file must be writable.
    if (!QFileInfo(AppHome::databaseFolder(home)).isWritable() || !QFileInfo(AppHome::linksPath(home)).isWritable())
        throw DbError(QStringLiteral("程序目录“%1”不可写：没有写入权限。").arg(shown));
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets QGuiApplication start without a display. A value the user has
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AppHome::settleRuntimeFolder();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantor"));
    // Dates, sizes and numbers as the program writes them, whatever the
    // shell's language (reports made here match the program's).
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    QStringList args = app.arguments();
    // args[0] is the program path, so fewer than two entries means no command was given.
    if (args.size() < 2)
        return usage(QStringLiteral("缺少命令。"));
    const QString name = args.at(1);
    // Help is recognised before the command lookup, so "vantorctl help" prints every command and
    // exits with 0.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        printUsage(out(), nullptr);
        return 0;
    }
    const Command *command = findCommand(name);
    if (!command)
        return usage(QStringLiteral("未知的命令“%1”。").arg(name));
    // The command name is removed so the parser sees only options. Any other bare word is then
    // reported as an extra argument.
    args.removeAt(1);

    QCommandLineParser p;
    // A single-dash word such as "-home" is read as the long option "--home".
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示本说明")});
    p.addOption({QStringLiteral("home"), QStringLiteral("程序目录"), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("demo"), QStringLiteral("加入示例企业数据")});
    p.addOption({QStringLiteral("sample"), QStringLiteral("加入示例企业数据")});
    // With the default "1", link is never empty when --link is left out.
    p.addOption({QStringLiteral("link"), QStringLiteral("链接编号"), QStringLiteral("CODE"), QStringLiteral("1")});
    p.addOption({QStringLiteral("clients"), QStringLiteral("客户数量"), QStringLiteral("N")});
    p.addOption({QStringLiteral("goods"), QStringLiteral("商品数量"), QStringLiteral("N")});
    p.addOption({QStringLiteral("quotes"), QStringLiteral("报价单数量"), QStringLiteral("N")});
    p.addOption({QStringLiteral("lines"), QStringLiteral("每张报价单的明细行数"), QStringLiteral("N")});
    p.addOption({QStringLiteral("print-id"), QStringLiteral("打印菜单编号"), QStringLiteral("N")});
    p.addOption({QStringLiteral("item"), QStringLiteral("菜单项序号"), QStringLiteral("M")});
    p.addOption({QStringLiteral("code"), QStringLiteral("单据编号"), QStringLiteral("DOCUMENT")});
    p.addOption({QStringLiteral("out"), QStringLiteral("输出的文件（PDF 或 Excel 工作簿）"), QStringLiteral("FILE")});
    p.addOption({QStringLiteral("operator"), QStringLiteral("操作员"), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("file"), QStringLiteral("备份文件或要导入的文件"), QStringLiteral("FILE")});
    p.addOption({QStringLiteral("grid-id"), QStringLiteral("网格定义编号"), QStringLiteral("N")});
    p.addOption({QStringLiteral("sheet"), QStringLiteral("工作表名称"), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("skip-existing"), QStringLiteral("跳过编号已存在的数据")});
    p.addOption({QStringLiteral("date"), QStringLiteral("统计日期"), QStringLiteral("DATE")});
    // parse fails on an unknown option or an option missing its value. The unknown-option case is
    // reported by name, using the first one found.
    if (!p.parse(args)) {
        if (!p.unknownOptionNames().isEmpty())
            return usage(QStringLiteral("未知的选项 --%1。").arg(p.unknownOptionNames().first()), command);
        return usage(QStringLiteral("选项缺少取值或取值有误（%1）。").arg(p.errorText()), command);
    }
    // Help is help: it never runs the command.
    if (p.isSet(QStringLiteral("help"))) {
        printUsage(out(), command);
        return 0;
    }
    // Bare words after the command are refused, not ignored.
    if (!p.positionalArguments().isEmpty())
        return usage(QStringLiteral("多余的参数：%1").arg(p.positionalArguments().join(QLatin1Char(' '))), command);
    // The parser knows every option of every command, so each command's own whitelist is enforced
    // here. For example, "backup --demo" is refused with exit 2 before the home is touched.
    for (const QString &opt : p.optionNames()) {
        const QString longName = opt == QLatin1String("h") ? QStringLiteral("help") : opt;
        if (!command->options.contains(longName))
            return usage(QStringLiteral("命令 %1 不接受选项 --%2。").arg(name, longName), command);
    }
    const QString home = AppHome::resolve(p.value(QStringLiteral("home")));
    AppHome::setCurrent(home);
    // What works on the whole database is done as an operator who may do it.
    const QString operatorName = p.value(QStringLiteral("operator"));
    // The summary may be asked for the whole firm.
    const bool operatorOptional = name == QLatin1String("summary") && !p.isSet(QStringLiteral("operator"));
    // Any command that accepts --operator needs a name that is not blank, with whitespace alone
    // counting as blank. The one exception is summary given without --operator.
    if (command->options.contains(QStringLiteral("operator")) && operatorName.trimmed().isEmpty() && !operatorOptional)
        return usage(QStringLiteral("命令 %1 需要 --operator 给出执行它的操作员（口令取自环境变量 VANTOR_PASSWORD 或在终端上输入）。").arg(name), command);
    const QString link = p.value(QStringLiteral("link"));
    // The password is only obtained when authorise is called, so the prompt appears at the point
    // each branch checks rights, after its own argument and home checks. keepOpen is passed
    // through unchanged.
    auto authorise = [&](const QStringList &rights, bool keepOpen) {
        LinkDatabase::requireOperator(link, operatorName, operatorPassword(operatorName), rights, keepOpen);
    };

    // Every branch returns on its own. Only the three caught exception types are mapped to exit
    // codes here.
    try {
        if (name == QLatin1String("init")) {
            // init skips requireHome because it creates the home. With --demo, the sample firm
            // goes into link "1", since init does not accept --link.
            HomeSetup::create(home);
            if (p.isSet(QStringLiteral("demo"))) {
                LinkDatabase::openShared(QStringLiteral("1"));
                LinkDatabase::addSampleFirm(QDate::currentDate());
            }
            out() << "已创建程序目录：" << QDir::toNativeSeparators(home) << "\n";
            return 0;
        }
        if (name == QLatin1String("demo")) {
            DemoData::Sizes sz;
            // The counts are validated before requireHome, so a bad number is refused without
            // opening anything. Counts left out are 0, and --lines defaults to 10.
            sz.clients = numberOption(p, QStringLiteral("clients"), 0, 10000000, 0);
            sz.goods = numberOption(p, QStringLiteral("goods"), 0, 10000000, 0);
            sz.quotes = numberOption(p, QStringLiteral("quotes"), 0, 10000000, 0);
            sz.linesPerQuote = numberOption(p, QStringLiteral("lines"), 0, 1000, 10);
            requireHome(home);
            LinkDatabase::openShared(p.value(QStringLiteral("link")));
            // The database is migrated before any demo data is written.
            LinkDatabase::migrate();
            if (p.isSet(QStringLiteral("sample"))) {
                LinkDatabase::addSampleFirm(QDate::currentDate());
                out() << "已加入示例企业。\n";
                // --sample on its own stops after the sample firm. Giving --clients, --goods or
                // --quotes as well also generates bulk data. --lines alone does not count as
                // sized.
                const bool sized = p.isSet(QStringLiteral("clients")) || p.isSet(QStringLiteral("goods")) || p.isSet(QStringLiteral("quotes"));
                if (!sized)
                    return 0;
            }
            QElapsedTimer t;
            t.start();
            LinkDatabase::generateDemo(sz, QDate::currentDate(), [](int pct) { showProgress(pct); });
            endProgress();
            out() << "已生成示例数据：客户 " << sz.clients << "，商品 " << sz.goods << "，报价单 " << sz.quotes << "（每张 "
                  << sz.linesPerQuote << " 行），用时 " << QString::number(t.elapsed() / 1000.0, 'f', 1) << " 秒\n";
            return 0;
        }
        if (name == QLatin1String("migrate")) {
            requireHome(home);
            LinkDatabase::openShared(p.value(QStringLiteral("link")));
            // The versions are read around migrate, which returns the path of the backup it made,
            // or an empty string when it made none.
            const int before = LinkDatabase::schemaVersion();
            const QString backup = LinkDatabase::migrate();
            const int after = LinkDatabase::schemaVersion();
            if (!backup.isEmpty())
                out() << "已备份到：" << QDir::toNativeSeparators(backup) << "\n";
            out() << "数据库版本：" << before << " -> " << after << "\n";
            return 0;
        }
        if (name == QLatin1String("backup")) {
            requireHome(home);
            const DbTarget target = LinkDatabase::target(link);
            DatabaseBackup::Progress progress = consoleProgress();
            bool authorised = false;
            // On PostgreSQL the operator is checked before anything is copied.
            if (target.kind == DbKindPostgres) {
                authorise({QStringLiteral("S01M08")}, false);
                authorised = true;
            } else {
                // An SQLite file is readable to whoever may run this (its file
                // modes protect it), so the copy may come first: the operator is
                // checked when it is whole, before it takes its name, and a busy
                // database is waited for once, by the copy. A refusal removes it.
                progress = [&authorised, &authorise, shown = progress](int percent) {
                    // The first report of 100 or more triggers the check, once. Every report,
                    // including that one, is then passed on to the console callback captured as
                    // shown.
                    if (percent >= 100 && !authorised) {
                        authorise({QStringLiteral("S01M08")}, false);
                        authorised = true;
                    }
                    return shown(percent);
                };
            }
            // The backup takes its name only when it is whole.
            const QString file = DatabaseBackup::backupTo(target, AppHome::backupFolder(), progress);
            // Reached when the copy never reported 100. The check runs now, and on any refusal the
            // new file is deleted before the exception goes on to main's handlers.
            if (!authorised) {
                try {
                    authorise({QStringLiteral("S01M08")}, false);
                } catch (...) {
                    QFile::remove(file);
                    throw;
                }
            }
            endProgress();
            out() << QDir::toNativeSeparators(file) << "\n";
            return 0;
        }
        if (name == QLatin1String("restore")) {
            // --file is checked before the home, so a missing file option gives a usage refusal
            // with exit 2.
            const QString file = p.value(QStringLiteral("file"));
            if (file.isEmpty())
                return usage(QStringLiteral("restore 需要 --file。"), command);
            requireHome(home);
            authorise({QStringLiteral("S01M08")}, false);
            const DbTarget target = LinkDatabase::target(p.value(QStringLiteral("link")));
            // restore returns the path of the backup it takes of the current database before
            // replacing it.
            const QString safety = DatabaseBackup::restore(target, file, AppHome::backupFolder(), consoleProgress());
            endProgress();
            out() << "恢复前的数据库已备份到：" << QDir::toNativeSeparators(safety) << "\n";
            out() << "数据库已经成功恢复：" << QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) << "\n";
            return 0;
        }
        if (name == QLatin1String("compact")) {
            requireHome(home);
            authorise({QStringLiteral("S01M09")}, false);
            const DbTarget target = LinkDatabase::target(p.value(QStringLiteral("link")));
            // A size is only measured for an SQLite file. -1 marks other kinds, which get the
            // message without byte counts.
            const qint64 before = target.kind == DbKindSQLite ? QFileInfo(target.file).size() : -1;
            DatabaseBackup::compact(target, consoleProgress());
            endProgress();
            if (before >= 0)
                out() << "数据库压缩成功：" << before << " 字节 -> " << QFileInfo(target.file).size() << " 字节\n";
            else
                out() << "数据库压缩成功。\n";
            return 0;
        }
        if (name == QLatin1String("report")) {
            const QString code = p.value(QStringLiteral("code"));
            const QString outFile = p.value(QStringLiteral("out"));
            // All four options are required before any of them is parsed. --print-id accepts 0 and
            // up, while --item starts at 1.
            if (!p.isSet(QStringLiteral("print-id")) || !p.isSet(QStringLiteral("item")) || code.isEmpty() || outFile.isEmpty())
                return usage(QStringLiteral("report 需要 --print-id、--item、--code 和 --out。"), command);
            const int printId = numberOption(p, QStringLiteral("print-id"), 0, 2147483647, 0);
            const int item = numberOption(p, QStringLiteral("item"), 1, 2147483647, 1);
            requireHome(home);
            LinkDatabase::openShared(link);
            // The rights to ask for come from the print menu and the document code.
            authorise(ReportData::printRights(printId, code), true);
            // A database newer than this program is refused here too.
            LinkDatabase::migrate();
            const QList<ReportDataset> common = {ReportData::company(), ReportData::operatorData(operatorName)};
            QElapsedTimer t;
            t.start();
            // A register's document when a register prints with that PrintID, a whole list or search result
            // standing on the code's row for the list PrintIDs, else a quotation or contract.
            bool handled = false;
            // Three sources are tried in order, each reporting through handled whether it took the
            // request: a register's print datasets, then a list print, and finally the quotation
            // or contract with that code.
            QList<ReportDataset> data = RegisterStore::printDatasets(printId, code, &handled);
            if (!handled)
                data = ReportData::listPrint(printId, code, &handled);
            if (!handled)
                data = ReportData::document(code);
            const ReportDocument doc = PrepareMenuTemplate(printId, item, data, true, common);
            doc.exportPdf(outFile);
            out() << "已输出 " << doc.pageCount() << " 页到：" << QDir::toNativeSeparators(outFile) << "（用时 "
                  << QString::number(t.elapsed() / 1000.0, 'f', 2) << " 秒）\n";
            return 0;
        }
        if (name == QLatin1String("export-document")) {
            const QString code = p.value(QStringLiteral("code"));
            const QString outFile = p.value(QStringLiteral("out"));
            if (code.isEmpty() || outFile.isEmpty())
                return usage(QStringLiteral("export-document 需要 --code 和 --out。"), command);
            requireHome(home);
            LinkDatabase::openShared(link);
            // The rights of the document's editor and of its print command,
            // as the editor's own command asks them.
            authorise(ReportData::printRights(-1, code), true);
            LinkDatabase::migrate();
            DocumentWorkbook::write(code, outFile);
            out() << "已输出到：" << QDir::toNativeSeparators(outFile) << "\n";
            return 0;
        }
        if (name == QLatin1String("summary")) {
            QDate today = QDate::currentDate();
            if (p.isSet(QStringLiteral("date"))) {
                // Only the exact yyyy-MM-dd form naming a real day is accepted. Anything else,
                // such as month 13, gives a usage refusal.
                today = QDate::fromString(p.value(QStringLiteral("date")), QStringLiteral("yyyy-MM-dd"));
                if (!today.isValid())
                    return usage(QStringLiteral("--date 的值“%1”无效，应为 yyyy-MM-dd 形式的日期。").arg(p.value(QStringLiteral("date"))), command);
            }
            requireHome(home);
            WorkbenchAccess access;
            // Without --operator, no password is asked and the figures cover the whole firm.
            if (operatorOptional) {
                LinkDatabase::openShared(link);
                access = Workbench::wholeFirm();
            } else {
                // The empty rights list asks for no particular right, only the operator check
                // itself.
                authorise({}, true);
                access = Workbench::operatorAccess(operatorName);
            }
            // A database newer than this program is refused here too.
            LinkDatabase::migrate();
            const WorkbenchFigures figures = Workbench::compute(access, today);
            out() << QString::fromUtf8(QJsonDocument(Workbench::toJson(figures)).toJson(QJsonDocument::Indented));
            return 0;
        }
        if (name == QLatin1String("import")) {
            const QString file = p.value(QStringLiteral("file"));
            if (!p.isSet(QStringLiteral("grid-id")) || file.isEmpty())
                return usage(QStringLiteral("import 需要 --grid-id 和 --file。"), command);
            // The grid must be one the program offers for import, checked before the home. Its
            // offer's right is what the operator must hold.
            const int gridId = numberOption(p, QStringLiteral("grid-id"), 0, 2147483647, 0);
            // Only what the program offers to import, under the right its command asks.
            SheetImport::requireOffered(gridId);
            requireHome(home);
            authorise({SheetImport::offerFor(gridId)->right}, true);
            LinkDatabase::migrate();
            const auto reader = SheetReader::open(file);
            const QStringList names = reader->sheetNames();
            // Without --sheet the first sheet is used. A name must match exactly, and on a failed
            // match the error lists every sheet name in the file.
            const int index = p.isSet(QStringLiteral("sheet")) ? names.indexOf(p.value(QStringLiteral("sheet"))) : 0;
            if (index < 0)
                throw DbError(QStringLiteral("文件中没有名为“%1”的工作表（有：%2）。").arg(p.value(QStringLiteral("sheet")), names.join(QStringLiteral("、"))));
            const Sheet sheet = reader->read(index);
            const SheetImport::Plan plan = SheetImport::prepare(gridId, SheetImport::withCaptionHeadings(SheetImport::fields(gridId)), sheet);
            // Missing fields are only a warning on stderr. At most 12 names are shown, followed by
            // "……" when there are more.
            if (!plan.missing.isEmpty())
                err() << "注意：" << plan.missing.size() << " 个程序字段对应的Excel字段在工作表“" << sheet.name << "”中没有，这些字段不导入："
                      << plan.missing.mid(0, 12).join(QStringLiteral("、")) << (plan.missing.size() > 12 ? "……" : "") << "\n";
            const bool skip = p.isSet(QStringLiteral("skip-existing"));
            // Without --skip-existing, any existing code refuses the whole import. At most 10 row
            // and code pairs are listed, while the count shown is existingCount.
            if (!plan.existing.isEmpty() && !skip) {
                QStringList rows;
                for (const SheetImport::Plan::Existing &e : plan.existing.mid(0, 10))
                    rows << QStringLiteral("第%1行 %2").arg(e.row).arg(e.code);
                throw DbError(QStringLiteral("工作表“%1”中有 %2 条数据的编号已经存在（%3%4），没有导入任何数据；给 --skip-existing 可跳过这些数据。")
                                  .arg(sheet.name)
                                  .arg(plan.existingCount)
                                  .arg(rows.join(QStringLiteral("、")), plan.existingCount > 10 ? QStringLiteral("……") : QString()));
            }
            const DatabaseBackup::Progress percent = consoleProgress();
            QElapsedTimer t;
            t.start();
            // The row counts are turned into a percent in 64 bits, so done*100 cannot overflow.
            // For example, 250 of 1000 gives 25. A total of 0 reports 100. The callback's false
            // after Ctrl+C is passed back to run.
            const SheetImport::Result r = SheetImport::run(plan, sheet, skip, [&](int done, int total) {
                return percent(total > 0 ? int(qint64(done) * 100 / total) : 100);
            });
            endProgress();
            out() << "导入数据：" << r.imported << "条";
            if (r.skipped > 0)
                out() << "，跳过编号已存在的数据：" << r.skipped << "条";
            out() << "（用时 " << QString::number(t.elapsed() / 1000.0, 'f', 1) << " 秒）\n";
            return 0;
        }
    } catch (const BadArguments &e) {
        return usage(e.problem, command);
    } catch (const DbError &e) {
        problemLine(e.message());
        return 1;
    } catch (const ReportError &e) {
        problemLine(e.message());
        return 1;
    }
    return usage(QString(), command);
}
