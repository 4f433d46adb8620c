/*
 * Builds a paginated ReportDocument from a report template and named datasets by running the
 * template's bracketed expressions in a QJSEngine. prepare() creates the engine, a watchdog thread
 * and the script bridge. It binds each dataset to a global script object whose properties setRow()
 * refreshes, and pre-parses every text object. It then walks the bands in order: title, each
 * master band with its headers, groups, detail rows and footers, then the summary, opening a new
 * page whenever vertical space runs out. Expressions are rewritten first, so declared functions
 * match in any case and SUM/COUNT/AVG/MIN/MAX become indexed Aggregate slots that accumulate()
 * feeds after each printed row. All per-run state lives in Private and is cleared by a guard when
 * prepare() returns or throws.
 */
#include "ReportEngine.h"
#include "ReportScriptBridge.h"
#include "ReportImages.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJSEngine>
#include <QLocale>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <zint.h>

namespace {

// Assigned to the script global TotalPages while pages are laid out, because the page count is
// unknown until the end. prepare() then replaces every occurrence inside item texts with the final
// count.
const QString kTotalPagesMark = QStringLiteral("\x01TP\x01");

// One piece of a parsed text. It is either literal text or a compiled zero-argument function; for
// a function, its source text is kept for error messages.
struct Segment {
    bool isExpr = false;
    QString literal;
    QJSValue fn;
    QString source;
};

// One SUM/COUNT/AVG/MIN/MAX call site found by rewrite(). Its position in aggs is the number that
// __report.agg(n) reads back. accumulate() feeds it only for rows of its own dataset, and
// resetScope() clears it when its scope band restarts.
struct Aggregate {
    enum Func { Sum, Count, Avg, Min, Max } func = Sum;
    QJSValue arg;            // undefined for COUNT without argument
    QString dataset;
    int scopeBand = -1;      // band holding the call
    double sum = 0;
    int count = 0;
    // Both stay invalid until the first value arrives; the aggregate bridge then reports an empty
    // string instead of a number.
    QVariant min, max;
    void reset() { sum = 0; count = 0; min = QVariant(); max = QVariant(); }
};

// Links a script property name to the column index that ReportDataset::column() returned for it.
// setRow() copies that column's value into the property.
struct FieldBinding { QString prop; int column; };

// Resident memory of the process, 0 where it cannot be read.
qint64 residentBytes()
{
    // The second field of statm is the resident page count, which is multiplied by the system page
    // size. When the file cannot be opened or has too few fields, the result is 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> f = statm.readAll().split(' ');
    return f.size() > 1 ? f.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Watches one prepare() from a thread of its own: the script engine runs on
// the caller's thread and would never see a timer. Past the time limit or the
// memory ceiling it interrupts the engine (setInterrupted is thread-safe);
// every later script call then fails and the engine reports why.
class ScriptWatchdog {
public:
    enum Reason { None, Timeout, Memory };
    // The memory ceiling is relative: the resident size at construction plus the allowance, so
    // memory used before prepare() does not count. For example, with 300 MB resident and a 200 MB
    // limit, the watchdog trips above 500 MB. m_thread is declared last, so the thread starts only
    // after every other member is initialised.
    ScriptWatchdog(QJSEngine *js, int seconds, int megabytes)
        : m_js(js), m_deadline(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)),
          m_ceiling(residentBytes() + qint64(megabytes) * 1024 * 1024), m_thread([this] { run(); })
    {
    }
    // The stop flag is set under the mutex before the wake-up, so run() sees it on its next check
    // and the join returns promptly instead of waiting for the deadline.
    ~ScriptWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Reason tripped() const { return m_reason.load(); }

private:
    // Polls every 50 ms, or earlier when woken. The deadline is checked before memory, so a run
    // that is both late and too large reports a timeout. After tripping, the loop exits, so the
    // engine is interrupted at most once.
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, std::chrono::milliseconds(50));
            if (m_stop)
                break;
            Reason r = None;
            if (std::chrono::steady_clock::now() >= m_deadline)
                r = Timeout;
            else if (const qint64 rss = residentBytes(); rss > 0 && rss > m_ceiling)
                r = Memory;
            if (r != None) {
                m_reason = r;
                m_js->setInterrupted(true);
                break;
            }
        }
    }
    // Not owned. prepare() destroys the watchdog, which joins its thread, before it resets the
    // engine.
    QJSEngine *m_js;
    const std::chrono::steady_clock::time_point m_deadline;
    const qint64 m_ceiling;
    // Written once by the watchdog thread and read from the engine thread, hence atomic.
    std::atomic<Reason> m_reason{None};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

// Per-run copy of one dataset. It holds the global script object named after the dataset, the
// fields copied into that object, and the current row, which is -1 when the dataset is empty.
struct DatasetState {
    ReportDataset data;
    QJSValue object;
    QList<FieldBinding> bindings;
    bool allFields = false;
    int row = -1;
};

} // namespace

// Holds settings that persist across runs (template, datasets, functions, limits, images folder)
// next to state that prepare() rebuilds and clears on every run.
struct Report::Private {
    // Shared with each produced ReportDocument. setTemplate() swaps in a new pointer rather than
    // editing the old template, so documents already returned keep the template they were built
    // from.
    QSharedPointer<ReportTemplate> tmpl = QSharedPointer<ReportTemplate>::create();
    QList<ReportDataset> datasets;
    QStringList functions;       // canonical names
    QList<Report::FunctionInfo> functionInfos;
    UserFunction callback;
    QString imagesFolder;
    int scriptSeconds = Report::DefaultScriptSeconds;
    int scriptMegabytes = Report::DefaultScriptMegabytes;
    // Non-null only while prepare() runs; checkWatchdog() does nothing otherwise.
    ScriptWatchdog *watchdog = nullptr;

    // Prepare-time state
    std::unique_ptr<QJSEngine> js;
    ReportScriptBridge *bridge = nullptr;
    // Cache of compiled expressions, keyed by band number and source text. The band is part of the
    // key because rewrite() picks an aggregate's default dataset from the band.
    QHash<QString, QJSValue> compiled;
    // Keyed by the address of each object inside the template. This works because tmpl is not
    // replaced while prepare() runs.
    QHash<const ReportObject *, QList<Segment>> texts;
    QHash<QString, int> dsIndex;
    QList<DatasetState> states;
    QList<Aggregate> aggs;
    ReportDocument doc;
    int pageNo = 0;
    // Layout cursor in template units: the next free vertical position on the current page.
    // bodyBottom is the lowest point that body bands may reach before the page footers.
    double y = 0;
    double bodyBottom = 0;
    // Stays false until a body band is placed. Overflow page breaks require it, so a band taller
    // than the page body is still printed once instead of breaking pages forever.
    bool pageHasContent = false;
    QList<int> activeHeaders;    // column headers of the dataset being printed
    // A master band printed in columns: the column the next row takes, and
    // the top and height of the row of columns being filled.
    int column = 0;
    double rowTop = 0;
    double rowHeight = 0;
    int currentBand = -1;

