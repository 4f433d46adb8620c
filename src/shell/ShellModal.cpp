#include "ShellModal.h"

#include <QPointer>

namespace {
ShellModal::Runner &runner()
{
    static ShellModal::Runner r;
    return r;
}
}

int ShellModal::exec(QDialog *dialog)
{
    if (runner()) {
        QPointer<QDialog> d(dialog);
        const int result = runner()(dialog);
        // Dialogs that free themselves on close go now, as after exec().
        if (d && d->testAttribute(Qt::WA_DeleteOnClose) && !d->isVisible())
            d->deleteLater();
        return result;
    }
    return dialog->exec();
}

void ShellModal::setRunner(Runner r)
{
    runner() = std::move(r);
}
