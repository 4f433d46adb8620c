/*
 * Builds and drives the additional-charge sheet of the editor's current line item. It lays out a
 * grid of rows 1 to ChargeSheets::Rows whose widgets are bound to the record set m_rs, under a
 * tool bar whose commands call ChargeSheets and then reload. Every command that changes the sheet
 * ends in load(), which reopens m_rs for lineId() and selects its first row, so pcId() is valid
 * only while a sheet exists. The commands that need a sheet are enabled through pcId(). Editing is
 * entered by newSheet or editSheet and left by saveSheet, cancel or deleteSheet, while chooseRates
 * and recalc write to the database outside the edit state.
 */
#include "ChargeSheetPane.h"
#include "DocumentEditor.h"
#include "FjCalcFrm.h"
#include "KetiFrm.h"

#include "core/ChargeSheets.h"
#include "core/Config.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"
#include "ui/FieldBinder.h"
#include "ui/Messages.h"
#include "ui/RecordLifecycle.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

namespace {
using Guard = ScreenFrame::Guard;
// Shown when the current line item has no id or ChargeSheets::createOrReset refuses it.
const QString kNotStored = QStringLiteral("请先保存单据，再设定附加费用。");
const QString kNoLineItems = QStringLiteral("当前单据没有项目明细，不能设定附加费用。");
// 费率 and 汇算 of the sheet (新建, 编辑 and 删除 share the components' rights).
const QString kRateRight = QStringLiteral("Y02Y01A5B05");
const QString kRecalcRight = QStringLiteral("Y02Y01A5B06");
// Row (1)'s source until the settings say otherwise.
const QString kInherited = QStringLiteral("承继元件合计金额");

// Builds a widget object name from a stem and a row number, zero-padded to two digits when asked:
// name("lblFjXM", 4, true) gives "lblFjXM04", name("edtPP", 4) gives "edtPP4".
QByteArray name(const char *stem, int n, bool twoDigits = false)
{
    return (QLatin1String(stem) + (twoDigits ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString::number(n))).toLatin1();
}

// The rate set's columns that "费率 &Y" takes over.
const int kChosenRates[] = {2, 3, 6, 7, 9, 10};
} // namespace