    const ReportTemplate &t() const { return *tmpl; }

    QString rewrite(const QString &expr, int band);
    QJSValue compile(const QString &expr, int band);
    QList<Segment> parseText(const QString &text, int band);
    QJSValue call(const QJSValue &fn, const QString &source);
    void checkWatchdog() const;
    QString objectLabel(const ReportObject &obj) const;
    void checkRichText(const ReportObject &obj, const QString &html) const;
    QString evalText(const ReportObject &obj);
    bool evalBool(const QString &expr, int band);
    void bindDatasets();
    void setRow(int ds, int row);
    int datasetOf(const QString &name, int band) const;
    void accumulate(const QString &dataset);
    void resetScope(int band);
    QString formatValue(const QJSValue &v, const QString &format);
    double measure(const ReportObject &obj, const QString &text) const;
    QList<ReportItem> renderBand(int band, double *height);
    void placeBand(int band);
    void placeInColumns(int band);
    void emitBand(int band, const QList<ReportItem> &items, double height, double top);
    void startPage();
    void endPage();
    void printData(int band);
    QList<int> bandsOf(ReportBand::Type type, const QString &dataset = QString(), bool anyDataset = false) const;
    void makeBarcode(ReportItem &item, const ReportObject &obj, const QString &data);
    void makePicture(ReportItem &item, QList<ReportItem> &extra, const ReportObject &obj);
};

Report::Report() : d(new Private) {}
Report::~Report() = default;

void Report::loadTemplate(const QByteArray &bytes)
{
    setTemplate(ReportTemplate::fromJson(bytes));
}

void Report::setTemplate(const ReportTemplate &t)
{
    d->tmpl = QSharedPointer<ReportTemplate>::create(t);
}

const ReportTemplate &Report::reportTemplate() const
{
    return *d->tmpl;
}

// A dataset with the same name replaces the earlier one and keeps its position. Otherwise it is
// appended. This order later becomes the order of the per-run states.
void Report::addDataset(const ReportDataset &dataset)
{
    for (ReportDataset &ds : d->datasets)
        if (ds.name() == dataset.name()) {
            ds = dataset;
            return;
        }
    d->datasets.append(dataset);
}

void Report::clearDatasets()
{
    d->datasets.clear();
}

QStringList Report::datasetNames() const
{
    QStringList n;
    for (const ReportDataset &ds : d->datasets)
        n << ds.name();
    return n;
}

// The name comes from a leading "function name" when one is present, otherwise from the whole
// trimmed declaration. A second declaration whose name differs only in letter case is ignored. For
// example, after "function Foo(a)", a declaration of "FOO" adds nothing, and "Foo" stays the
// canonical spelling that rewrite() substitutes.
void Report::declareFunction(const QString &declaration, const QString &category, const QString &description)
{
    static const QRegularExpression re(QStringLiteral("^\\s*function\\s+([A-Za-z_][A-Za-z0-9_]*)"));
    const auto m = re.match(declaration);
    const QString name = m.hasMatch() ? m.captured(1) : declaration.trimmed();
    if (d->functions.contains(name, Qt::CaseInsensitive))
        return;
    d->functions << name;
    d->functionInfos.append({name, declaration, category, description});
}

QList<Report::FunctionInfo> Report::functionInfos() const
{
    return d->functionInfos;
}

QStringList Report::declaredFunctions() const
{
    return d->functions;
}

void Report::setUserFunction(UserFunction callback)
{
    d->callback = std::move(callback);
}

void Report::setImagesFolder(const QString &folder)
{
    d->imagesFolder = folder;
}

void Report::setScriptLimits(int seconds, int megabytes)
{
    // Zero or negative values fall back to the defaults rather than removing a limit.
    d->scriptSeconds = seconds > 0 ? seconds : DefaultScriptSeconds;
    d->scriptMegabytes = megabytes > 0 ? megabytes : DefaultScriptMegabytes;
}

QString Report::timeoutMessage(int seconds)
{
    return QStringLiteral("报表脚本执行超时：超过 %1 秒仍未完成，已停止生成报表。").arg(seconds);
}

QString Report::memoryMessage(int megabytes)
{
    return QStringLiteral("报表脚本占用内存超过上限（%1 MB），已停止生成报表。").arg(megabytes);
}

// Turns a tripped watchdog into a ReportError. It is called straight after each evaluate or call,
// because an interrupted engine returns an error value that would otherwise be reported as a fault
// in the expression.
void Report::Private::checkWatchdog() const
{
    if (!watchdog)
        return;
    switch (watchdog->tripped()) {
    case ScriptWatchdog::Timeout:
        throw ReportError(Report::timeoutMessage(scriptSeconds));
    case ScriptWatchdog::Memory:
        throw ReportError(Report::memoryMessage(scriptMegabytes));
    case ScriptWatchdog::None:
        break;
    }
}

// ---------------------------------------------------------------- expressions

