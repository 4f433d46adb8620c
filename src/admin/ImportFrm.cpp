/*
 * Pairs each program field of a grid layout with a column heading of a sheet read from a workbook,
 * then imports that sheet into the layout's table. The constructor reads the layout's fields and
 * gives each one a row with a heading combo. loadWorkbook opens the file and shows its first
 * sheet, and each sheet change refills the combos through fillHeadings, which keeps every field's
 * heading chosen so far. importNow first stores the pairing, then has SheetImport prepare a plan,
 * asks about missing headings and about codes already in the database, and runs the plan under a
 * progress dialog. ImportFromExcel ties these steps together as one modal session.
 */
#include "ImportFrm.h"

#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/WorkProgress.h"

#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Shown when the import fails with a DbError, with that error's own message appended after it.
const QString FailureText = QStringLiteral(
    "导入操作失败，请尝试遵循一下步骤解决问题：\n\n"
    "1、确保“名称”、“编号”等字段的非空性、唯一性；\n"
    "2、确保各个字段的数据类型匹配，避免文本及数字混淆；\n"
    "3、确保字段映射的设置是合法的；\n"
    "4、联系软件供应商，我们会提供必要的帮助。");

// A chosen heading that the sheet lacks shows in red, in the list and in the field.
constexpr int MissingRole = Qt::UserRole + 1;
// Colours the closed combo and sets its tooltip from the MissingRole flag of the current item, so
// the red of a missing heading carries from the drop-down list into the field; choosing any other
// item clears both.
void markMissing(QComboBox *combo)
{
    const bool missing = combo->currentData(MissingRole).toBool();
    combo->setStyleSheet(missing ? QStringLiteral("QComboBox { color: #C0504D; }") : QString());
    combo->setToolTip(missing ? QStringLiteral("当前工作表中没有这一列") : QString());
}

// Long lists in a question are cut after a few lines.
// The first `most` lines, then how many there are in all (`total`, when
// only some of them were handed over).
QString listed(const QStringList &lines, int most = 10, int total = -1)
{
    // Example: 25 lines with most 10 and total left at -1 raise total to 25, so ten lines show and
    // a last line counts 25. With 12 lines handed over and total 40, ten lines show and the count
    // says 40. A total below the number of lines is raised to that number.
    QStringList shown = lines.mid(0, most);
    if (total < lines.size())
        total = int(lines.size());
    if (total > most)
        shown << QStringLiteral("……（共 %1 项）").arg(total);
    return shown.join(QLatin1Char('\n'));
}

}

