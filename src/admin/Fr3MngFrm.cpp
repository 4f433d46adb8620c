#include "Fr3MngFrm.h"

#include "core/Database.h"
#include "core/ReportData.h"
#include "report/PrintMenu.h"
#include "report/ReportTemplate.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FileDialogs.h"
#include "ui/GridProxyModel.h"
#include "ui/GridStyle.h"
#include "ui/RecordSetModel.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "core/RecordSet.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The grid's view follows its record set's current row, so that showing or
// focusing the grid never moves the record set elsewhere.
void syncView(ConfiguredGrid *grid, RecordSet *rs)
{
    const int row = rs->currentRow();
    if (row < 0 || !grid->model())
        return;
    const QModelIndex idx = grid->proxy()->mapFromSource(grid->model()->index(row, 0));
    if (idx.isValid() && grid->view()->currentIndex().row() != idx.row())
        grid->view()->setCurrentIndex(idx);
}

const QString kFirst = QStringLiteral("当前选择的菜单已经显示在首位！");
const QString kLast = QStringLiteral("当前选择的菜单已经显示在最后！");
}

TfrmFr3Mng::TfrmFr3Mng(QWidget *parent)
    : QWidget(parent), m_menus(new RecordSet(this)), m_items(new RecordSet(this))
{
    setObjectName(QStringLiteral("TfrmFr3Mng"));
    setWindowTitle(QStringLiteral("报表配置"));

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbFr3Mng"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto add = [&](const char *name, const QString &text, const char *icon) {
        auto *a = new QAction(QIcon::fromTheme(QLatin1String(icon)), text, this);
        a->setObjectName(QLatin1String(name));
        bar->addAction(a);
        return a;
    };
    m_design = add("btnDesign", QStringLiteral("设计 &M"), "document-edit");
    m_design->setToolTip(QStringLiteral("报表设计器尚未提供"));
    m_new = add("btnNew", QStringLiteral("新建 &N"), "document-new");
    m_edit = add("btnEdit", QStringLiteral("编辑 &E"), "document-properties");
    bar->addSeparator();
    m_up = add("btnUp", QStringLiteral("上移 F7"), "go-up");
    m_down = add("btnDown", QStringLiteral("下移 F8"), "go-down");
    m_delete = add("btnDelete", QStringLiteral("删除 &D"), "edit-delete");
    m_save = add("btnSave", QStringLiteral("保存 &S"), "document-save");
    m_reload = add("btnReload", QStringLiteral("重载 &R"), "view-refresh");
    m_reload->setVisible(false);
    bar->addSeparator();
    m_testMenu = new QMenu(this);
    m_testMenu->setObjectName(QStringLiteral("pmTest"));
    m_test = add("btnTest", QStringLiteral("测试 &T"), "document-print-preview");
    m_test->setMenu(m_testMenu);
    if (auto *tb = qobject_cast<QToolButton *>(bar->widgetForAction(m_test)))
        tb->setPopupMode(QToolButton::InstantPopup);
    bar->addSeparator();
    m_close = add("btnClose", QStringLiteral("关闭 &C"), "window-close");

    m_menuGrid = new ConfiguredGrid(this);
    m_menuGrid->setObjectName(QStringLiteral("dbgrdhPrint"));
    m_itemGrid = new ConfiguredGrid(this);
    m_itemGrid->setObjectName(QStringLiteral("dbgrdhPrints"));
    ApplyGridStyle(m_menuDef, m_menuGrid, 2);
    ApplyGridStyle(m_itemDef, m_itemGrid, 3);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlItem"));
    auto *form = new QFormLayout(panel);
    m_caption = new QLineEdit(panel);
    m_caption->setObjectName(QStringLiteral("edtmniCaption"));
    m_hotKey = new QComboBox(panel);
    m_hotKey->setObjectName(QStringLiteral("cbbmniHotKey"));
    m_hotKey->addItem(QString());
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'D')   // D belongs to 删除
            m_hotKey->addItem(QString(QLatin1Char(c)));
    for (char c = '0'; c <= '9'; ++c)
        m_hotKey->addItem(QString(QLatin1Char(c)));
    m_fileName = new QLineEdit(panel);
    m_fileName->setObjectName(QStringLiteral("edtmniFr3Name"));
    m_fileName->setReadOnly(true);
    m_addFile = new QToolButton(panel);
    m_addFile->setObjectName(QStringLiteral("btnAddFile"));
    m_addFile->setText(QStringLiteral("+"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_addFile);
    m_memo = new QPlainTextEdit(panel);
    m_memo->setObjectName(QStringLiteral("mmomniFr3Memo"));
    m_memo->setMaximumHeight(110);
    form->addRow(QStringLiteral("菜单名称："), m_caption);
    form->addRow(QStringLiteral("快捷键："), m_hotKey);
    form->addRow(QStringLiteral("报表文件："), fileRow);
    form->addRow(QStringLiteral("说明："), m_memo);

    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(m_itemGrid);
    right->addWidget(panel);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_menuGrid);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(bar);
    lay->addWidget(split, 1);

    m_testParam = new TMPonChick(0, this);
    m_testParam->setWindow(this);
    // The test preview gets the latest document of the menu's kind, so the
    // delivered document templates can be tried without opening a document.
    m_testParam->setDatasetProvider([this]() -> QList<ReportDataset> {
        const int id = m_testParam->printID();
        const bool quote = id == 5 || id == 6;
        const bool pact = id == 17 || id == 18 || id == 21;
        if (!quote && !pact)
            return {};
        const QVariant code = Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoFlag=? order by QuoDate desc, QuoID desc limit 1"),
                                         {quote ? QStringLiteral("报价单") : QStringLiteral("合同")});
        if (!code.isValid())
            return {};
        return quote ? ReportData::quotation(Db::shared(), code.toString()) : ReportData::contract(Db::shared(), code.toString());
    });

    connect(m_new, &QAction::triggered, this, &TfrmFr3Mng::newItem);
    connect(m_edit, &QAction::triggered, this, &TfrmFr3Mng::editItem);
    connect(m_save, &QAction::triggered, this, &TfrmFr3Mng::saveItem);
    connect(m_delete, &QAction::triggered, this, &TfrmFr3Mng::deleteItem);
    connect(m_up, &QAction::triggered, this, &TfrmFr3Mng::moveUp);
    connect(m_down, &QAction::triggered, this, &TfrmFr3Mng::moveDown);
    connect(m_addFile, &QToolButton::clicked, this, &TfrmFr3Mng::loadTemplateFile);
    connect(m_close, &QAction::triggered, this, [this] {
        // Closing the tab frees the screen (the shell watches for deletion).
        if (!m_editing)
            deleteLater();
    });
    connect(m_menus, &RecordSet::currentChanged, this, [this] {
        syncView(m_menuGrid, m_menus);
        if (m_editing)
            return;
        loadItems();
        SetDefault();
    });
    connect(m_items, &RecordSet::currentChanged, this, [this] {
        syncView(m_itemGrid, m_items);
        showItem();
    });
    connect(m_caption, &QLineEdit::textChanged, this, &TfrmFr3Mng::storePanel);
    connect(m_hotKey, &QComboBox::currentIndexChanged, this, &TfrmFr3Mng::storePanel);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TfrmFr3Mng::storePanel);

    loadMenus();
    SetDefault();
}

