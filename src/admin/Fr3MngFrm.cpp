/*
 * Edits the items of print menus: the left grid lists the menus from
 * PrintMenus::openManagedMenus(), and the right one lists the items of the current menu, with a
 * panel below bound to the current item. Moving to another menu reloads the items unless an item
 * is being edited, and every load rebuilds the 测试 menu, which previews an item's template through
 * PrintTemplate. Changes go into the item record set first, through the panel binder,
 * storeTemplate() or mniID swaps. They reach the database through PrintMenus::applyItems(), after
 * which loadItems() reopens the list with the same PrintsID current. designItem() opens the report
 * designer modally and can write its template straight back through storeTemplate().
 */
#include "Fr3MngFrm.h"
#include "RPDesignerFrm.h"

#include "core/PrintMenus.h"
#include "core/RecordSet.h"
#include "core/ReportData.h"
#include "report/PrintMenu.h"
#include "report/ReportServices.h"
#include "report/ReportTemplate.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>

namespace {
// These messages are shown when a move would run past either end of the item list.
const QString kFirst = QStringLiteral("当前选择的菜单已经显示在首位！");
const QString kLast = QStringLiteral("当前选择的菜单已经显示在最后！");
using Guard = ScreenFrame::Guard;
}

TfrmFr3Mng::TfrmFr3Mng(QWidget *parent) : ModuleScreen("TfrmFr3Mng", QStringLiteral("报表配置"), parent)
{
    ScreenFrame *f = frame();
    f->addCommand({"btnDesign", QStringLiteral("设计 &M"), QString(), Guard::Logged, "document-edit"}, [this] { designItem(); });
    f->addCommand({"btnNew", QStringLiteral("新建 &N"), QString(), Guard::Logged, "document-new"}, [this] { newItem(); });
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QString(), Guard::Logged, "document-properties"}, [this] { editItem(); });
    f->addSeparator();
    f->addCommand({"btnUp", QStringLiteral("上移 F7"), QString(), Guard::Logged, "go-up"}, [this] { moveUp(); });
    f->addCommand({"btnDown", QStringLiteral("下移 F8"), QString(), Guard::Logged, "go-down"}, [this] { moveDown(); });
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QString(), Guard::Logged, "edit-delete"}, [this] { deleteItem(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { saveItem(); });
    // btnReload has no handler and stays hidden, but it is still listed in the state table below.
    f->addCommand({"btnReload", QStringLiteral("重载 &R"), QString(), Guard::Logged, "view-refresh"}, {})->setVisible(false);
    f->addSeparator();
    m_testMenu = f->make<QMenu>("pmTest");
    f->addMenuCommand({"btnTest", QStringLiteral("测试 &T"), QString(), Guard::Logged, "document-print-preview"}, m_testMenu);
    f->addSeparator();
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { closeScreen(); });
    f->bindKey(Qt::Key_F7, QStringLiteral("btnUp"));
    f->bindKey(Qt::Key_F8, QStringLiteral("btnDown"));

    m_menus = f->addRecordSet("cdsPrint");
    m_items = f->addRecordSet("cdsPrints");
    m_menuGrid = f->addGrid("dbgrdhPrint", 2, m_menus);
    m_itemGrid = f->addGrid("dbgrdhPrints", 3, m_items);

    auto *panel = f->make<QWidget>("pnlItem");
    auto *form = new QFormLayout(panel);
    m_caption = f->make<QLineEdit>("edtmniCaption");
    m_hotKey = f->make<QComboBox>("cbbmniHotKey");
    // The empty first entry is for an item without a hotkey.
    m_hotKey->addItem(QString());
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'D')   // D belongs to 删除
            m_hotKey->addItem(QString(QLatin1Char(c)));
    for (char c = '0'; c <= '9'; ++c)
        m_hotKey->addItem(QString(QLatin1Char(c)));
    m_fileName = f->make<QLineEdit>("edtmniFr3Name");
    // The file name is set only by loading a template, never typed; SetEdit() applies read-only
    // again after the base class's edit switch.
    m_fileName->setReadOnly(true);
    m_addFile = f->make<QToolButton>("btnAddFile");
    m_addFile->setText(QStringLiteral("+"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_addFile);
    m_memo = f->make<QPlainTextEdit>("mmomniFr3Memo");
    m_memo->setMaximumHeight(110);
    form->addRow(QStringLiteral("菜单名称："), m_caption);
    form->addRow(QStringLiteral("快捷键："), m_hotKey);
    form->addRow(QStringLiteral("报表文件："), fileRow);
    form->addRow(QStringLiteral("说明："), m_memo);
    // loadItems() and newItem() call refresh() on this binder to fill the controls from the
    // current item, and storePanel() calls store() to write them back.
    f->bind(m_caption, m_items, QStringLiteral("mniCaption"));
    f->bind(m_hotKey, m_items, QStringLiteral("mniHotKey"));
    f->bind(m_fileName, m_items, QStringLiteral("mniFr3Name"));
    f->bind(m_memo, m_items, QStringLiteral("mniFr3Memo"));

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
    f->content()->setContentsMargins(0, 0, 0, 0);
    f->content()->addWidget(split, 1);

    // The first flag is the browse state and the second the editing state, as the menu grid's
    // entry shows: for example, btnNew works only while browsing and btnSave only while editing.
    f->declareStates({
        {"btnDesign", true, true},
        {"btnNew", true, false},
        {"btnEdit", true, false},
        {"btnUp", false, true},
        {"btnDown", false, true},
        {"btnDelete", false, true},
        {"btnSave", false, true},
        {"btnReload", true, true},
        {"btnTest", true, true},
        {"btnClose", true, false},
        // The menu stays put while one of its items is being edited.
        {m_menuGrid, true, false},
    });
    // Only these inputs unlock in the edit state; the file name changes only through the + button.
    f->declareInputs({m_caption, m_hotKey, m_memo});

    m_testParam = new TMPonChick(0, this);
    m_testParam->setWindow(this);
    // The test preview gets the latest document of the menu's kind, so the
    // delivered document templates can be tried without opening a document.
    m_testParam->setDatasetProvider([this]() -> QList<ReportDataset> {
        // Print ids 5 and 6 preview with the latest 报价单, and ids 17, 18 and 21 with the latest 合同.
        // Any other menu previews with no datasets.
        const int id = m_testParam->printID();
        const bool quote = id == 5 || id == 6;
        const bool pact = id == 17 || id == 18 || id == 21;
        if (!quote && !pact)
            return {};
        const QString code = PrintMenus::latestDocumentCode(quote ? QStringLiteral("报价单") : QStringLiteral("合同"));
        // If no such document exists yet, the preview also gets no datasets.
        if (code.isEmpty())
            return {};
        return quote ? ReportData::quotation(code) : ReportData::contract(code);
    });

    connect(m_addFile, &QToolButton::clicked, this, [this] { TryDb([this] { loadTemplateFile(); }); });
    // While an item is being edited, a change of menu does not reload the items; the menu grid is
    // disabled in that state anyway.
    connect(m_menus, &RecordSet::currentChanged, this, [this] {
        if (editing())
            return;
        TryDb([this] { loadItems(); });
        SetDefault();
    });

    TryDb([this] { loadMenus(); });
    SetDefault();
}

