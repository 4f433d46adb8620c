#pragma once
// The band report engine: a template plus named datasets give a prepared
// document. Expressions in [brackets], band conditions and group conditions
// are JavaScript; every dataset is an object under its name holding the
// current row's fields; Page and TotalPages give page numbers; SUM, COUNT, AVG,
// MIN and MAX total a band's rows; declared user functions are callable in any
// letter case.

#include "ReportDocument.h"
#include "ReportTemplate.h"
#include "core/ReportDataset.h"

#include <QVariant>
#include <functional>
#include <memory>

class Report {
public:
    using UserFunction = std::function<QVariant(const QString &name, const QVariantList &args)>;

    Report();
    ~Report();

    // Loads template bytes; an empty or damaged template throws ReportError.
    void loadTemplate(const QByteArray &bytes);
    void setTemplate(const ReportTemplate &t);
    const ReportTemplate &reportTemplate() const;

    // Registers a dataset under its name (replacing one of the same name).
    void addDataset(const ReportDataset &dataset);
    void clearDatasets();
    QStringList datasetNames() const;

    // Declares a user function, e.g. "function FloatToCnMoney(AFloat: Double): string".
    void declareFunction(const QString &declaration, const QString &category, const QString &description);
    QStringList declaredFunctions() const;
    struct FunctionInfo {
        QString name, declaration, category, description;
    };
    // What a designer lists for the template author.
    QList<FunctionInfo> functionInfos() const;
    void setUserFunction(UserFunction callback);

    // The only folder picture files are read from (file pictures and <img>
    // in rich text); a path that leaves it is refused. Without a folder no
    // picture file is read.
    void setImagesFolder(const QString &folder);

    // Limits of a whole prepare(): the scripts are interrupted after
    // `seconds`, or when the program has grown by `megabytes` since it began;
    // prepare() then throws ReportError ("报表脚本执行超时" / the memory
    // message). Values <= 0 keep the defaults.
    static constexpr int DefaultScriptSeconds = 10;
    static constexpr int DefaultScriptMegabytes = 1024;
    void setScriptLimits(int seconds, int megabytes);
    // The messages, for callers that report them.
    static QString timeoutMessage(int seconds);
    static QString memoryMessage(int megabytes);

    // Lays out the pages (clearing an earlier result). Throws ReportError with
    // the engine's message when an expression or a dataset name fails.
    ReportDocument prepare();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