QString Report::Private::rewrite(const QString &expr, int band)
{
    // Runs two passes. The first respells calls to declared functions in their canonical case. The
    // second registers an Aggregate for each total and replaces the call with __report.agg(index).
    QString s = expr;
    // Declared functions are matched in any letter case.
    if (!functions.isEmpty()) {
        static const QRegularExpression call(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*\\("));
        QString out;
        int last = 0;
        auto it = call.globalMatch(s);
        while (it.hasNext()) {
            const auto m = it.next();
            QString canonical;
            // Declared names never differ only in case, so at most one of them matches the
            // captured identifier.
            for (const QString &f : functions)
                if (f.compare(m.captured(1), Qt::CaseInsensitive) == 0)
                    canonical = f;
            // A method of an object ("x.floattocnmoney(") is not ours.
            const bool member = m.capturedStart(1) > 0 && s.at(m.capturedStart(1) - 1) == QLatin1Char('.');
            if (canonical.isEmpty() || member)
                continue;
            // Only the identifier is replaced; the text between matches is copied unchanged. For
            // example, with "Foo" declared, "foo (x)+1" becomes "Foo (x)+1".
            out += s.mid(last, m.capturedStart(1) - last) + canonical;
            last = m.capturedEnd(1);
        }
        out += s.mid(last);
        s = out;
    }
    // Totals: SUM(expr[, "数据集"]) and friends become calls into the engine.
    static const QRegularExpression aggRe(QStringLiteral("\\b(SUM|COUNT|AVG|MIN|MAX)\\s*\\("));
    // Each pass searches again from the start because the replacement shifts every later offset.
    // The loop ends because __report.agg( no longer matches the pattern.
    for (;;) {
        const auto m = aggRe.match(s);
        if (!m.hasMatch())
            break;
        int depth = 1;
        int i = m.capturedEnd();
        QList<int> commas;
        QChar quote;
        // Scans to the matching close parenthesis, skipping quoted text. Commas at depth 1
        // separate the optional dataset argument. For example, in SUM(a.x, "Orders") the value
        // text is "a.x" and the dataset is Orders.
        for (; i < s.size() && depth > 0; ++i) {
            const QChar c = s.at(i);
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) quote = c;
            else if (c == QLatin1Char('(')) ++depth;
            else if (c == QLatin1Char(')')) --depth;
            else if (c == QLatin1Char(',') && depth == 1) commas << i;
        }
        if (depth != 0)
            throw ReportError(QStringLiteral("表达式“%1”出错：%2 缺少右括号。").arg(expr, m.captured(1)));
        const int close = i - 1;
        const int argStart = m.capturedEnd();
        const int argEnd = commas.isEmpty() ? close : commas.first();
        Aggregate a;
        const QString fn = m.captured(1);
        a.func = fn == QLatin1String("SUM") ? Aggregate::Sum : fn == QLatin1String("COUNT") ? Aggregate::Count
               : fn == QLatin1String("AVG") ? Aggregate::Avg : fn == QLatin1String("MIN") ? Aggregate::Min : Aggregate::Max;
        const QString argText = s.mid(argStart, argEnd - argStart).trimmed();
        // The argument is compiled on its own with band -1, so accumulate() can re-run it for each
        // row against whatever row is bound at that moment.
        if (!argText.isEmpty())
            a.arg = compile(argText, -1);
        else if (a.func != Aggregate::Count)
            throw ReportError(QStringLiteral("表达式“%1”出错：%2 缺少参数。").arg(expr, fn));
        if (!commas.isEmpty()) {
            QString ds = s.mid(commas.first() + 1, close - commas.first() - 1).trimmed();
            if (ds.size() >= 2 && (ds.startsWith(QLatin1Char('"')) || ds.startsWith(QLatin1Char('\''))))
                ds = ds.mid(1, ds.size() - 2);
            a.dataset = ds;
        }
        // The dataset is chosen in order: an explicit second argument, then the dataset of the
        // band holding the call, then the dataset of the first MasterData band. Band -1 skips the
        // middle step.
        if (a.dataset.isEmpty() && band >= 0)
            a.dataset = t().bands.at(band).dataset;
        if (a.dataset.isEmpty())
            for (const ReportBand &b : t().bands)
                if (b.type == ReportBand::MasterData) {
                    a.dataset = b.dataset;
                    break;
                }
        // scopeBand decides when the total restarts. For example, a SUM in a group footer restarts
        // when resetScope() is called for that footer at the start of each group.
        a.scopeBand = band;
        aggs.append(a);
        // The whole call, arguments included, is replaced by a reference to the slot just
        // appended, whose index is aggs.size() - 1.
        s = s.left(m.capturedStart()) + QStringLiteral("__report.agg(%1)").arg(aggs.size() - 1) + s.mid(close + 1);
    }
    return s;
}

QJSValue Report::Private::compile(const QString &expr, int band)
{
    // The key joins the band number and the source with a separator character, so the same text in
    // different bands compiles separately.
    const QString key = QString::number(band) + QLatin1Char('\x02') + expr;
    auto found = compiled.constFind(key);
    if (found != compiled.constEnd())
        return *found;
    const QString body = rewrite(expr, band);
    // Wrapping the expression in a function lets each call read the row globals as they are at
    // that moment. The newline before ")" keeps a trailing // comment in the expression from
    // swallowing the closing parenthesis.
    QJSValue fn = js->evaluate(QStringLiteral("(function(){ return (%1\n); })").arg(body));
    // Checked before isError(), so an interrupted engine reports the timeout or memory message
    // rather than a script error.
    checkWatchdog();
    if (fn.isError())
        throw ReportError(QStringLiteral("表达式“%1”出错：%2").arg(expr, fn.toString()));
    compiled.insert(key, fn);
    return fn;
}

// Splits text into literal runs and bracketed expressions. Brackets may nest and quoted text is
// skipped, so "[a['x]']]" yields the single expression a['x]']. An unmatched "[" throws, and each
// expression is compiled immediately, so syntax errors surface here.
QList<Segment> Report::Private::parseText(const QString &text, int band)
{
    QList<Segment> out;
    int i = 0;
    QString lit;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('[')) {
            int depth = 1;
            int j = i + 1;
            QChar quote;
            for (; j < text.size(); ++j) {
                const QChar x = text.at(j);
                if (!quote.isNull()) {
                    if (x == quote) quote = QChar();
                    continue;
                }
                if (x == QLatin1Char('"') || x == QLatin1Char('\'')) quote = x;
                else if (x == QLatin1Char('[')) ++depth;
                else if (x == QLatin1Char(']') && --depth == 0) break;
            }
            if (j >= text.size())
                throw ReportError(QStringLiteral("文本“%1”出错：缺少右方括号“]”。").arg(text));
            if (!lit.isEmpty()) {
                out.append({false, lit, QJSValue(), QString()});
                lit.clear();
            }
            const QString src = text.mid(i + 1, j - i - 1);
            out.append({true, QString(), compile(src, band), src});
            i = j + 1;
        } else {
            lit += c;
            ++i;
        }
    }
    if (!lit.isEmpty())
        out.append({false, lit, QJSValue(), QString()});
    return out;
}

QJSValue Report::Private::call(const QJSValue &fn, const QString &source)
{
    // Calls the compiled function with no arguments; errors are reported with the original source
    // text, not the rewritten body.
    QJSValue v = QJSValue(fn).call();
    checkWatchdog();
    if (v.isError())
        throw ReportError(QStringLiteral("表达式“%1”出错：%2").arg(source, v.toString()));
    return v;
}

// Whole numbers below 1e15 print with no decimal part. Other values get six decimals with trailing
// zeros trimmed, and NaN or infinity prints as empty. For example, 2.5 prints as "2.5", and
// 3.0000000001 prints as "3" because it lies within 1e-9 of 3.
static QString plainNumber(double v)
{
    if (std::isnan(v) || std::isinf(v))
        return QString();
    if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e15)
        return QString::number(qint64(std::llround(v)));
    QString s = QString::number(v, 'f', 6);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// A "number:" pattern is split into a prefix before the first # or 0, a core, and a suffix after