TfrmFr3Mng::~TfrmFr3Mng() = default;

void TfrmFr3Mng::keyPressEvent(QKeyEvent *event)
{
    // F7 and F8 reach the screen from any child that leaves them alone.
    if (event->key() == Qt::Key_F7 && event->modifiers() == Qt::NoModifier) {
        if (m_up->isEnabled())
            moveUp();
        return;
    }
    if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::NoModifier) {
        if (m_down->isEnabled())
            moveDown();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmFr3Mng::loadMenus()
{
    m_menus->setQuery(QStringLiteral("select * from DicPrint where PmShow=1 order by PrintID"));
    m_menus->open();
    m_menus->fetchAll();
    m_menuGrid->setRecordSet(m_menus);
    if (m_menus->rowCount() > 0)
        m_menus->setCurrentRow(0);
    syncView(m_menuGrid, m_menus);
    loadItems();
}

int TfrmFr3Mng::currentPrintID() const
{
    return m_menus->currentRow() >= 0 ? m_menus->fieldValue(QStringLiteral("PrintID")).toInt() : -1;
}

void TfrmFr3Mng::loadItems(int keepPrintsId)
{
    const int keep = keepPrintsId >= 0 ? keepPrintsId
                   : (m_items->isOpen() && m_items->currentRow() >= 0 ? m_items->fieldValue(QStringLiteral("PrintsID")).toInt() : -1);
    m_items->setQuery(QStringLiteral("select * from DicPrints where DicPrints.PrintID=? order by mniID"), {currentPrintID()});
    m_items->open();
    m_items->fetchAll();
    if (m_itemGrid->recordSet() != m_items)
        m_itemGrid->setRecordSet(m_items);
    int row = m_items->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m_items->rowCount(); ++r)
        if (m_items->value(r, QStringLiteral("PrintsID")).toInt() == keep && keep >= 0)
            row = r;
    m_items->setCurrentRow(row);
    syncView(m_itemGrid, m_items);
    rebuildTestMenu();
    showItem();
}

