/*
 * Builds the right-aligned OK/Cancel pair: both buttons get `parent`, while the returned layout
 * has no owner until the caller adds it to its own.
 */
#include "OkCancelRow.h"

#include <QHBoxLayout>
#include <QPushButton>

OkCancelRow MakeOkCancelRow(QWidget *parent, bool okIsDefault)
{
    OkCancelRow r;
    r.ok = new QPushButton(QStringLiteral("确定 &O"), parent);
    r.ok->setObjectName(QStringLiteral("btnOK"));
    if (okIsDefault)
        r.ok->setDefault(true);
    else
        r.ok->setAutoDefault(false);
    r.cancel = new QPushButton(QStringLiteral("取消 &C"), parent);
    r.cancel->setObjectName(QStringLiteral("btnCancel"));
    // Cancel never becomes the default button, even when it has focus.
    r.cancel->setAutoDefault(false);
    r.layout = new QHBoxLayout;
    r.layout->addStretch(1);
    r.layout->addWidget(r.ok);
    r.layout->addWidget(r.cancel);
    return r;
}