// the last one. Digits after "." in the core set the decimals, and any comma turns on grouping.
// For example, "$#,##0.0#" with 1234.5 gives "1,234.50"; the final "#" allows one trailing zero to
// be dropped, giving "$1,234.5".
QString Report::Private::formatValue(const QJSValue &v, const QString &format)
{
    if (v.isUndefined() || v.isNull())
        return QString();
    if (format.startsWith(QLatin1String("number:"))) {
        const QString pat = format.mid(7);
        bool ok = v.isNumber();
        double n = v.toNumber();
        // Non-numeric values are parsed as text. Blank text prints as empty, and unparsable text
        // prints unchanged.
        if (!ok) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QString();
            n = s.toDouble(&ok);
            if (!ok)
                return v.toString();
        }
        const int first = pat.indexOf(QRegularExpression(QStringLiteral("[#0]")));
        const int lastIdx = pat.lastIndexOf(QRegularExpression(QStringLiteral("[#0]")));
        const QString prefix = first < 0 ? QString() : pat.left(first);
        const QString suffix = lastIdx < 0 ? QString() : pat.mid(lastIdx + 1);
        const QString core = first < 0 ? pat : pat.mid(first, lastIdx - first + 1);
        const int dot = core.indexOf(QLatin1Char('.'));
        const int decimals = dot < 0 ? 0 : int(core.size() - dot - 1);
        // A fixed US English locale makes the output use "." and "," whatever the system locale
        // is.
        QLocale loc(QLocale::English, QLocale::UnitedStates);
        if (!core.contains(QLatin1Char(',')))
            loc.setNumberOptions(QLocale::OmitGroupSeparator);
        QString s = loc.toString(n, 'f', decimals);
        // "#" decimals are optional: drop trailing zeros they allow.
        if (dot >= 0) {
            int optional = int(core.size()) - 1;
            int dropped = 0;
            while (optional > dot && core.at(optional) == QLatin1Char('#') && s.endsWith(QLatin1Char('0'))) {
                s.chop(1);
                --optional;
                ++dropped;
            }
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        // When every digit is zero, the minus sign is removed. For example, -0.001 formatted with
        // "0.00" would otherwise show as "-0.00".
        if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QLatin1Char(',')).remove(QLatin1Char('.')).count(QLatin1Char('0')) == s.size() - 1
            - s.count(QLatin1Char(',')) - s.count(QLatin1Char('.')))
            s.remove(0, 1);   // no "-0.00"
        return prefix + s + suffix;
    }
    if (format.startsWith(QLatin1String("date:"))) {
        const QString s = v.isDate() ? v.toDateTime().toString(Qt::ISODate) : v.toString();
        // Only the first ten characters are read as an ISO date. The rest of the format string is
        // a QDate pattern, and a value that is not a valid date prints unchanged.
        const QDate date = QDate::fromString(s.left(10), Qt::ISODate);
        return date.isValid() ? date.toString(format.mid(5)) : s;
    }
    if (v.isNumber())
        return plainNumber(v.toNumber());
    // Booleans print as two fixed words instead of true/false.
    if (v.isBool())
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    return v.toString();
}

QString Report::Private::evalText(const ReportObject &obj)
{
    const QList<Segment> &segs = texts[&obj];
    QString out;
    for (const Segment &s : segs)
        out += s.isExpr ? formatValue(call(s.fn, s.source), obj.format) : s.literal;
    return out;
}

bool Report::Private::evalBool(const QString &expr, int band)
{
    // Uses script truthiness, so 0, an empty string, null and undefined all count as false.
    const QJSValue v = call(compile(expr, band), expr);
    return v.toBool();
}

// ---------------------------------------------------------------- datasets

void Report::Private::bindDatasets()
{
    // Only the fields that expressions name are copied into the row objects;
    // a dataset read by index ("报价列表['X']") gets every field.
    QString all;
    // Joins every expression-bearing string in the template into one text, which is then scanned
    // for references of the form Name.field.
    for (const ReportBand &b : t().bands) {
        all += b.condition + QLatin1Char('\n') + b.printIf + QLatin1Char('\n');
        for (const ReportObject &o : b.objects)
            all += o.text + QLatin1Char('\n') + o.hideIf + QLatin1Char('\n') + o.field + QLatin1Char('\n');
    }
    QJSValue global = js->globalObject();
    for (int i = 0; i < states.size(); ++i) {
        DatasetState &st = states[i];
        st.object = js->newObject();
        // Each dataset becomes a global script object named after the dataset; setRow() keeps its
        // properties in step with the current row.
        global.setProperty(st.data.name(), st.object);
        const QString escaped = QRegularExpression::escape(st.data.name());
        // The name is escaped so it matches literally, and spaces are allowed around the dot. Each
        // distinct field name is bound only once.
        const QRegularExpression re(escaped + QStringLiteral("\\s*\\.\\s*([A-Za-z_][A-Za-z0-9_]*)"));
        QSet<QString> seen;
        auto it = re.globalMatch(all);
        while (it.hasNext()) {
            const QString f = it.next().captured(1);
            if (seen.contains(f))
                continue;
            seen.insert(f);
            st.bindings.append({f, st.data.column(f)});
        }
        // Any indexed access such as Name[...] binds every column as well, because the field being
        // read cannot be known in advance.
        if (all.contains(QRegularExpression(escaped + QStringLiteral("\\s*\\[")))) {
            st.allFields = true;
            for (int c = 0; c < st.data.columns().size(); ++c)
                st.bindings.append({st.data.columns().at(c), c});
        }
        // Starts at the dataset's own current row, clamped into range, or at -1 when the dataset
        // has no rows.
        setRow(i, st.data.rowCount() > 0 ? qBound(0, st.data.current(), st.data.rowCount() - 1) : -1);
    }
}

// Copies the bound columns of one row into the dataset's script object. Numeric types become
// script numbers, booleans stay booleans, byte arrays are exposed as empty strings, and null
// values become empty strings.
void Report::Private::setRow(int ds, int row)
{
    DatasetState &st = states[ds];
    st.row = row;
    for (const FieldBinding &b : st.bindings) {
        const QVariant v = st.data.value(row, b.column);
        switch (v.typeId()) {
        case QMetaType::Double: case QMetaType::Float:
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
            st.object.setProperty(b.prop, v.toDouble());
            break;
        case QMetaType::Bool:
            st.object.setProperty(b.prop, v.toBool());
            break;
        case QMetaType::QByteArray:
            st.object.setProperty(b.prop, QString());
            break;
        default:
            st.object.setProperty(b.prop, v.isNull() ? QString() : v.toString());
        }
    }
}

int Report::Private::datasetOf(const QString &name, int band) const
{
    // Throws with a 1-based band number so the message matches what a template author counts.
    const int i = dsIndex.value(name, -1);
    if (i < 0)
        throw ReportError(QStringLiteral("第 %1 个数据带使用的数据集“%2”不存在。").arg(band + 1).arg(name));
    return i;
}