void TfrmFr3Mng::loadMenus()
{
    PrintMenus::openManagedMenus(m_menus);
    m_menuGrid->setRecordSet(m_menus);
    // The first menu becomes current so its items load at once; with no menus, the items open for
    // print id -1.
    if (m_menus->rowCount() > 0)
        m_menus->setCurrentRow(0);
    loadItems();
}

int TfrmFr3Mng::currentPrintID() const
{
    // Returns -1 when no menu is open or current, and callers treat any negative id as no menu.
    return m_menus->isOpen() && m_menus->currentRow() >= 0 ? m_menus->fieldValue(QStringLiteral("PrintID")).toInt() : -1;
}

void TfrmFr3Mng::loadItems(int keepPrintsId)
{
    // An explicit id wins. Otherwise the current item's PrintsID is used, so a reload returns to
    // the same item; -1 means starting at the first row.
    const int keep = keepPrintsId >= 0 ? keepPrintsId
                   : (m_items->isOpen() && m_items->currentRow() >= 0 ? m_items->fieldValue(QStringLiteral("PrintsID")).toInt() : -1);
    PrintMenus::openItems(m_items, currentPrintID());
    int row = m_items->rowCount() > 0 ? 0 : -1;
    // Without a match, the first row stays current, or no row on an empty list.
    for (int r = 0; r < m_items->rowCount(); ++r)
        if (keep >= 0 && m_items->value(r, QStringLiteral("PrintsID")).toInt() == keep)
            row = r;
    m_items->setCurrentRow(row);
    // The binder is refreshed after the row is set, so the panel shows the item that is now
    // current.
    frame()->binder(m_items)->refresh();
    rebuildTestMenu();
}

