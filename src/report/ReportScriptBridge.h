#pragma once
// Calls from report expressions back into the engine (user functions, totals).

#include <QObject>
#include <QVariant>
#include <functional>

class ReportScriptBridge : public QObject {
    Q_OBJECT
public:
    std::function<QVariant(const QString &, const QVariantList &)> callFunction;
    std::function<QVariant(int)> aggregate;
    Q_INVOKABLE QVariant call(const QString &name, const QVariantList &args)
    {
        return callFunction ? callFunction(name, args) : QVariant();
    }
    Q_INVOKABLE QVariant agg(int id) { return aggregate ? aggregate(id) : QVariant(); }
};