TfrmImport::TfrmImport(int gridId, QWidget *parent) : RecordWindow("TfrmImport", QStringLiteral("设置字段映射"), parent), m_gridId(gridId)
{
    resize(520, 560);
    ScreenFrame *f = frame();

    auto *top = new QHBoxLayout;
    auto *sheetLabel = f->make<QLabel>("lblSheet");
    sheetLabel->setText(QStringLiteral("表名："));
    m_sheets = f->make<QComboBox>("cbbSheet");
    m_sheets->setMinimumWidth(160);
    sheetLabel->setBuddy(m_sheets);
    m_count = f->make<QLabel>("lblCount");
    top->addWidget(sheetLabel);
    top->addWidget(m_sheets);
    top->addSpacing(16);
    top->addWidget(m_count, 1);

    m_grid = f->make<QTableWidget>("dbgrdhImport");
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("程序字段"), QStringLiteral("Excel字段")});
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *note = f->make<QLabel>("lblNote");
    note->setText(QStringLiteral("程序无法预估进度，请耐心等待完成提示。"));
    note->setWordWrap(true);

    m_import = f->make<QPushButton>("btnImport");
    m_import->setText(QStringLiteral("导入 (&I)"));
    auto *exit = f->make<QPushButton>("btnExit");
    exit->setText(QStringLiteral("退出 (&Q)"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(m_import);
    buttons->addWidget(exit);

    f->content()->addLayout(top);
    f->content()->addWidget(m_grid, 1);
    f->content()->addLayout(buttons);

    connect(m_sheets, &QComboBox::activated, this, [this](int index) { showSheet(index); });
    connect(m_import, &QPushButton::clicked, this, [this] { importNow(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    // TryDb's result becomes ready(). Each field gets its caption in column 0, with its field name
    // under Qt::UserRole, and an empty combo in column 1 that recolours itself whenever its choice
    // changes.
    m_ready = TryDb([this] {
        m_fields = SheetImport::fields(m_gridId);
        m_grid->setRowCount(m_fields.size());
        for (int r = 0; r < m_fields.size(); ++r) {
            auto *caption = new QTableWidgetItem(m_fields.at(r).caption);
            caption->setData(Qt::UserRole, m_fields.at(r).fieldName);
            m_grid->setItem(r, 0, caption);
            auto *combo = new QComboBox(m_grid);
            combo->setObjectName(QStringLiteral("cbbXLSField_") + m_fields.at(r).fieldName);
            connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { markMissing(combo); });
            m_grid->setCellWidget(r, 1, combo);
        }
    });
    // Runs before any workbook is read, so the combos are empty and each takes the field's stored
    // heading as its choice, flagged as missing.
    fillHeadings();
    m_grid->resizeRowsToContents();
}

bool TfrmImport::chooseWorkbook()
{
    const QStringList filters = {QStringLiteral("Excel 工作簿及 CSV 文件 (%1)").arg(SheetReader::patterns().join(QLatin1Char(' '))),
                                 QStringLiteral("Excel 97-2003 工作簿 (*.xls)"), QStringLiteral("Excel 工作簿 (*.xlsx)"),
                                 QStringLiteral("CSV 文件 (*.csv)")};
    const FileDialogs::Choice c = FileDialogs::open(this, QStringLiteral("请选择要导入的Excel文件"), QString(), filters);
    // Cancelling the dialog or getting an empty file name returns false, so ImportFromExcel never
    // shows the window.
    if (!c.accepted || c.fileName.isEmpty())
        return false;
    return loadWorkbook(c.fileName);
}

bool TfrmImport::loadWorkbook(const QString &fileName)
{
    // The new reader replaces the old one only after its sheet names were read; if opening or
    // listing throws, TryDb reports it and the earlier reader and sheet list stay.
    return TryDb([&] {
        auto reader = SheetReader::open(fileName);
        const QStringList names = reader->sheetNames();
        m_reader = std::move(reader);
        m_sheets->clear();
        m_sheets->addItems(names);
        m_sheets->setCurrentIndex(0);
        setWindowTitle(QStringLiteral("设置字段映射 - %1").arg(QDir::toNativeSeparators(fileName)));
        // Called directly because setCurrentIndex does not emit activated, the only signal
        // connected to showSheet.
        showSheet(0);
    });
}

void TfrmImport::showSheet(int index)
{
    TryDb([&] {
        // Without a reader, or with no sheet chosen (index -1), an empty Sheet takes its place. If
        // the read throws, the assignment never happens and the previous sheet stays in m_sheet.
        m_sheet = m_reader && index >= 0 ? m_reader->read(index) : Sheet();
    });
    // The first row holds the headings, so 101 rows count as 100 rows of data; max keeps an empty
    // sheet at 0.
    m_count->setText(QStringLiteral("Excel中共有 %1 条数据。").arg(std::max(0, m_sheet.rowCount() - 1)));
    fillHeadings();
}

void TfrmImport::fillHeadings()
{
    QStringList headings;
    // Headings are trimmed, blanks are dropped and repeats are kept once, so columns titled " 编号"
    // and "编号" give one entry.
    for (const QString &h : m_sheet.headings())
        if (!h.trimmed().isEmpty() && !headings.contains(h.trimmed()))
            headings << h.trimmed();
    for (int r = 0; r < m_fields.size(); ++r) {
        auto *combo = qobject_cast<QComboBox *>(m_grid->cellWidget(r, 1));
        // The heading chosen before stays chosen, also when this sheet lacks it
        // (the import then says so).
        const QString chosen = combo->count() ? combo->currentText() : m_fields.at(r).xlsField.trimmed();
        combo->clear();
        // The blank first item stands for no heading; chosenHeading and mapping then read an empty
        // text for that field.
        combo->addItem(QString());
        combo->addItems(headings);
        // A heading chosen earlier but absent from this sheet is appended in red and flagged with
        // MissingRole, so it is not lost.
        if (!chosen.isEmpty() && !headings.contains(chosen)) {
            combo->addItem(chosen);
            combo->setItemData(combo->count() - 1, QStringLiteral("当前工作表中没有这一列"), Qt::ToolTipRole);
            combo->setItemData(combo->count() - 1, QColor(0xC0, 0x50, 0x4D), Qt::ForegroundRole);
            combo->setItemData(combo->count() - 1, true, MissingRole);
        }
        // findText gives -1 when nothing matches; max then falls back to the blank item.
        combo->setCurrentIndex(std::max(0, combo->findText(chosen)));
        markMissing(combo);
    }
}

QString TfrmImport::chosenHeading(const QString &fieldName) const
{
    // Finds the row through m_fields, whose order matches the grid rows; an unknown field name
    // gives an empty string.
    for (int r = 0; r < m_fields.size(); ++r)
        if (m_fields.at(r).fieldName == fieldName)
            return qobject_cast<QComboBox *>(m_grid->cellWidget(r, 1))->currentText();
    return QString();
}

void TfrmImport::chooseHeading(const QString &fieldName, const QString &heading)
{
    for (int r = 0; r < m_fields.size(); ++r) {
        if (m_fields.at(r).fieldName != fieldName)
            continue;
        auto *combo = qobject_cast<QComboBox *>(m_grid->cellWidget(r, 1));
        // A heading the list lacks is appended with only the MissingRole flag, without the tooltip
        // and item colour that fillHeadings adds. Every row with that field name is changed.
        if (combo->findText(heading) < 0) {
            combo->addItem(heading);
            combo->setItemData(combo->count() - 1, true, MissingRole);
        }
        combo->setCurrentIndex(combo->findText(heading));
    }
}

QList<SheetImport::Field> TfrmImport::mapping() const
{
    // Copies the fields with xlsField replaced by each row's current combo text, which relies on
    // row r showing m_fields[r].
    QList<SheetImport::Field> out = m_fields;
    for (int r = 0; r < out.size(); ++r)
        out[r].xlsField = qobject_cast<QComboBox *>(m_grid->cellWidget(r, 1))->currentText();
    return out;
}

int TfrmImport::importNow()
{
    int imported = -1;
    const QList<SheetImport::Field> fields = mapping();
    // The pairing is kept whatever becomes of the import.
    if (!TryDb([&] { SheetImport::storeMapping(fields); }))
        return -1;
    // m_fields now equals the pairing just stored.
    m_fields = fields;
    m_grid->setCurrentCell(0, 0);
    // Without a reader or a chosen sheet, only the pairing is saved and nothing is imported.
    if (!m_reader || m_sheets->currentIndex() < 0) {
        Messages::info(QStringLiteral("请选择对应的数据表后再试"));
        return -1;
    }
    try {
        // prepare, both questions and the run share one try, so a Cancelled or DbError from any of
        // them ends in a message while imported stays -1.
        const SheetImport::Plan plan = SheetImport::prepare(m_gridId, fields, m_sheet);
        if (!plan.missing.isEmpty()
            && !Messages::ask(QStringLiteral("以下程序字段对应的Excel字段在工作表“%1”中没有，这些字段将不导入：\n\n%2\n\n是否继续导入？")
                                  .arg(m_sheet.name, listed(plan.missing))))
            return -1;
        bool skip = false;
        if (!plan.existing.isEmpty()) {
            QStringList rows;
            for (const SheetImport::Plan::Existing &e : plan.existing)
                rows << QStringLiteral("第%1行：%2").arg(e.row).arg(e.code);
            // At most ten rows are listed, with plan.existingCount as the full count. Cancel
            // imports nothing; OK imports the rest and skips these rows.
            if (!Messages::ask(QStringLiteral("工作表“%1”中有 %2 条数据的编号在数据库中已经存在：\n\n%3\n\n"
                                              "选择“确定”跳过这些数据，只导入其余的数据；选择“取消”不导入任何数据。")
                                   .arg(m_sheet.name)
                                   .arg(plan.existingCount)
                                   .arg(listed(rows, 10, plan.existingCount))))
                return -1;
            skip = true;
        }
        SheetImport::Result result;
        {
            // The enclosing braces end the WorkProgress's lifetime before the result message is
            // shown.
            WorkProgress progress(this, QStringLiteral("导入数据"), QStringLiteral("正在导入数据……"));
            const auto sink = progress.sink();
            result = SheetImport::run(plan, m_sheet, skip, [&](int done, int total) {
                progress.dialog()->setLabelText(QStringLiteral("正在导入数据：%1 / %2 条").arg(done).arg(total));
                // The percentage is computed in qint64 so that done * 100 cannot overflow int: 250
                // of 1000 rows gives 25, and a total of 0 counts as 100. The sink's result is
                // handed back to SheetImport::run.
                return sink(total > 0 ? int(qint64(done) * 100 / total) : 100);
            });
        }
        imported = result.imported;
        QString text = QStringLiteral("导入数据：%1条").arg(result.imported);
        if (result.skipped > 0)
            text += QStringLiteral("\n跳过编号已存在的数据：%1条").arg(result.skipped);
        Messages::info(text);
    } catch (const SheetImport::Cancelled &e) {
        Messages::info(e.message());
    } catch (const DbError &e) {
        Messages::info(FailureText + QStringLiteral("\n\n失败原因：") + e.message());
    }
    return imported;
}

void ImportFromExcel(int gridId, QWidget *parent)
{
    // The window is built before the workbook is asked for, so a layout that cannot be read stops
    // here without a file dialog. It lives on the stack and is shown modally.
    TfrmImport w(gridId, parent);
    if (!w.ready() || !w.chooseWorkbook())
        return;
    w.exec();
}