void TfrmFr3Mng::rebuildTestMenu()
{
    // Built as a print menu is, from the items on screen, without automatic accelerators.
    QList<PrintMenuItem> items;
    for (int r = 0; r < m_items->rowCount(); ++r) {
        PrintMenuItem item;
        item.printId = m_items->value(r, QStringLiteral("PrintID")).toInt();
        item.mniId = m_items->value(r, QStringLiteral("mniID")).toInt();
        item.caption = m_items->value(r, QStringLiteral("mniCaption")).toString();
        // The hotkey is trimmed before it reaches the menu builder.
        item.hotKey = m_items->value(r, QStringLiteral("mniHotKey")).toString().trimmed();
        items << item;
    }
    // The print id is captured now, so a test entry prints with the menu that was current when the
    // test menu was built.
    const int printId = currentPrintID();
    FillPrintMenu(m_testMenu, items, false, [this, printId](int mniID) {
        m_testParam->setPrintID(printId);
        PrintTemplate(m_testParam, mniID);
    });
}

void TfrmFr3Mng::storePanel()
{
    // Outside editing, or with no current item, there is nothing to store.
    if (!editing() || m_items->currentRow() < 0)
        return;
    // The record set must be in an edit or insert state before the binder writes into it.
    if (m_items->state() == RecordSet::State::Browse)
        m_items->edit();
    frame()->binder(m_items)->store();
}

void TfrmFr3Mng::SetDefault()
{
    ModuleScreen::SetDefault();
    // New needs a current menu and Edit needs a current item. Both are set after the base class,
    // so these last setEnabled calls decide.
    frame()->command(QStringLiteral("btnNew"))->setEnabled(currentPrintID() >= 0);
    frame()->command(QStringLiteral("btnEdit"))->setEnabled(m_items->isOpen() && m_items->currentRow() >= 0);
}

void TfrmFr3Mng::SetEdit()
{
    ModuleScreen::SetEdit();
    m_fileName->setReadOnly(true);
}

void TfrmFr3Mng::newItem()
{
    const int printId = currentPrintID();
    if (printId < 0 || editing())
        return;
    // The new item is numbered count + 1, the end of the list; for example, with three items it
    // gets mniID 4.
    const int count = m_items->rowCount();
    m_items->insert();
    m_items->setFieldValue(QStringLiteral("PrintID"), printId);
    m_items->setFieldValue(QStringLiteral("mniID"), count + 1);
    SetEdit();
    // The binder is refreshed so the panel shows the blank new row rather than the previous item.
    frame()->binder(m_items)->refresh();
    m_caption->setFocus();
}

void TfrmFr3Mng::editItem()
{
    if (m_items->currentRow() < 0 || editing())
        return;
    m_items->edit();
    SetEdit();
}