// Called after a row of the dataset has been placed. COUNT only counts. SUM and AVG treat a
// non-numeric value as 0. MIN and MAX compare numbers as numbers and any other value as its
// string.
void Report::Private::accumulate(const QString &dataset)
{
    for (Aggregate &a : aggs) {
        if (a.dataset != dataset)
            continue;
        ++a.count;
        if (a.func == Aggregate::Count)
            continue;
        const QJSValue v = call(a.arg, QStringLiteral("SUM/COUNT/AVG/MIN/MAX"));
        if (a.func == Aggregate::Sum || a.func == Aggregate::Avg) {
            double n = v.toNumber();
            if (std::isnan(n)) n = 0;
            a.sum += n;
        } else {
            const QVariant x = v.isNumber() ? QVariant(v.toNumber()) : QVariant(v.toString());
            auto less = [](const QVariant &l, const QVariant &r) {
                return QVariant::compare(l, r) == QPartialOrdering::Less;
            };
            if (!a.min.isValid() || less(x, a.min)) a.min = x;
            if (!a.max.isValid() || less(a.max, x)) a.max = x;
        }
    }
}

void Report::Private::resetScope(int band)
{
    // Clears every total whose call sits in the given band.
    for (Aggregate &a : aggs)
        if (a.scopeBand == band)
            a.reset();
}

// ---------------------------------------------------------------- layout

double Report::Private::measure(const ReportObject &obj, const QString &text) const
{
    // Rich text is laid out in a QTextDocument at 96 px per inch, about 3.78 px per mm. The result
    // is converted back to template units, and the font size falls back to the template's default
    // when the object sets none.
    if (obj.type == ReportObject::RichText) {
        const double pxPerMm = 96.0 / 25.4;
        ConfinedTextDocument doc(imagesFolder);
        QFont f = ReportDocument::fontFor(obj, t());
        f.setPointSizeF(obj.font.size > 0 ? obj.font.size : t().fontSize);
        doc.setDefaultFont(f);
        doc.setDocumentMargin(obj.padding * pxPerMm);
        doc.setHtml(text);
        doc.setTextWidth(obj.width * pxPerMm);
        return doc.size().height() / pxPerMm;
    }
    if (text.isEmpty())
        return 0;
    // Plain text is laid out with widths multiplied by 100, and the summed line heights are
    // divided by 100, using the font that fontFor() returns. For example, a 50-unit-wide object
    // with 2 units of padding gets a line width of 4600, and the padding is added back to the
    // height.
    const QFont font = ReportDocument::fontFor(obj, t());
    QTextLayout layout(text, font);
    QTextOption opt;
    opt.setWrapMode(obj.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(opt);
    const double w = qMax(1.0, (obj.width - 2 * obj.padding) * 100.0);
    double h = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(w);
        h += line.height();
    }
    layout.endLayout();
    return h / 100.0 + 2 * obj.padding;
}

void Report::Private::makeBarcode(ReportItem &item, const ReportObject &obj, const QString &data)
{
    // Empty data produces no bars and raises no error.
    if (data.isEmpty())
        return;
    zint_symbol *sym = ZBarcode_Create();
    // "qr" selects QR Code and "ean13" selects EAN; any other value falls back to Code 128.
    sym->symbology = obj.symbology == QLatin1String("qr") ? BARCODE_QRCODE
                   : obj.symbology == QLatin1String("ean13") ? BARCODE_EANX : BARCODE_CODE128;
    sym->input_mode = UNICODE_MODE;
    if (!obj.showText)
        sym->show_hrt = 0;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym, reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
    // Zint codes from ZINT_ERROR upward are failures, and lower codes are warnings that still
    // produce a symbol. The error text is copied before the symbol is deleted because it belongs
    // to the symbol.
    if (rc >= ZINT_ERROR || !sym->vector) {
        const QString why = QString::fromLatin1(sym->errtxt);
        ZBarcode_Delete(sym);
        throw ReportError(QStringLiteral("条码“%1”无法生成：%2").arg(data, why));
    }
    const double vw = sym->vector->width, vh = sym->vector->height;
    // Scales the vector output to the object's box. A QR code uses the smaller factor on both axes
    // so it stays square. For example, a 30×20 box around a 25-unit symbol gives 1.2 and 0.8, and
    // both become 0.8.
    double sx = obj.width / vw, sy = obj.height / vh;
    if (sym->symbology == BARCODE_QRCODE)
        sx = sy = qMin(sx, sy);
    for (zint_vector_rect *r = sym->vector->rectangles; r; r = r->next)
        item.bars.append(QRectF(r->x * sx, r->y * sy, r->width * sx, r->height * sy));
    for (zint_vector_string *s = sym->vector->strings; s; s = s->next)
        item.barTexts.append({QString::fromUtf8(reinterpret_cast<const char *>(s->text)), QPointF(s->x * sx, s->y * sy), s->fsize * sy * 0.9});
    ZBarcode_Delete(sym);
}

QString Report::Private::objectLabel(const ReportObject &obj) const
{
    // Finds the object by address inside the template, so messages give its 1-based band and
    // position, or its name when it has one.
    for (int b = 0; b < t().bands.size(); ++b) {
        const QList<ReportObject> &objects = t().bands.at(b).objects;
        for (int j = 0; j < objects.size(); ++j)
            if (&objects.at(j) == &obj)
                return obj.name.isEmpty() ? QStringLiteral("第 %1 个数据带的第 %2 个对象").arg(b + 1).arg(j + 1)
                                          : QStringLiteral("第 %1 个数据带的对象“%2”").arg(b + 1).arg(obj.name);
    }
    return obj.name.isEmpty() ? QStringLiteral("报表对象") : QStringLiteral("对象“%1”").arg(obj.name);
}

void Report::Private::checkRichText(const ReportObject &obj, const QString &html) const
{
    // Only text containing "<" is checked. Laying out the text makes the confined document load
    // its pictures, and the first path it refused is reported.
    if (!html.contains(QLatin1String("<"), Qt::CaseInsensitive))
        return;
    ConfinedTextDocument doc(imagesFolder);
    doc.setHtml(html);
    doc.setTextWidth(qMax(1.0, obj.width * 96.0 / 25.4));
    doc.size();   // lays out the text, which loads its pictures
    if (!doc.refused().isEmpty())
        throw ReportError(QStringLiteral("%1的图片“%2”不在程序目录的 Images 文件夹中，不能读取。").arg(objectLabel(obj), doc.refused().first()));
}