ChargeSheetPane::ChargeSheetPane(DocumentEditor *editor, QWidget *parent) : StatePane(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("tsPlusCharge"));
    ScreenFrame *f = m_frame;
    const DocumentKind::Rights &r = editor->kind().rights;
    f->toolBar()->setObjectName(QStringLiteral("tlbPlusCharge"));
    f->toolBar()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    f->toolBar()->setIconSize(QSize(16, 16));
    f->addCommand({"btnPcNew", QStringLiteral("新建 &N"), r.componentNew, Guard::Logged, "document-new"}, [this] { newSheet(); });
    f->addCommand({"btnPcEdit", QStringLiteral("编辑 &E"), r.componentEdit, Guard::Logged, "document-properties"}, [this] { editSheet(); });
    // 删除, 费率 and 汇算 carry the same enable test: they are enabled only while the current row of
    // m_rs has a non-null PcID.
    f->addCommand({"btnPcDelete", QStringLiteral("删除 &D"), r.componentDelete, Guard::Logged, "edit-delete",
                   [this] { return pcId().isValid(); }},
                  [this] { deleteSheet(); });
    f->addCommand({"btnPcSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { saveSheet(); });
    // The edit state ends with 保存; the cancel command is never shown.
    f->makeCommand({"btnPcCancel", QStringLiteral("取消 &C"), QString(), Guard::Logged, "edit-undo"}, [this] { cancel(); })->setVisible(false);
    f->setEditCommands(QStringLiteral("btnPcSave"), QStringLiteral("btnPcCancel"));
    f->addSeparator();
    f->addCommand({"btnPcRate", QStringLiteral("费率 &Y"), kRateRight, Guard::Logged, "view-list-ordered",
                   [this] { return pcId().isValid(); }},
                  [this] { chooseRates(); });
    f->addCommand({"btnPcRecalc", QStringLiteral("汇算 &S"), kRecalcRight, Guard::Logged, "accessories-calculator",
                   [this] { return pcId().isValid(); }},
                  [this] { recalc(); });

    // The one record set every input below is bound to; load() refills it and pcId() reads it.
    m_rs = f->addRecordSet("cdsPlusCharge");

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbPlusCharge"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *sheet = new QWidget(scroll);
    auto *g = new QGridLayout(sheet);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    const QStringList heads{QStringLiteral("项      目"), QStringLiteral("来      源"), QStringLiteral("金      额"), QStringLiteral("备      注")};
    for (int c = 0; c < heads.size(); ++c) {
        auto *h = new QLabel(heads.at(c), sheet);
        h->setObjectName(QStringLiteral("lblHead%1").arg(c + 1));
        h->setAlignment(Qt::AlignCenter);
        QFont bold = h->font();
        bold.setBold(true);
        h->setFont(bold);
        g->addWidget(h, 0, c);
    }
    QList<QWidget *> inputs;
    const QVariantMap defaults = ChargeSheets::defaultCaptions();
    // Rows are numbered from 1 and stored in m_names and m_sources under that number, so slot 0
    // stays null and Rows may not exceed 11 for the twelve-slot arrays.
    for (int n = 1; n <= ChargeSheets::Rows; ++n) {
        auto *label = f->make<QLabel>(name("lblFjXM", n, true).constData());
        // Captions start from ChargeSheets::defaultCaptions(); showCaptions() replaces them from
        // the settings row once the pane is shown.
        label->setText(RowValue(defaults, ChargeSheets::nameColumn(n)).toString());
        m_names[n] = label;
        g->addWidget(label, n, 0);

        auto *source = new QHBoxLayout;
        source->setSpacing(4);
        // Row 4 alone gets no source label: its m_sources slot stays null, which showCaptions()
        // checks for.
        if (n == 4) {
            // The casing: its description, and the catalogue behind the button.
            m_casing = f->make<QLineEdit>("edtKeTi");
            f->bind(m_casing, m_rs, QStringLiteral("KeTi"));
            // The whole description, however narrow the field.
            connect(m_casing, &QLineEdit::textChanged, m_casing, [this](const QString &t) { m_casing->setToolTip(t); });
            inputs << m_casing;
            m_casingButton = f->make<QToolButton>("btnKeTi");
            m_casingButton->setText(QStringLiteral("..."));
            m_casingButton->setToolTip(QStringLiteral("从壳体资料中选择"));
            m_casingButton->setFocusPolicy(Qt::NoFocus);
            // The catalogue is opened through TryDb, as the captions are in showEvent.
            connect(m_casingButton, &QToolButton::clicked, this, [this] { TryDb([this] { chooseCasing(); }); });
            source->addWidget(m_casing, 1);
            source->addWidget(m_casingButton);
        } else {
            auto *text = f->make<QLabel>(name("lblFjLY", n, true).constData());
            text->setText(n == 1 ? kInherited : RowValue(defaults, ChargeSheets::sourceColumn(n)).toString());
            m_sources[n] = text;
            source->addWidget(text, 1);
            const QString rate = ChargeSheets::rateColumn(n);
            // The rows given a rate edit are the same rows as kChosenRates, so each rate that
            // chooseRates copies has an edit showing it.
            if (n == 2 || n == 3 || n == 6 || n == 7 || n == 9 || n == 10) {
                QLineEdit *e = DocumentEditor::numberEdit(f, name("edtPP", n).constData());
                // Wide enough for "0000.000" plus 14 pixels.
                e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000.000")) + 14);
                // Bound with 3 decimals, matching the rate format; the amounts below use 2.
                f->bind(e, m_rs, rate, 3);
                inputs << e;
                source->addWidget(e);
            }
        }
        g->addLayout(source, n, 1);

        auto *amount = new QHBoxLayout;
        amount->setSpacing(4);
        // Only rows from 2 on have a switch column; chooseRates likewise copies switches only for
        // rows 2 and up.
        if (n >= 2) {
            auto *sw = f->make<QCheckBox>(name("chkIsCalc", n).constData());
            sw->setToolTip(QStringLiteral("勾选：按公式汇算此项金额；不勾选：手工录入此项金额"));
            f->bind(sw, m_rs, ChargeSheets::switchColumn(n));
            inputs << sw;
            amount->addWidget(sw);
        } else {
            // Row 1 is padded by a check box's width plus the 4-pixel spacing, so its amount edit
            // starts in line with the rows that have a switch.
            amount->addSpacing(QCheckBox().sizeHint().width() + 4);
        }
        // Amount edits are named edtPP<n>Money (row 2 gives "edtPP2Money"), except row 1's
        // edtPcQuosCost.
        QLineEdit *money = DocumentEditor::numberEdit(f, n == 1 ? "edtPcQuosCost" : name("edtPP", n).append("Money").constData());
        money->setMinimumWidth(money->fontMetrics().horizontalAdvance(QStringLiteral("0000000000.00")) + 14);
        f->bind(money, m_rs, ChargeSheets::amountColumn(n), 2);
        inputs << money;
        amount->addWidget(money, 1);
        g->addLayout(amount, n, 2);
        if (n == 1) {
            // Row (1) is computed, not typed from nowhere: say where it comes from.
            const QString tip = QStringLiteral("元件费合计：当前项目各构件的项目成本 × 数量之和（“汇算”时按帐套属性中的“汇算元件合计金额公式”计算；"
                                               "选择商品时，商品的入库价即为构件的项目成本）");
            label->setToolTip(tip);
            m_sources[1]->setToolTip(tip);
            money->setToolTip(tip);
        }

        auto *remark = f->make<QLineEdit>(name("edtRemark", n, true).constData());
        // Remark columns are zero-padded: row 3 binds "Remark03".
        f->bind(remark, m_rs, QStringLiteral("Remark%1").arg(n, 2, 10, QLatin1Char('0')));
        inputs << remark;
        g->addWidget(remark, n, 3);
    }
    // The source takes the room: the casing's description is the longest text.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(2, 2);
    g->setColumnStretch(3, 2);
    // The stretch goes to the empty row after the last one, keeping the rows packed at the top.
    g->setRowStretch(ChargeSheets::Rows + 1, 1);
    scroll->setWidget(sheet);
    f->content()->setContentsMargins(0, 0, 0, 0);
    f->content()->addWidget(scroll, 1);

    // Each entry names a command, or the casing button, with a pair of flags for the browse and
    // edit states that SetDefault and SetEdit apply.
    f->declareStates({
        {"btnPcNew", true, false},
        {"btnPcEdit", true, false},
        {"btnPcDelete", false, true},
        {"btnPcSave", false, true},
        {"btnPcRate", false, true},
        {"btnPcRecalc", false, true},
        {m_casingButton, false, true},
    });
    f->declareInputs(inputs);
    // The pane starts in the browse state.
    SetDefault();
}

void ChargeSheetPane::SetDefault()
{
    m_frame->applyState(EditState::Browse);
}

void ChargeSheetPane::SetEdit()
{
    m_frame->applyState(EditState::Edit);
}


QVariant ChargeSheetPane::pcId() const
{
    // Invalid when m_rs is closed, has no current row, or holds a null PcID; callers test
    // isValid() on the result.
    if (!m_rs->isOpen() || m_rs->currentRow() < 0)
        return {};
    const QVariant id = m_rs->fieldValue(QStringLiteral("PcID"));
    return id.isNull() ? QVariant() : id;
}

QVariant ChargeSheetPane::lineId() const
{
    // A null id becomes an invalid QVariant, so newSheet refuses an unstored line item with the
    // same isValid() test.
    const QVariant id = m_editor->currentLineId();
    return id.isNull() ? QVariant() : id;
}

void ChargeSheetPane::load()
{
    ChargeSheets::open(m_rs, lineId());
    // Selecting row 0 is what makes pcId() valid after reopening; with no row it stays invalid and
    // the commands that test it disable.
    if (m_rs->rowCount() > 0)
        m_rs->setCurrentRow(0);
    // The binder refresh puts the reloaded values into the bound widgets.
    m_frame->binder(m_rs)->refresh();
}

void ChargeSheetPane::showCaptions()
{
    const QVariantMap c = ChargeSheets::captions();
    // An empty map leaves the captions as they are, default or last shown.
    if (c.isEmpty())
        return;
    for (int n = 1; n <= ChargeSheets::Rows; ++n) {
        m_names[n]->setText(RowValue(c, ChargeSheets::nameColumn(n)).toString());
        // Row 4's slot is null because that row shows the casing edit instead.
        if (!m_sources[n])
            continue;
        const QString source = RowValue(c, ChargeSheets::sourceColumn(n)).toString();
        // Row (1) has no source text of its own to set: it keeps saying where its amount comes from.
        m_sources[n]->setText(n == 1 && source.trimmed().isEmpty() ? kInherited : source);
    }
}

void ChargeSheetPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Captions are read again on every show, so they follow the settings each time the pane
    // appears.
    TryDb([this] { showCaptions(); });
}