bool TfrmFr3Mng::apply()
{
    // An item without a name or a template would be a blank or failing print-menu entry.
    if (m_items->currentRow() >= 0) {
        if (m_items->fieldValue(QStringLiteral("mniCaption")).toString().trimmed().isEmpty()) {
            Messages::info(QStringLiteral("菜单名称不能为空，请输入菜单名称！"));
            return false;
        }
        // This check reads mniFr3file, the template bytes, not the file name shown in the panel.
        if (m_items->fieldValue(QStringLiteral("mniFr3file")).toByteArray().isEmpty()) {
            Messages::info(QStringLiteral("还没有报表模板，请用“报表文件：”旁的“+”载入报表文件！"));
            return false;
        }
    }
    // A result above zero is treated as failure, and the first entry of lastErrors() is shown.
    if (PrintMenus::applyItems(m_items) > 0) {
        // The row stays on screen with its change for another try.
        Messages::error(m_items->lastErrors().first().message);
        return false;
    }
    return true;
}

bool TfrmFr3Mng::saveItem()
{
    if (!editing())
        return false;
    // Panel values go into the row, and the row is posted before apply() checks it.
    storePanel();
    if (m_items->state() != RecordSet::State::Browse)
        m_items->post();
    if (!apply())
        return false;
    // The saved item's PrintsID is kept so the reload lands on it again.
    const int keep = m_items->currentRow() >= 0 ? m_items->fieldValue(QStringLiteral("PrintsID")).toInt() : -1;
    SetDefault();
    // SetDefault() runs before the reload, so the screen is back in browse when the list reopens.
    loadItems(keep);
    return true;
}

void TfrmFr3Mng::deleteItem()
{
    if (!editing() || m_items->currentRow() < 0)
        return;
    // A pending edit is cancelled first; for a just-inserted row this can leave no current row,
    // hence the second check.
    if (m_items->state() != RecordSet::State::Browse)
        m_items->cancel();
    if (m_items->currentRow() < 0)
        return;
    // The removal is written at once, not held for 保存.
    m_items->remove();
    if (PrintMenus::applyItems(m_items) > 0)
        Messages::error(m_items->lastErrors().first().message);
    // The test menu follows the removal without reopening the list.
    rebuildTestMenu();
    frame()->binder(m_items)->refresh();
}

void TfrmFr3Mng::swapWith(int offset)
{
    // moveUp() and moveDown() call this only when both r and r + offset lie inside the list.
    const int r = m_items->currentRow();
    const int other = r + offset;
    // Pending panel edits are written with the move.
    storePanel();
    if (m_items->state() != RecordSet::State::Browse)
        m_items->post();
    // The id is remembered before the write, so the moved item stays current after the reload.
    const int movedId = m_items->value(r, QStringLiteral("PrintsID")).toInt();
    // Row numbers are 1-based: the moved item takes the other's place and the
    // other row takes the moved one's.
    m_items->setValue(r, QStringLiteral("mniID"), other + 1);
    // Example: moving 0-based row 2 up gives that row mniID 2 and row 1 mniID 3.
    m_items->setValue(other, QStringLiteral("mniID"), r + 1);
    if (PrintMenus::applyItems(m_items) > 0) {
        Messages::error(m_items->lastErrors().first().message);
        return;
    }
    // After the reload the screen is still in the edit state, so edit() reopens the moved item for
    // editing.
    loadItems(movedId);
    m_items->edit();
}

void TfrmFr3Mng::moveUp()
{
    if (m_items->currentRow() < 0)
        return;
    // Row 0 cannot move up: the user is told, and nothing changes.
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
    // The last row cannot move down.
    if (m_items->currentRow() >= m_items->rowCount() - 1) {
        Messages::info(kLast);
        return;
    }
    swapWith(1);
}