// There are three sources. "file" loads from the images folder. "field" reads image bytes from
// Dataset.field at that dataset's current row. Any other source reads the default logo field from
// the default dataset.
void Report::Private::makePicture(ReportItem &item, QList<ReportItem> &extra, const ReportObject &obj)
{
    QByteArray bytes;
    if (obj.source == QLatin1String("file")) {
        if (obj.file.isEmpty())
            return;
        const QString path = ReportImages::confined(imagesFolder, obj.file);
        if (path.isEmpty())
            throw ReportError(QStringLiteral("%1的图片文件“%2”不在程序目录的 Images 文件夹中，不能读取。").arg(objectLabel(obj), obj.file));
        item.image = QImage(path);
        return;
    }
    QString ds = QStringLiteral("企业资料"), field = QStringLiteral("CnCnLogo");
    if (obj.source == QLatin1String("field")) {
        const int dot = obj.field.indexOf(QLatin1Char('.'));
        if (dot < 0)
            throw ReportError(QStringLiteral("图片字段“%1”应写作“数据集.字段”。").arg(obj.field));
        ds = obj.field.left(dot);
        field = obj.field.mid(dot + 1);
    }
    const int i = dsIndex.value(ds, -1);
    if (i < 0)
        throw ReportError(QStringLiteral("图片使用的数据集“%1”不存在。").arg(ds));
    const DatasetState &st = states.at(i);
    bytes = st.data.value(st.row, field).toByteArray();
    if (!bytes.isEmpty())
        item.image = QImage::fromData(bytes);
    // Only the "logo" source gets a fallback mark: a filled square, sized by the smaller side of
    // the box, holding the first two characters of the short name, or of the full name when no
    // short name is set.
    if (item.image.isNull() && obj.source == QLatin1String("logo")) {
        // No logo stored: a plain mark with the company's short name keeps the letterhead whole.
        // A firm without a name gets no mark: an empty profile prints no invented logo.
        QString abbr = st.data.value(st.row, QStringLiteral("CoCnAbridge")).toString().trimmed();
        if (abbr.isEmpty())
            abbr = st.data.value(st.row, QStringLiteral("CoCnName")).toString().trimmed();
        if (abbr.isEmpty())
            return;
        ReportItem mark;
        mark.kind = ReportItem::Rect;
        const double side = qMin(obj.width, obj.height);
        mark.rect = QRectF(obj.left, obj.top, side, side);
        mark.fill = QColor(0x1f, 0x4e, 0x8c);
        mark.text = abbr.left(2);
        extra.append(mark);
    }
}

// Builds a band's items in band-relative coordinates. The height starts at the band's height and
// grows to the bottom of any stretched text. GrowToBand items are extended afterwards, and
// fallback marks are appended after all the band's own items.
QList<ReportItem> Report::Private::renderBand(int bandIndex, double *height)
{
    const ReportBand &band = t().bands.at(bandIndex);
    currentBand = bandIndex;
    QList<ReportItem> items;
    QList<ReportItem> extra;
    double h = band.height;
    QList<int> growToBand;
    for (const ReportObject &obj : band.objects) {
        // Each object's hideIf is evaluated with the band's own aggregate scope, against the rows
        // bound at that moment.
        if (!obj.hideIf.isEmpty() && evalBool(obj.hideIf, bandIndex))
            continue;
        ReportItem item;
        item.style = &obj;
        item.rect = QRectF(obj.left, obj.top, obj.width, obj.height);
        switch (obj.type) {
        case ReportObject::Text:
        case ReportObject::RichText:
            item.kind = obj.type == ReportObject::Text ? ReportItem::Text : ReportItem::RichText;
            item.text = evalText(obj);
            if (obj.type == ReportObject::RichText)
                checkRichText(obj, item.text);
            // Stretching only grows an object: a measured need smaller than the designed height
            // leaves the height unchanged.
            if (obj.stretch != ReportObject::NoStretch) {
                const double need = measure(obj, item.text);
                if (need > item.rect.height())
                    item.rect.setHeight(need);
                h = qMax(h, item.rect.bottom());
            }
            break;
        case ReportObject::Line:
            item.kind = ReportItem::Line;
            break;
        case ReportObject::Rect:
            item.kind = ReportItem::Rect;
            break;
        case ReportObject::Picture:
            item.kind = ReportItem::Image;
            makePicture(item, extra, obj);
            break;
        case ReportObject::Barcode:
            item.kind = ReportItem::Barcode;
            makeBarcode(item, obj, evalText(obj));
            break;
        }
        if (obj.stretch == ReportObject::GrowToBand)
            growToBand << int(items.size());
        items.append(item);
    }
    // Applied after the loop because the band's final height is known only once every object has
    // been measured.
    for (int i : growToBand)
        items[i].rect.setBottom(h);
    items += extra;
    *height = h;
    return items;
}

// Shifts items by the left margin and the given top, and appends them to the last page, so
// startPage() must already have run.
void Report::Private::emitBand(int, const QList<ReportItem> &items, double, double top)
{
    ReportPage &page = doc.pages.last();
    for (ReportItem it : items) {
        it.rect.translate(t().marginLeft, top);
        page.items.append(it);
    }
}

// Returns band indices in template order. With anyDataset false, only bands whose dataset equals
// the argument match, so an empty argument selects bands without a dataset.
QList<int> Report::Private::bandsOf(ReportBand::Type type, const QString &dataset, bool anyDataset) const
{
    QList<int> out;
    for (int i = 0; i < t().bands.size(); ++i) {
        const ReportBand &b = t().bands.at(i);
        if (b.type == type && (anyDataset || b.dataset == dataset))
            out << i;
    }
    return out;
}

// The order matters: add the page, set Page, reset page-scoped totals, reserve the footers, then
// place page headers, dataset-free column headers and the repeating headers of the dataset being
// printed. pageHasContent stays false afterwards, so headers alone never trigger another page
// break.
void Report::Private::startPage()
{
    doc.pages.append(ReportPage());
    ++pageNo;
    js->globalObject().setProperty(QStringLiteral("Page"), pageNo);
    for (int b : bandsOf(ReportBand::PageFooter, QString(), true))
        resetScope(b);
    for (int b : bandsOf(ReportBand::PageHeader, QString(), true))
        resetScope(b);
    y = t().marginTop;
    double footer = 0;
    for (int b : bandsOf(ReportBand::PageFooter, QString(), true))
        footer += t().bands.at(b).height;
    // Reserves the designed height of every page footer, including footers that printIf will later
    // skip.
    bodyBottom = t().paperHeight() - t().marginBottom - footer;
    pageHasContent = false;
    for (int b : bandsOf(ReportBand::PageHeader, QString(), true)) {
        const ReportBand &band = t().bands.at(b);
        if (pageNo == 1 && !band.printOnFirstPage)
            continue;
        if (!band.printIf.isEmpty() && !evalBool(band.printIf, b))
            continue;
        double h = 0;
        const auto items = renderBand(b, &h);
        emitBand(b, items, h, y);
        y += h;
    }
    for (int b : bandsOf(ReportBand::ColumnHeader, QString())) {
        double h = 0;
        const auto items = renderBand(b, &h);
        emitBand(b, items, h, y);
        y += h;
    }
    for (int b : activeHeaders) {
        double h = 0;
        const auto items = renderBand(b, &h);
        emitBand(b, items, h, y);
        y += h;
    }
}

