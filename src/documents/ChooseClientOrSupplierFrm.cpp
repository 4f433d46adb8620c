/*
 * Keeps one counterpart picker for the program and runs it: instance() makes it on first use, and
 * choose() prepares it, drops it down and, once it has closed, opens the merge screen if a merge
 * was asked for. The context menu's two merge actions record a search text in m_mergeText and
 * reject the picker. choose() picks that text up only after dropDown returns, so the merge screen
 * opens once the picker is gone. handBack() maps the current counterpart row to the header's
 * column names.
 */
#include "ChooseClientOrSupplierFrm.h"

#include "core/Documents.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {
const QString kMergeScreen = QStringLiteral("TfrmMergeClientOrSupplier");

GridColumn column(const char *field, const char *caption, int width)
{
    GridColumn c;
    c.field = QLatin1String(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    // Every column is read-only: the grid is only for choosing.
    c.readOnly = true;
    return c;
}
} // namespace

namespace {
QPointer<TfrmChooseClientOrSupplier> &thePicker()
{
    // A QPointer goes null when the picker is deleted, so instance() then builds a new one.
    static QPointer<TfrmChooseClientOrSupplier> one;
    return one;
}
} // namespace

TfrmChooseClientOrSupplier *TfrmChooseClientOrSupplier::instance()
{
    QPointer<TfrmChooseClientOrSupplier> &one = thePicker();
    if (!one) {
        one = new TfrmChooseClientOrSupplier;
        // Freed at application quit unless release() deleted it first, in which case the pointer
        // is already null.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, one.data(), &QObject::deleteLater);
    }
    return one;
}

void TfrmChooseClientOrSupplier::release()
{
    // Deleting through a null pointer does nothing, so release() with no picker made has no
    // effect.
    delete thePicker().data();
}

QVariantMap TfrmChooseClientOrSupplier::choose(QWidget *anchor)
{
    TfrmChooseClientOrSupplier *p = instance();
    p->prepare();
    const bool chosen = p->dropDown(anchor);
    // The duplicate search opens once the picker has closed.
    if (!p->m_mergeText.isNull()) {
        const QString text = p->m_mergeText;
        p->m_mergeText = QString();
        if (QWidget *screen = ScreenRegistry::openTab(kMergeScreen))
            QMetaObject::invokeMethod(screen, "searchFor", Q_ARG(QString, text));
    }
    return chosen ? p->chosen() : QVariantMap();
}

TfrmChooseClientOrSupplier::TfrmChooseClientOrSupplier(QWidget *parent)
    : DocumentPicker({"TfrmChooseClientOrSupplier", QStringLiteral("选择往来单位"), "edtClientKey",
                      QStringLiteral("往来名称、企业法人或联系人的一部分"), "cdsClient", "dbgrdhClient", -1,
                      QStringLiteral("候选内容为空，请通过查询或新建往来单位后再试。"),
                      QStringLiteral("没有找到符合查询内容的往来单位。")},
                     parent)
{
    // Styled without a stored layout: the common colouring and four columns.
    grid()->setColumns({column("ClientCode", "往来编号", 90), column("ClientName", "往来名称", 260),
                        column("ClientContact", "主要联系人", 100), column("ClientLegal", "企业法人", 100)});
    m_menu = frame()->make<QMenu>("pmClient");
    QAction *byKey = m_menu->addAction(QStringLiteral("合并往来[关键字]"));
    byKey->setObjectName(QStringLiteral("mniMergeByKey"));
    QAction *byRow = m_menu->addAction(QStringLiteral("合并往来[当前项]"));
    byRow->setObjectName(QStringLiteral("mniMergeByRow"));
    connect(byKey, &QAction::triggered, this, [this] { mergeSearch(true); });
    connect(byRow, &QAction::triggered, this, [this] { mergeSearch(false); });
    grid()->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid()->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->exec(grid()->view()->viewport()->mapToGlobal(pos)); });
    resize(620, 360);
}

void TfrmChooseClientOrSupplier::prepare()
{
    forgetChoice();
    // Clears a merge request left over from the last run.
    m_mergeText = QString();
    // The rows of the current statement again (every counterpart at first).
    TryDb([this] {
        // The last search is run again and the grid rebound, so the rows shown are current.
        runSearch(lastSearch());
        grid()->setRecordSet(counterparts());
    });
    key()->setFocus();
}

void TfrmChooseClientOrSupplier::runSearch(const QString &text)
{
    Documents::searchCounterparts(counterparts(), text);
}

QVariantMap TfrmChooseClientOrSupplier::handBack() const
{
    auto field = [this](const char *name) { return counterparts()->fieldValue(QLatin1String(name)); };
    return {{QStringLiteral("ClientName"), field("ClientName")},         {QStringLiteral("BillClientCode"), field("ClientCode")},
            {QStringLiteral("QuoClientContact"), field("ClientContact")}, {QStringLiteral("QuoClientTel"), field("ClientTel")},
            {QStringLiteral("QuoClientContactMP"), field("ClientContactMP")}, {QStringLiteral("QuoClientFax"), field("ClientFax")}};
}

void TfrmChooseClientOrSupplier::mergeSearch(bool byKeyword)
{
    const QString text = byKeyword ? key()->text() : (hasRows() ? counterparts()->fieldValue(QStringLiteral("ClientName")).toString() : QString());
    // A null text is made empty so that choose() still sees a merge request: "当前项" with no rows
    // opens the merge screen with an empty search.
    m_mergeText = text.isNull() ? QString(QLatin1String("")) : text;
    reject();
}