void TfrmFr3Mng::rebuildTestMenu()
{
    // Built as a print menu is, from the items on screen, without automatic accelerators.
    m_testMenu->clear();
    for (int r = 0; r < m_items->rowCount(); ++r) {
        const int id = m_items->value(r, QStringLiteral("mniID")).toInt();
        const int printId = m_items->value(r, QStringLiteral("PrintID")).toInt();
        QString caption = m_items->value(r, QStringLiteral("mniCaption")).toString();
        const QString key = m_items->value(r, QStringLiteral("mniHotKey")).toString().trimmed();
        if (!key.isEmpty())
            caption += QStringLiteral(" &") + key;
        QAction *a = m_testMenu->addAction(caption);
        a->setObjectName(QStringLiteral("mni%1").arg(id));
        connect(a, &QAction::triggered, this, [this, a, printId] {
            m_testParam->setPrintID(printId);
            TestPrintTemplate(m_testParam, a->objectName().mid(3).toInt());
        });
    }
}

void TfrmFr3Mng::showItem()
{
    m_filling = true;
    const bool has = m_items->isOpen() && m_items->currentRow() >= 0;
    m_caption->setText(has ? m_items->fieldValue(QStringLiteral("mniCaption")).toString() : QString());
    const QString key = has ? m_items->fieldValue(QStringLiteral("mniHotKey")).toString().trimmed() : QString();
    m_hotKey->setCurrentIndex(qMax(0, m_hotKey->findText(key)));
    m_fileName->setText(has ? m_items->fieldValue(QStringLiteral("mniFr3Name")).toString() : QString());
    m_memo->setPlainText(has ? m_items->fieldValue(QStringLiteral("mniFr3Memo")).toString() : QString());
    m_filling = false;
}

void TfrmFr3Mng::storePanel()
{
    if (m_filling || !m_editing || m_items->currentRow() < 0)
        return;
    if (m_items->state() == RecordSet::State::Browse)
        m_items->edit();
    m_items->setFieldValue(QStringLiteral("mniCaption"), m_caption->text());
    m_items->setFieldValue(QStringLiteral("mniHotKey"), m_hotKey->currentText());
    m_items->setFieldValue(QStringLiteral("mniFr3Memo"), m_memo->toPlainText());
}

void TfrmFr3Mng::SetDefault()
{
    m_editing = false;
    m_design->setEnabled(false);   // the designer arrives later
    m_new->setEnabled(currentPrintID() >= 0);
    m_edit->setEnabled(m_items->isOpen() && m_items->currentRow() >= 0);
    m_reload->setEnabled(true);
    m_test->setEnabled(true);
    m_close->setEnabled(true);
    m_up->setEnabled(false);
    m_down->setEnabled(false);
    m_delete->setEnabled(false);
    m_save->setEnabled(false);
    m_caption->setReadOnly(true);
    m_hotKey->setEnabled(false);
    m_memo->setReadOnly(true);
    m_menuGrid->setEnabled(true);
}

void TfrmFr3Mng::SetEdit()
{
    m_editing = true;
    m_design->setEnabled(false);
    m_up->setEnabled(true);
    m_down->setEnabled(true);
    m_delete->setEnabled(true);
    m_save->setEnabled(true);
    m_reload->setEnabled(true);
    m_test->setEnabled(true);
    m_new->setEnabled(false);
    m_edit->setEnabled(false);
    m_close->setEnabled(false);
    m_caption->setReadOnly(false);
    m_hotKey->setEnabled(true);
    m_memo->setReadOnly(false);
    m_fileName->setReadOnly(true);
    // The menu stays put while one of its items is being edited.
    m_menuGrid->setEnabled(false);
}