// Stacks the page footers from bodyBottom by their designed heights, which are the same heights
// startPage() reserved, even when a footer stretched while rendering.
void Report::Private::endPage()
{
    double top = bodyBottom;
    for (int b : bandsOf(ReportBand::PageFooter, QString(), true)) {
        const ReportBand &band = t().bands.at(b);
        if (!band.printIf.isEmpty() && !evalBool(band.printIf, b))
            continue;
        double h = 0;
        const auto items = renderBand(b, &h);
        emitBand(b, items, h, top);
        top += band.height;
    }
}

// Steps run in this order: reset the column, check printIf, force a page for startNewPage, render,
// and break the page on overflow. A band is rendered again after the break so that Page and
// page-scoped totals reflect the new page.
void Report::Private::placeBand(int b)
{
    // Any other band starts below the row of columns being filled.
    column = 0;
    const ReportBand &band = t().bands.at(b);
    if (!band.printIf.isEmpty() && !evalBool(band.printIf, b))
        return;
    if (band.startNewPage && pageHasContent) {
        endPage();
        startPage();
    }
    double h = 0;
    QList<ReportItem> items = renderBand(b, &h);
    // The 1e-6 tolerance keeps rounding in summed heights from pushing a band that fits exactly
    // onto the next page.
    if (y + h > bodyBottom + 1e-6 && pageHasContent) {
        endPage();
        startPage();
        items = renderBand(b, &h);   // again, so that page numbers are the new page's
    }
    emitBand(b, items, h, y);
    y += h;
    pageHasContent = true;
}

// Column width is the page body width divided by the band's column count. Only the first column of
// a row can break the page, and later columns share rowTop. For example, with 3 columns on a
// 180-unit body, the third row item shifts right by 120. y tracks the tallest item in the row.
void Report::Private::placeInColumns(int b)
{
    const ReportBand &band = t().bands.at(b);
    if (!band.printIf.isEmpty() && !evalBool(band.printIf, b))
        return;
    double h = 0;
    QList<ReportItem> items = renderBand(b, &h);
    if (column == 0) {
        if (y + h > bodyBottom + 1e-6 && pageHasContent) {
            endPage();
            startPage();
            items = renderBand(b, &h);
        }
        rowTop = y;
        rowHeight = 0;
    }
    const double width = (t().paperWidth() - t().marginLeft - t().marginRight) / band.columns;
    for (ReportItem &it : items)
        it.rect.translate(column * width, 0);
    emitBand(b, items, h, rowTop);
    rowHeight = qMax(rowHeight, h);
    y = rowTop + rowHeight;
    column = (column + 1) % band.columns;
    pageHasContent = true;
}

// For each DetailData band whose master is this dataset, detail rows are first grouped by the
// string form of their key. A missing key column throws only when the dataset actually has rows.
void Report::Private::printData(int master)
{
    const ReportBand &mb = t().bands.at(master);
    const int ds = datasetOf(mb.dataset, master);
    const int rows = states.at(ds).data.rowCount();
    const QList<int> headers = bandsOf(ReportBand::ColumnHeader, mb.dataset);
    const QList<int> footers = bandsOf(ReportBand::DataFooter, mb.dataset);
    const QList<int> groupHeaders = bandsOf(ReportBand::GroupHeader, mb.dataset);
    QList<int> groupFooters = bandsOf(ReportBand::GroupFooter, mb.dataset);
    std::reverse(groupFooters.begin(), groupFooters.end());   // listed inner first, paired outer first
    struct Detail { int band; int ds; int masterCol; QHash<QString, QList<int>> rowsByKey; };
    QList<Detail> details;
    for (int b : bandsOf(ReportBand::DetailData, QString(), true)) {
        const ReportBand &db = t().bands.at(b);
        if (db.master != mb.dataset)
            continue;
        Detail det{b, datasetOf(db.dataset, b), states.at(ds).data.column(db.masterKey), {}};
        const ReportDataset &dd = states.at(det.ds).data;
        const int keyCol = dd.column(db.detailKey);
        if (det.masterCol < 0 && rows > 0)
            throw ReportError(QStringLiteral("第 %1 个数据带的关联字段“%2”在数据集“%3”中不存在。").arg(b + 1).arg(db.masterKey, mb.dataset));
        if (keyCol < 0 && dd.rowCount() > 0)
            throw ReportError(QStringLiteral("第 %1 个数据带的关联字段“%2”在数据集“%3”中不存在。").arg(b + 1).arg(db.detailKey, db.dataset));
        for (int r = 0; r < dd.rowCount(); ++r)
            det.rowsByKey[dd.value(r, keyCol).toString()].append(r);
        details.append(det);
    }
    // Data and group footer totals restart before the first row. A dataset with no rows prints
    // none of its headers, groups or footers.
    for (int b : footers) resetScope(b);
    for (int b : groupFooters) resetScope(b);
    if (rows == 0)
        return;
    // A header never stays alone at the foot of a page.
    double headerHeight = mb.height;
    // The master band's height is included so that at least one data row fits below the headers.
    for (int b : headers)
        headerHeight += t().bands.at(b).height;
    if (y + headerHeight > bodyBottom + 1e-6 && pageHasContent) {
        endPage();
        startPage();
    }
    for (int b : headers)
        placeBand(b);
    // Repeating headers are registered only after their first placement, so startPage() reprints
    // them only on later pages.
    for (int b : headers)
        if (t().bands.at(b).repeat)
            activeHeaders << b;
    QList<QJSValue> groupValues;
    for (int r = 0; r < rows; ++r) {
        setRow(ds, r);
        int changed = groupHeaders.size();
        QList<QJSValue> values;
        // Every group condition is evaluated, and changed becomes the outermost group whose value
        // differs, or 0 on the first row. For example, with groups [region, city], when only the
        // city changes, changed is 1 and only the city footer and header print.
        for (int g = 0; g < groupHeaders.size(); ++g) {
            const QString &cond = t().bands.at(groupHeaders.at(g)).condition;
            values << call(compile(cond, groupHeaders.at(g)), cond);
            if (changed == groupHeaders.size() && (r == 0 || !values.last().strictlyEquals(groupValues.at(g))))
                changed = g;
        }
        // Footers of the closing groups print innermost first, with the previous row bound, so
        // their expressions see the last row of the group.
        if (r > 0 && changed < groupHeaders.size()) {
            setRow(ds, r - 1);
            for (int g = groupHeaders.size() - 1; g >= changed; --g)
                if (g < groupFooters.size())
                    placeBand(groupFooters.at(g));
            setRow(ds, r);
        }
        // Headers print outer to inner, and the paired footer's totals restart as each group
        // opens.
        for (int g = changed; g < groupHeaders.size(); ++g) {
            if (g < groupFooters.size())
                resetScope(groupFooters.at(g));
            placeBand(groupHeaders.at(g));
        }
        groupValues = values;
        // The block is measured by rendering without emitting, which also moves the detail
        // datasets' current rows. It moves to a new page only when it is under 80% of the body.
        // For example, with a 250-unit body, a 190-unit block moves and a 210-unit block does not.
        if (mb.keepTogether && pageHasContent) {
            // The row and its detail rows go to the next page together when
            // they fit on a page of their own.
            double need = 0;
            renderBand(master, &need);
            for (const Detail &det : details) {
                const auto it = det.rowsByKey.constFind(states.at(ds).data.value(r, det.masterCol).toString());
                if (it == det.rowsByKey.constEnd())
                    continue;
                for (int dr : *it) {
                    setRow(det.ds, dr);
                    double h = 0;
                    renderBand(det.band, &h);
                    need += h;
                }
            }
            double room = bodyBottom - t().marginTop;
            if (y + need > bodyBottom + 1e-6 && need < room * 0.8) {
                endPage();
                startPage();
            }
        }
        if (mb.columns > 1)
            placeInColumns(master);
        else
            placeBand(master);
        // accumulate() runs after the master band is placed, so a total shown in the master band
        // covers only the rows before the current one.
        accumulate(mb.dataset);
        for (const Detail &det : details) {
            const QString key = states.at(ds).data.value(r, det.masterCol).toString();
            const auto it = det.rowsByKey.constFind(key);
            if (it == det.rowsByKey.constEnd())
                continue;
            for (int dr : *it) {
                setRow(det.ds, dr);
                placeBand(det.band);
                accumulate(t().bands.at(det.band).dataset);
            }
        }
    }
    // Column layout ends here so footers start below the last row. Repeating headers are cleared
    // before the data footers, so a page break inside the footers does not repeat them.
    column = 0;
    for (int g = groupHeaders.size() - 1; g >= 0; --g)
        if (g < groupFooters.size())
            placeBand(groupFooters.at(g));
    activeHeaders.clear();
    for (int b : footers)
        placeBand(b);
}

