/*
 * Builds the shared frame of the small dictionary windows in two phases. The constructor adds the
 * 新建/编辑/删除/保存 commands, the record set, a single-row grid and a two-column field grid. The
 * subclass then adds its columns and fields through addColumn and placeField before it calls
 * finish. finish adds 关闭, hands the collected columns to the grid, declares the browse/edit states
 * and inputs, opens the rows through the subclass's openRows and shows the count. Saving and
 * deleting both go through apply, which writes the pending changes with applyRows and reports the
 * first error when that fails.
 */
#include "DictionaryWindow.h"

#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>

namespace {
using Guard = ScreenFrame::Guard;
}

DictionaryWindow::DictionaryWindow(const char *className, const QString &caption, const char *recordSetName, const char *gridName,
                                   const Rights &rights, QWidget *parent)
    : RecordWindow(className, caption, parent)
{
    ScreenFrame *f = frame();
    f->addCommand({"btnNew", QStringLiteral("新建 &N"), rights.create, Guard::Logged, "document-new"}, [this] { createRow(); });
    // 编辑 and 删除 are enabled only while hasRow finds an open set with a current row.
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), rights.edit, Guard::Logged, "document-properties", [this] { return hasRow(); }},
                  [this] { editRow(); });
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), rights.remove, Guard::Logged, "edit-delete", [this] { return hasRow(); }},
                  [this] { removeRow(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { saveRows(); });

    m_rs = f->addRecordSet(recordSetName);
    // The small dictionaries have no grid definition: the common colouring only.
    m_grid = f->addGrid(gridName, -1, m_rs);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    f->content()->addWidget(m_grid, 1);
    // Fields placed by placeField are laid out two to a row in the content area, after the grid.
    m_fields = std::make_unique<FieldGrid>(f->content(), 2);
}

DictionaryWindow::~DictionaryWindow() = default;

void DictionaryWindow::addColumn(const char *field, const QString &title, int width)
{
    GridColumn c;
    c.field = QLatin1String(field);
    c.caption = title;
    c.width = width;
    // Grid cells stay read-only; values are changed only in the bound fields below the grid.
    c.readOnly = true;
    // Columns are only collected here; the grid receives them when finish calls setColumns, so
    // columns added after finish never reach it.
    m_columns << c;
}

void DictionaryWindow::placeField(QWidget *w, const char *field, const QString &caption)
{
    m_fields->add(caption, w);
    frame()->bind(w, m_rs, QLatin1String(field));
    // Kept so that finish can declare them as the inputs toggled between browse and edit.
    m_inputs << w;
}

void DictionaryWindow::finish(const Options &options)
{
    m_options = options;
    ScreenFrame *f = frame();
    f->addSeparator();
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { reject(); });
    m_grid->setColumns(m_columns);
    m_grid->setSearchPanel(options.searchPanel);

    // Tips on the left, the count at the right end of the status line.
    if (!options.tipsKey.isEmpty())
        f->addTipLine(options.tipsKey);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblCount"));
    f->statusBar()->addPermanentWidget(m_count);

    // Each entry gives a command's enabled flag in browse, then in edit: 删除 and 保存 work only in
    // the edit state, 新建 and 编辑 only in browse.
    f->declareStates({{"btnNew", true, false}, {"btnEdit", true, false}, {"btnDelete", false, true}, {"btnSave", false, true}});
    f->declareInputs(m_inputs);
    // The rows are opened only after the columns and the state table are in place, so the columns
    // can then be fitted to the loaded contents.
    TryDb([this] { openRows(); });
    m_grid->fitColumnsToContents();
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);
    showCount();
    SetDefault();
}

QString DictionaryWindow::countText() const
{
    // m_count exists only once finish has run; before that the text is empty.
    return m_count ? m_count->text() : QString();
}

void DictionaryWindow::showCount()
{
    // An open set with 12 rows shows "记录总数：12 条"; a closed set shows 0.
    m_count->setText(QStringLiteral("记录总数：%1 条").arg(m_rs->isOpen() ? m_rs->rowCount() : 0));
}

bool DictionaryWindow::hasRow() const
{
    return m_rs->isOpen() && m_rs->currentRow() >= 0;
}

void DictionaryWindow::createRow()
{
    // Nothing happens when the set is not open, for example when openRows failed.
    if (!m_rs->isOpen())
        return;
    m_rs->insert();
    fillNewRow();
    SetEdit();
    // The binder is refreshed after fillNewRow, so the fields show the new row's starting values.
    frame()->binder(m_rs)->refresh();
    if (m_options.firstField)
        m_options.firstField->setFocus();
}

void DictionaryWindow::editRow()
{
    m_rs->edit();
    SetEdit();
    if (m_options.firstField)
        m_options.firstField->setFocus();
}

bool DictionaryWindow::apply()
{
    // A zero result from applyRows counts as success; anything else reports the first of
    // lastErrors.
    if (applyRows() == 0)
        return true;
    // The failing rows keep their changes on screen for another try.
    Messages::error(m_rs->lastErrors().first().message);
    return false;
}

void DictionaryWindow::removeRow()
{
    m_rs->remove();
    // The deletion is written at once rather than waiting for 保存; when it fails, the window stays
    // in its current state.
    const bool written = apply();
    showCount();
    if (written && !m_options.deleteKeepsEdit)
        SetDefault();
}

void DictionaryWindow::saveRows()
{
    // The bound fields are stored into the current row before post; with no current row only post
    // runs.
    if (hasRow())
        frame()->binder(m_rs)->store();
    m_rs->post();
    // On failure the window stays in edit with the count unchanged, so the user can correct and
    // save again.
    if (!apply())
        return;
    showCount();
    SetDefault();
}
