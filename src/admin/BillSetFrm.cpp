/*
 * Shows the document-numbering rules in a grid, lets them be edited and saved, and shows a sample
 * of the next number for the current rule. The constructor wires commands, grid and record set,
 * loads the rules through BillRules and starts in the default state. 编辑 puts the grid into editing
 * and calls SetEdit; 保存 posts and applies the changes and returns to SetDefault. The sample is
 * recomputed whenever the current row changes or that row's data changes.
 */
#include "BillSetFrm.h"

#include "core/BillRules.h"
#include "core/DbError.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FixedColumns.h"
#include "ui/GridExport.h"
#include "ui/GridPrint.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QLabel>

TfrmBillSet::TfrmBillSet(QWidget *parent) : RecordWindow("TfrmBillSet", QStringLiteral("单据设置"), parent)
{
    resize(900, 520);
    ScreenFrame *f = frame();
    using Guard = ScreenFrame::Guard;
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QString(), Guard::Logged, "document-properties"}, [this] { editRules(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { saveRules(); });
    f->addSeparator();
    f->addCommand({"btnPrint", QStringLiteral("打印 &P"), QString(), Guard::Logged, "document-print"},
                  [this] { PrintGrid(m_grid, QStringLiteral("单据设置列表")); });
    f->addCommand({"btnExport", QStringLiteral("导出 &E"), QString(), Guard::Logged, "document-save-as"},
                  [this] { ExportGrid(m_grid, QStringLiteral("单据配置列表"), true); });
    f->addSeparator();
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { reject(); });

    m_rules = f->addRecordSet("cdsBill");
    m_grid = f->addGrid("dbgrdhBill", -1, m_rules);
    m_grid->setColumns(FixedColumns({{"BillID", "序号", 50, true},
                                     {"BillCaption", "单据名称", 110, true},
                                     {"BillTableName", "表格名", 120, true},
                                     {"BillRecNoField", "编号字段", 110, true},
                                     {"BillPrefix1", "前缀1", 70, true},
                                     {"BillPrefix2", "前缀2", 70, true},
                                     {"BillDateLenght", "日期长度", 70, true},
                                     {"BillNumLenght", "序列长度", 70, true},
                                     {"BillDigital", "小数位数", 70, true}}));
    f->content()->addWidget(m_grid, 1);

    m_sample = f->make<QLabel>("lblSample");
    m_sample->setTextInteractionFlags(Qt::TextSelectableByMouse);
    f->content()->addWidget(m_sample);
    auto *warning = f->make<QLabel>("lblWarning");
    warning->setText(QStringLiteral("警告：请谨慎修改上述内容，轻微的不当修改也可能直接导致系统瘫痪！"));
    warning->setStyleSheet(QStringLiteral("color: #E74C3C; font-weight: bold;"));
    f->content()->addWidget(warning);

    f->declareStates({{"btnEdit", true, false}, {"btnSave", false, true}, {"btnPrint", true, false}, {"btnExport", true, false},
                      {"btnClose", true, true}});
    connect(m_rules, &RecordSet::currentChanged, this, [this] { showSample(); });
    // Edits to other rows leave the sample alone; only a change in the current row recomputes it.
    connect(m_rules, &RecordSet::rowChanged, this, [this](int row) {
        if (row == m_rules->currentRow())
            showSample();
    });
    // SetDefault runs even when load failed, because TryDb reports the error instead of letting it
    // leave the constructor.
    TryDb([this] { load(); });
    SetDefault();
}

void TfrmBillSet::load()
{
    BillRules::open(m_rules);
    m_grid->setRecordSet(m_rules);
    showSample();
}

QString TfrmBillSet::sampleText() const
{
    return m_sample->text();
}

void TfrmBillSet::showSample()
{
    const int row = m_rules->currentRow();
    // No current row, as with an empty rule set, clears the sample.
    if (row < 0) {
        m_sample->clear();
        return;
    }
    const ThlRecNo rule = BillRules::ruleOfRow(m_rules, row);
    const QDate date = Session::businessDay();
    // The same code as numbering itself: what is shown is what a document gets.
    try {
        m_sample->setText(QStringLiteral("“%1”的下一个单据编号：%2").arg(rule.BillCaption, BillRules::sampleNumber(rule, date)));
        // Clearing the style sheet undoes the red left by an earlier failure.
        m_sample->setStyleSheet(QString());
    } catch (const DbError &e) {
        m_sample->setText(QStringLiteral("“%1”无法生成单据编号：%2").arg(rule.BillCaption, e.message()));
        m_sample->setStyleSheet(QStringLiteral("color: #E74C3C;"));
    }
}

void TfrmBillSet::editRules()
{
    m_grid->setEditing(true);
    SetEdit();
}

bool TfrmBillSet::saveRules()
{
    // Pushes any open cell edit into the record set before posting, so a value still being typed
    // is saved too.
    m_grid->commitEdits();
    if (m_rules->state() != RecordSet::State::Browse)
        m_rules->post();
    // apply returns the number of rows it could not write; on any failure the first error is shown
    // and the grid stays in editing.
    const int failed = BillRules::apply(m_rules);
    if (failed > 0) {
        // The rows not written keep their changes on screen for another try.
        const RecordSet::ApplyError e = m_rules->lastErrors().first();
        Messages::error(QStringLiteral("单据设置保存失败（%1 行未保存）：%2").arg(failed).arg(e.message));
        return false;
    }
    m_grid->setEditing(false);
    SetDefault();
    showSample();
    return true;
}