void ChargeSheetPane::newSheet()
{
    if (editing())
        return;
    // The document must have line items before anything else is checked.
    if (!m_editor->hasLineItems()) {
        Messages::info(kNoLineItems);
        return;
    }
    // A line item not stored yet (or no longer) cannot carry a sheet.
    const QVariant id = lineId();
    // A refusal from createOrReset is answered the same way as an invalid id.
    if (!id.isValid() || !ChargeSheets::createOrReset(id)) {
        Messages::info(kNotStored);
        return;
    }
    // The new or reset sheet is read before editing starts, so the bound inputs show it.
    load();
    setEditing(true);
}

void ChargeSheetPane::editSheet()
{
    if (editing())
        return;
    // A count of 0 and a count above 1 both go to 新建; only exactly one sheet is edited in place.
    if (ChargeSheets::count(lineId()) != 1) {
        // No sheet yet: 编辑 makes one, under the right of 新建.
        m_frame->trigger(QStringLiteral("btnPcNew"));
        return;
    }
    load();
    setEditing(true);
}

void ChargeSheetPane::deleteSheet()
{
    // Only the enable test on pcId() gates this; the removal is written at once, after which
    // load() finds no sheet and the edit state ends.
    if (!RecordLifecycle::askRemove())
        return;
    ChargeSheets::remove(pcId());
    load();
    setEditing(false);
}