void TfrmFr3Mng::loadTemplateFile()
{
    if (!editing() || m_items->currentRow() < 0)
        return;
    QString fileName;
    QByteArray bytes;
    // When openAndRead() returns false, nothing changes.
    if (!FileDialogs::openAndRead(this, QStringLiteral("选择报表模板文件"), QString(), {ReportTemplate::fileFilter()}, &fileName, &bytes))
        return;
    // A damaged file never replaces a stored template.
    try {
        // The file is parsed only as a check; the raw bytes are what gets stored.
        ReportTemplate::fromJson(bytes);
    } catch (const ReportError &e) {
        Messages::error(e.message());
        return;
    }
    // Only the base name is stored as mniFr3Name, without the folder.
    storeTemplate(QFileInfo(fileName).fileName(), bytes);
}

bool TfrmFr3Mng::storeTemplate(const QString &fileName, const QByteArray &bytes)
{
    if (m_items->currentRow() < 0)
        return false;
    // This runs both from the panel while editing and from the designer's write-back, possibly
    // while browsing. The two paths differ in how the row is opened and what is shown afterwards.
    const bool browsing = !editing();
    const int keep = m_items->fieldValue(QStringLiteral("PrintsID")).toInt();
    if (browsing)
        m_items->edit();
    else
        storePanel();
    // An empty file name keeps the stored one.
    if (!fileName.isEmpty())
        m_items->setFieldValue(QStringLiteral("mniFr3Name"), fileName);
    m_items->setFieldValue(QStringLiteral("mniFr3file"), bytes);
    m_items->post();
    // apply() writes at once, so the template is saved without the 保存 command.
    if (!apply()) {
        // In the browse state nothing stays half-changed on screen.
        if (browsing)
            TryDb([this, keep] { loadItems(keep); });
        return false;
    }
    // From browse, the list reloads to show the written row and stays in browse.
    if (browsing) {
        loadItems(keep);
        return true;
    }
    // While editing, the list is not reloaded: only the file name field and the test menu follow,
    // and the row goes back into edit.
    m_fileName->setText(m_items->fieldValue(QStringLiteral("mniFr3Name")).toString());
    rebuildTestMenu();
    m_items->edit();
    return true;
}

void TfrmFr3Mng::designItem()
{
    const bool hasItem = m_items->isOpen() && m_items->currentRow() >= 0;
    // Without a current item, or with one that has no template bytes, the designer starts from a
    // blank template.
    ReportTemplate t = TfrmRPDesigner::blankTemplate();
    QString fileName, caption;
    if (hasItem) {
        const QByteArray bytes = m_items->fieldValue(QStringLiteral("mniFr3file")).toByteArray();
        fileName = m_items->fieldValue(QStringLiteral("mniFr3Name")).toString();
        caption = m_items->fieldValue(QStringLiteral("mniCaption")).toString();
        if (!bytes.isEmpty()) {
            // A damaged template is named and not opened.
            try {
                t = ReportTemplate::fromJson(bytes);
            } catch (const ReportError &e) {
                Messages::error(e.message());
                return;
            }
        }
    }
    // The designer's datasets come from the same provider as the test preview, for the current
    // menu.
    m_testParam->setPrintID(currentPrintID());
    QList<ReportDataset> datasets;
    TryDb([&] { datasets = m_testParam->datasets(); });
    TfrmRPDesigner designer(this);
    designer.setDatasets(datasets);
    designer.openTemplate(t, fileName);
    if (hasItem) {
        const int printsId = m_items->fieldValue(QStringLiteral("PrintsID")).toInt();
        // The write-back is only given for an existing item; with no current item the designer has
        // nowhere to store its template.
        designer.setWriteBack(caption.isEmpty() ? QStringLiteral("新菜单项") : caption, [this, printsId](const QString &name, const QByteArray &bytes) {
            // The item may have been left meanwhile only through this window: it is modal.
            if (m_items->currentRow() < 0 || (printsId > 0 && m_items->fieldValue(QStringLiteral("PrintsID")).toInt() != printsId))
                return false;
            bool ok = false;
            TryDb([&] { ok = storeTemplate(name, bytes); });
            return ok;
        });
    }
    ReportServices::execDialog(&designer);
}