ReportDocument Report::prepare()
{
    Private &p = *d;
    // Whatever happens, the script engine of this run goes away with it.
    struct Cleanup {
        Private &p;
        ~Cleanup()
        {
            p.doc = ReportDocument();
            p.states.clear();
            p.compiled.clear();
            p.texts.clear();
            p.aggs.clear();
            p.js.reset();
            delete p.bridge;
            p.bridge = nullptr;
        }
    } cleanup{p};
    p.js.reset(new QJSEngine);
    p.js->installExtensions(QJSEngine::ConsoleExtension);
    // Stopped (and joined) before the engine goes: declared after the cleanup.
    ScriptWatchdog watchdog(p.js.get(), p.scriptSeconds, p.scriptMegabytes);
    p.watchdog = &watchdog;
    // Declared after the watchdog, so it is destroyed first and clears the pointer before the
    // watchdog object goes away.
    struct Unwatch {
        Private &p;
        ~Unwatch() { p.watchdog = nullptr; }
    } unwatch{p};
    p.bridge = new ReportScriptBridge;
    // The C++ side owns the bridge, so the engine never deletes it; Cleanup deletes it explicitly.
    QJSEngine::setObjectOwnership(p.bridge, QJSEngine::CppOwnership);
    p.js->globalObject().setProperty(QStringLiteral("__report"), p.js->newQObject(p.bridge));
    // Both callbacks capture p by reference and are used only while the engine of this run exists.
    p.bridge->callFunction = [&p](const QString &name, const QVariantList &args) {
        return p.callback ? p.callback(name, args) : QVariant();
    };
    p.bridge->aggregate = [&p](int id) -> QVariant {
        if (id < 0 || id >= p.aggs.size())
            return QVariant();
        const Aggregate &a = p.aggs.at(id);
        switch (a.func) {
        case Aggregate::Sum: return a.sum;
        case Aggregate::Count: return a.count;
        // An average over zero rows is 0, and MIN or MAX with no rows yields an empty string.
        case Aggregate::Avg: return a.count ? a.sum / a.count : 0.0;
        case Aggregate::Min: return a.min.isValid() ? a.min : QVariant(QString());
        case Aggregate::Max: return a.max.isValid() ? a.max : QVariant(QString());
        }
        return QVariant();
    };
    for (const QString &f : p.functions)
        p.js->evaluate(QStringLiteral("function %1(){ return __report.call(\"%1\", Array.prototype.slice.call(arguments)); }").arg(f));
    p.compiled.clear();
    p.texts.clear();
    p.aggs.clear();
    p.states.clear();
    p.dsIndex.clear();
    p.activeHeaders.clear();
    p.doc = ReportDocument();
    p.doc.reportTemplate = p.tmpl;
    p.doc.imagesFolder = p.imagesFolder;
    p.pageNo = 0;
    for (const ReportDataset &ds : p.datasets) {
        // States follow the order of the datasets, and dsIndex maps each name to its position.
        p.dsIndex.insert(ds.name(), int(p.states.size()));
        p.states.append(DatasetState{ds, QJSValue(), {}, false, -1});
    }
    p.js->globalObject().setProperty(QStringLiteral("Page"), 1);
    p.js->globalObject().setProperty(QStringLiteral("TotalPages"), kTotalPagesMark);
    p.bindDatasets();

    const ReportTemplate &t = *p.tmpl;
    // Every band's dataset, and every detail band's master, is checked, and every text is parsed
    // before layout begins. Missing datasets and bracket or syntax errors therefore throw before
    // any page is built.
    for (int b = 0; b < t.bands.size(); ++b) {
        const ReportBand &band = t.bands.at(b);
        if (!band.dataset.isEmpty())
            p.datasetOf(band.dataset, b);
        if (band.type == ReportBand::DetailData)
            p.datasetOf(band.master, b);
        for (const ReportObject &o : band.objects)
            if (o.type == ReportObject::Text || o.type == ReportObject::RichText || o.type == ReportObject::Barcode)
                p.texts.insert(&o, p.parseText(o.text, b));
    }

    // Layout order: the first page, title bands, each master band in template order, summary
    // bands, then the closing footers of the last page.
    p.startPage();
    for (int b : p.bandsOf(ReportBand::ReportTitle, QString(), true))
        p.placeBand(b);
    for (int b = 0; b < t.bands.size(); ++b)
        if (t.bands.at(b).type == ReportBand::MasterData)
            p.printData(b);
    for (int b : p.bandsOf(ReportBand::Summary, QString(), true))
        p.placeBand(b);
    p.endPage();

    // The count is known only now; the marker is replaced only inside item texts.
    const QString total = QString::number(p.doc.pages.size());
    for (ReportPage &page : p.doc.pages)
        for (ReportItem &it : page.items)
            if (it.text.contains(kTotalPagesMark))
                it.text.replace(kTotalPagesMark, total);
    return p.doc;
}
