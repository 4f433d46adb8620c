#pragma once
// Core code never opens windows. Where an operation has to tell the user
// something (a refused right), it calls this hook; the screen toolkit installs
// its message service here, tests install a recorder.

#include <QString>
#include <functional>

namespace CoreNotice {
using Handler = std::function<void(const QString &title, const QString &text)>;
void setHandler(Handler handler);
void info(const QString &text, const QString &title = QStringLiteral("提示"));
}