bool ChargeSheetPane::saveSheet()
{
    if (!editing())
        return false;
    // Without a sheet nothing is stored, yet the edit state still ends and true is returned.
    if (pcId().isValid())
        ChargeSheets::store(pcId(), ChargeSheets::valuesOf(m_rs));
    // Reloading replaces the typed values with what the database now holds.
    load();
    setEditing(false);
    return true;
}

void ChargeSheetPane::cancel()
{
    if (!editing())
        return;
    // Cancelling is a reload: nothing typed was written, so reading the sheet again discards it.
    load();
    setEditing(false);
}

void ChargeSheetPane::chooseRates()
{
    QVariantMap chosen;
    {
        // The dialog lives in its own block and is destroyed before the captions are read again.
        TfrmFjCalc w(this, true);
        if (w.exec() == QDialog::Accepted)
            chosen = w.chosen();
    }
    // Names and formulas may have been changed meanwhile.
    showCaptions();
    // A rejected dialog leaves chosen empty; the captions are refreshed all the same.
    if (chosen.isEmpty())
        return;
    // Only the six rate columns of kChosenRates are taken, but every switch from row 2 to Rows.
    for (int n : kChosenRates)
        m_rs->setFieldValue(ChargeSheets::rateColumn(n), RowValue(chosen, ChargeSheets::rateColumn(n)));
    for (int n = 2; n <= ChargeSheets::Rows; ++n)
        m_rs->setFieldValue(ChargeSheets::switchColumn(n), RowValue(chosen, ChargeSheets::switchColumn(n)));
    // Stored at once, outside the edit state, then reloaded to show what was written.
    ChargeSheets::store(pcId(), ChargeSheets::valuesOf(m_rs));
    load();
}

void ChargeSheetPane::recalc()
{
    // A failure leaves the sheet as it was stored and the typed values on screen.
    ChargeSheets::recalc(pcId(), ChargeSheets::valuesOf(m_rs), GetConfigText(m_editor->kind().optComponentTotal));
    // The row (1) formula is the configuration text named by the document kind's
    // optComponentTotal; load() then shows the amounts recalc left.
    load();
}

void ChargeSheetPane::chooseCasing()
{
    // Acts only in the edit state and with a sheet loaded.
    if (!editing() || !pcId().isValid())
        return;
    TfrmKeTi w(this, true);
    if (w.exec() != QDialog::Accepted)
        return;
    // The description and the chosen price go into row 4's text and amount columns, to be stored
    // by the next 保存.
    m_rs->setFieldValue(QStringLiteral("KeTi"), w.chosenText());
    m_rs->setFieldValue(QStringLiteral("PP4Money"), w.chosenPrice());
}
