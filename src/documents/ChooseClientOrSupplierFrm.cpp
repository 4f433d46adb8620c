#include "ChooseClientOrSupplierFrm.h"

#include "core/Documents.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kEmpty = QStringLiteral("候选内容为空，请通过查询或新建往来单位后再试。");
const QString kMergeScreen = QStringLiteral("TfrmMergeClientOrSupplier");

GridColumn column(const char *field, const char *caption, int width)
{
    GridColumn c;
    c.field = QLatin1String(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.readOnly = true;
    return c;
}
} // namespace

TfrmChooseClientOrSupplier *TfrmChooseClientOrSupplier::instance()
{
    static QPointer<TfrmChooseClientOrSupplier> one;
    if (!one) {
        one = new TfrmChooseClientOrSupplier;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, one.data(), &QObject::deleteLater);
    }
    return one;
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
    : DropDownWindow("TfrmChooseClientOrSupplier", QStringLiteral("选择往来单位"), parent)
{
    ScreenFrame *f = frame();
    f->content()->setContentsMargins(6, 6, 6, 6);
    m_key = f->make<QLineEdit>("edtClientKey");
    m_key->setPlaceholderText(QStringLiteral("往来名称、企业法人或联系人的一部分"));
    auto *searchButton = f->make<QPushButton>("btnSearch");
    searchButton->setText(QStringLiteral(" 查询 &S"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询内容："), this));
    top->addWidget(m_key, 1);
    top->addWidget(searchButton);
    f->content()->addLayout(top);

    m_rs = f->addRecordSet("cdsClient");
    // Styled without a stored layout: the common colouring and four columns.
    m_grid = f->addGrid("dbgrdhClient", -1, m_rs);
    m_grid->setColumns({column("ClientCode", "往来编号", 90), column("ClientName", "往来名称", 260),
                        column("ClientContact", "主要联系人", 100), column("ClientLegal", "企业法人", 100)});
    m_grid->setEditing(false);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    f->content()->addWidget(m_grid, 1);

    m_menu = f->make<QMenu>("pmClient");
    QAction *byKey = m_menu->addAction(QStringLiteral("合并往来[关键字]"));
    byKey->setObjectName(QStringLiteral("mniMergeByKey"));
    QAction *byRow = m_menu->addAction(QStringLiteral("合并往来[当前项]"));
    byRow->setObjectName(QStringLiteral("mniMergeByRow"));
    connect(byKey, &QAction::triggered, this, [this] { mergeSearch(true); });
    connect(byRow, &QAction::triggered, this, [this] { mergeSearch(false); });
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->exec(m_grid->view()->viewport()->mapToGlobal(pos)); });

    connect(searchButton, &QPushButton::clicked, this, [this] { TryDb([this] { search(); }); });
    connect(m_key, &QLineEdit::returnPressed, this, [this] { TryDb([this] { search(); }); });
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, &TfrmChooseClientOrSupplier::chooseCurrent);
    m_grid->view()->installEventFilter(this);
    m_grid->view()->viewport()->installEventFilter(this);
    resize(620, 360);
}

void TfrmChooseClientOrSupplier::prepare()
{
    m_result.clear();
    m_mergeText = QString();
    // The rows of the current statement again (every counterpart at first).
    TryDb([this] {
        Documents::searchCounterparts(m_rs, m_lastKey);
        m_grid->setRecordSet(m_rs);
    });
    m_key->setFocus();
}

void TfrmChooseClientOrSupplier::search()
{
    m_lastKey = m_key->text();
    Documents::searchCounterparts(m_rs, m_lastKey);
    m_grid->setRecordSet(m_rs);
    if (m_rs->rowCount() > 0)
        m_grid->view()->setFocus();
}

bool TfrmChooseClientOrSupplier::hasRows() const
{
    return m_rs->isOpen() && m_rs->rowCount() > 0 && m_rs->currentRow() >= 0;
}

void TfrmChooseClientOrSupplier::chooseCurrent()
{
    if (!hasRows()) {
        Messages::info(kEmpty);
        return;
    }
    auto field = [this](const char *name) { return m_rs->fieldValue(QLatin1String(name)); };
    m_result = {{QStringLiteral("ClientName"), field("ClientName")},
                {QStringLiteral("BillClientCode"), field("ClientCode")},
                {QStringLiteral("QuoClientContact"), field("ClientContact")},
                {QStringLiteral("QuoClientTel"), field("ClientTel")},
                {QStringLiteral("QuoClientContactMP"), field("ClientContactMP")},
                {QStringLiteral("QuoClientFax"), field("ClientFax")}};
    accept();
}

void TfrmChooseClientOrSupplier::mergeSearch(bool byKeyword)
{
    QString text = byKeyword ? m_key->text() : (hasRows() ? m_rs->fieldValue(QStringLiteral("ClientName")).toString() : QString());
    m_mergeText = text.isNull() ? QString(QLatin1String("")) : text;
    reject();
}

bool TfrmChooseClientOrSupplier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->view()->viewport() && event->type() == QEvent::MouseButtonDblClick && !hasRows()) {
        Messages::info(kEmpty);
        return true;
    }
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return DropDownWindow::eventFilter(watched, event);
}