void TfrmFr3Mng::newItem()
{
    const int printId = currentPrintID();
    if (printId < 0 || m_editing)
        return;
    const int count = m_items->rowCount();
    m_items->insert();
    m_items->setFieldValue(QStringLiteral("PrintID"), printId);
    m_items->setFieldValue(QStringLiteral("mniID"), count + 1);
    SetEdit();
    showItem();
    m_caption->setFocus();
}

void TfrmFr3Mng::editItem()
{
    if (m_items->currentRow() < 0 || m_editing)
        return;
    m_items->edit();
    SetEdit();
}

bool TfrmFr3Mng::apply()
{
    if (m_items->applyUpdates(QStringLiteral("DicPrints"), {QStringLiteral("PrintsID")}) > 0) {
        // The row stays on screen with its change for another try.
        Messages::error(m_items->lastErrors().first().message);
        return false;
    }
    return true;
}

bool TfrmFr3Mng::saveItem()
{
    if (!m_editing)
        return false;
    storePanel();
    if (m_items->state() != RecordSet::State::Browse)
        m_items->post();
    if (!apply())
        return false;
    const int keep = m_items->currentRow() >= 0 ? m_items->fieldValue(QStringLiteral("PrintsID")).toInt() : -1;
    SetDefault();
    loadItems(keep);
    return true;
}

void TfrmFr3Mng::deleteItem()
{
    if (!m_editing || m_items->currentRow() < 0)
        return;
    if (m_items->state() != RecordSet::State::Browse)
        m_items->cancel();
    if (m_items->currentRow() < 0)
        return;
    m_items->remove();
    apply();
    rebuildTestMenu();
    showItem();
}

void TfrmFr3Mng::swapWith(int offset)
{
    const int r = m_items->currentRow();
    const int other = r + offset;
    // Pending panel edits are written with the move.
    storePanel();
    if (m_items->state() != RecordSet::State::Browse)
        m_items->post();
    const int movedId = m_items->value(r, QStringLiteral("PrintsID")).toInt();
    // Row numbers are 1-based: the moved item takes the other's place and the
    // other row takes the moved one's.
    m_items->setValue(r, QStringLiteral("mniID"), other + 1);
    m_items->setValue(other, QStringLiteral("mniID"), r + 1);
    if (!apply())
        return;
    loadItems(movedId);
    m_items->edit();
}

void TfrmFr3Mng::moveUp()
{
    if (m_items->currentRow() < 0)
        return;
    if (m_items->currentRow() == 0) {
        Messages::info(kFirst);
        return;
    }
    swapWith(-1);
}

void TfrmFr3Mng::moveDown()
{
    if (m_items->currentRow() < 0)
        return;
    if (m_items->currentRow() >= m_items->rowCount() - 1) {
        Messages::info(kLast);
        return;
    }
    swapWith(1);
}

void TfrmFr3Mng::loadTemplateFile()
{
    if (!m_editing || m_items->currentRow() < 0)
        return;
    const FileDialogs::Choice c = FileDialogs::open(this, QStringLiteral("选择报表模板文件"), QString(), {ReportTemplate::fileFilter()});
    if (!c.accepted || c.fileName.isEmpty())
        return;
    QFile f(c.fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        Messages::error(QStringLiteral("无法读取文件“%1”：%2").arg(c.fileName, f.errorString()));
        return;
    }
    const QByteArray bytes = f.readAll();
    // A damaged file never replaces a stored template.
    try {
        ReportTemplate::fromJson(bytes);
    } catch (const ReportError &e) {
        Messages::error(e.message());
        return;
    }
    if (m_items->state() == RecordSet::State::Browse)
        m_items->edit();
    m_items->setFieldValue(QStringLiteral("mniFr3Name"), QFileInfo(c.fileName).fileName());
    m_items->setFieldValue(QStringLiteral("mniFr3file"), bytes);
    storePanel();
    m_items->post();
    if (!apply())
        return;
    m_fileName->setText(QFileInfo(c.fileName).fileName());
    rebuildTestMenu();
    m_items->edit();
}
