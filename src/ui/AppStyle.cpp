/*
 * Keeps one applier in a function-local static; apply() calls it when one is set, and otherwise
 * returns an empty string.
 */
#include "AppStyle.h"

namespace {
AppStyle::Applier &applier()
{
    static AppStyle::Applier a;
    return a;
}
}

void AppStyle::setApplier(Applier a)
{
    applier() = std::move(a);
}

QString AppStyle::apply(const QString &styleName)
{
    return applier() ? applier()(styleName) : QString();
}
