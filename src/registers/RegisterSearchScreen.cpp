/*
 * Builds a register's search screen from its RegisterDef. The constructor adds the tool-bar
 * commands, the result grid, the criteria panel from buildCriteria and, when the register asks for
 * it, a lines grid that is reloaded on every change of the current result row; the hooks run last.
 * input gathers criterion texts, radio ids and date pairs into a SearchInput, and runSearch checks
 * the number fields before filling m_results through RegisterStore::search. openCurrent hands the
 * current row's code to the edit screen's tab, while dropRow only removes the row from the record
 * set.
 */
#include "RegisterSearchScreen.h"
#include "RegisterEditScreen.h"

#include "core/RecordSet.h"
#include "report/RecordSetDataset.h"
#include "ui/ComboRefill.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldGrid.h"
#include "ui/GridExport.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/NumberInput.h"
#include "ui/RecordNavigation.h"
#include "ui/ScreenRegistry.h"
#include "ui/WidgetFills.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;

// Takes the caption by value because remove changes it in place. It strips full-width colons,
// ASCII spaces and ideographic spaces, so "金 额：" becomes "金额" in the message.
QString plainCaption(QString caption)
{
    return caption.remove(QStringLiteral("：")).remove(QLatin1Char(' ')).remove(QStringLiteral("　"));
}
} // namespace

RegisterSearchScreen::RegisterSearchScreen(const RegisterDef &def, const RegisterHooks &hooks, QWidget *parent)
    : ModuleScreen(def.searchClass.toLatin1().constData(), def.searchCaption, parent), m_def(def)
{
    ScreenFrame *f = frame();
    const RegisterDef::Rights &r = m_def.rights;
    m_results = f->addRecordSet("cdsResult");
    f->addCommand({"btnSearch", QStringLiteral("查询 &F"), QString(), Guard::Logged, "system-search"}, [this] { runSearch(); });
    f->addCommand({"btnView", QStringLiteral("显示 &V"), r.searchView, Guard::Logged, "document-open"}, [this] { openCurrent(); });
    // The row-dropping command and its navigation, framed by separators, exist only when the
    // register drops rows. The Delete key and the context action below depend on the same flag.
    if (m_def.searchDropsRows) {
        f->addCommand({"btnDeleteLine", QStringLiteral("删行 &I"), QString(), Guard::Logged, "list-remove"}, [this] { dropRow(); });
        f->addSeparator();
        AddRecordNavigation(f, m_results);
        f->addSeparator();
    }
    f->addCommand({"btnExport", QStringLiteral("导出 &E"), r.searchExport, Guard::Logged, "document-save-as"},
                  [this] { ExportGrid(m_grid, m_def.exportSearch, true); });
    // A negative printSearch means the screen has no print command.
    if (m_def.printSearch >= 0)
        f->addPrintCommand({"btnPrint", QStringLiteral("打印 &P"), r.searchPrint, Guard::Enable, "document-print"}, m_def.printSearch,
                           [this]() -> QList<ReportDataset> {
                               // The datasets are built when printing, from whatever m_results
                               // holds then. With searchPrintsAsEdit and differing names, a copy
                               // of the results dataset renamed to editListDataset is appended, so
                               // both names carry the same rows. A named lines dataset without a
                               // lines record set is still supplied, empty.
                               QList<ReportDataset> out{DatasetFromRecordSet(m_def.searchDataset, m_results)};
                               if (m_def.searchPrintsAsEdit && m_def.editListDataset != m_def.searchDataset) {
                                   out << out.first();
                                   out.last().setName(m_def.editListDataset);
                               }
                               if (!m_def.searchLinesDataset.isEmpty())
                                   out << (m_lines ? DatasetFromRecordSet(m_def.searchLinesDataset, m_lines)
                                                   : ReportDataset(m_def.searchLinesDataset, {}));
                               return out;
                           });
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { closeScreen(); });

    m_grid = f->addGrid("dbgrdhResult", m_def.gridSearch, m_results);
    // A PacketRec of zero or less in the grid definition falls back to 30.
    const int packet = f->gridDefinition(m_grid).PacketRec;
    m_grid->setPacketRec(packet > 0 ? packet : 30);
    m_grid->setEditing(false);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This text shows only before the first search; runSearch replaces it.
    m_grid->setEmptyText(QStringLiteral("请输入条件后按“查询”。"));
    if (m_def.searchOpensOnDoubleClick)
        connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] { frame()->trigger(QStringLiteral("btnView")); });
    if (m_def.searchDropsRows) {
        QAction *drop = new QAction(QStringLiteral("删除当前行"), m_grid);
        drop->setObjectName(QStringLiteral("mniDeleteRow"));
        connect(drop, &QAction::triggered, this, [this] { frame()->trigger(QStringLiteral("btnDeleteLine")); });
        m_grid->addContextAction(drop);
        f->bindKey(Qt::Key_Delete, QStringLiteral("btnDeleteLine"));
    }

    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splMain"));
    split->addWidget(buildCriteria());
    split->addWidget(m_grid);
    // The criteria keep their height, while the results (3) and the lines (2, below) share the
    // rest.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 3);
    if (m_def.searchShowsLines && m_def.hasLines()) {
        m_lines = f->addRecordSet("cdsLines");
        m_linesGrid = f->addGrid("dbgrdhLines", m_def.gridSearchLines, m_lines);
        m_linesGrid->setEditing(false);
        split->addWidget(m_linesGrid);
        split->setStretchFactor(2, 2);
        // With no current row the code is empty and openLines is still called with it. Database
        // errors are caught by TryDb.
        connect(m_results, &RecordSet::currentChanged, this, [this] {
            const QString code = m_results->currentRow() < 0 ? QString() : m_results->fieldValue(m_def.codeColumn).toString();
            TryDb([&] { RegisterStore::openLines(m_lines, m_def, code); });
            m_linesGrid->fitColumnsToContents(200);
        });
    }
    // No pane can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    f->content()->addWidget(split, 1);
    // Defaults are applied before the hooks, so the hooks see, and may change, the finished
    // default state.
    SetDefault();
    if (hooks.search)
        hooks.search(this);
}

QWidget *RegisterSearchScreen::buildCriteria()
{
    ScreenFrame *f = frame();
    auto *box = f->make<QGroupBox>("grpCriteria");
    box->setTitle(QStringLiteral("查询条件"));
    auto *lay = new QVBoxLayout(box);
    FieldGrid g(lay, 4);
    // Criteria with enterRuns start the search through the btnSearch command when Enter is
    // pressed.
    const auto runs = [this] { frame()->trigger(QStringLiteral("btnSearch")); };
    for (const RegisterCriterion &c : std::as_const(m_def.criteria)) {
        const QByteArray name = c.name.toLatin1();
        QWidget *w = nullptr;
        switch (c.widget) {
        case RegisterCriterion::TextField:
        case RegisterCriterion::NumberField: {
            auto *e = f->make<QLineEdit>(name.constData());
            e->setClearButtonEnabled(true);
            if (c.widget == RegisterCriterion::NumberField)
                e->setValidator(new NumberValidator(e, -1));
            if (c.enterRuns)
                connect(e, &QLineEdit::returnPressed, this, runs);
            w = e;
            break;
        }
        case RegisterCriterion::ChoiceField:
        case RegisterCriterion::OperatorField: {
            auto *cb = f->make<QComboBox>(name.constData());
            cb->setEditable(true);
            cb->setInsertPolicy(QComboBox::NoInsert);
            if (c.widget == RegisterCriterion::OperatorField)
                RefillOnEnter(cb, [](QComboBox *combo) { FillOperatorCombo(false, combo); });
            else
                RefillOnEnter(cb, [type = c.source](QComboBox *combo) { FillOtherCombo(type, false, combo); });
            if (c.enterRuns)
                connect(cb->lineEdit(), &QLineEdit::returnPressed, this, runs);
            w = cb;
            break;
        }
        case RegisterCriterion::CounterpartField: {
            auto *e = f->make<QLineEdit>(name.constData());
            e->setClearButtonEnabled(true);
            // The button is named after the criterion minus its first three characters, so
            // "edtSendSjComp" gets "btnSendSjComp".
            auto *button = f->make<QToolButton>(("btn" + name.mid(3)).constData());
            button->setText(QStringLiteral("…"));
            button->setToolTip(QStringLiteral("选择"));
            button->setFocusPolicy(Qt::NoFocus);
            // Without the counterpart picker the name is typed.
            button->setVisible(ScreenRegistry::hasPicker(QStringLiteral("TfrmChooseClientOrSupplier")));
            connect(button, &QToolButton::clicked, e, [e] {
                const QVariantMap chosen = ScreenRegistry::runPicker(QStringLiteral("TfrmChooseClientOrSupplier"), e);
                // Only the client name is taken from the picker. An empty or cancelled result
                // leaves the text as it was.
                if (chosen.contains(QStringLiteral("ClientName")))
                    e->setText(chosen.value(QStringLiteral("ClientName")).toString());
            });
            if (c.enterRuns)
                connect(e, &QLineEdit::returnPressed, this, runs);
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            row->addWidget(e, 1);
            row->addWidget(button);
            // The line edit, not the row layout, is stored as the criterion, so criterionText can
            // read it. The continue skips the shared insert below, which would store a null w.
            m_criteria.insert(c.name, e);
            g.add(c.caption, row);
            continue;
        }
        }
        m_criteria.insert(c.name, w);
        g.add(c.caption, w);
    }
    // The date pairs start on a fresh row of the grid.
    g.newRow();
    const QDate today = QDate::currentDate();
    for (int i = 0; i < m_def.datePairs.size(); ++i) {
        const RegisterDatePair &p = m_def.datePairs.at(i);
        const QByteArray base = "dtp" + p.column.toLatin1();
        auto *from = f->make<NullableDateEdit>((base + "From").constData());
        auto *to = f->make<NullableDateEdit>((base + "To").constData());
        // A pre-filled pair spans from 30 days before today through today; otherwise both dates
        // start empty.
        if (p.startFilled) {
            from->setNullableDate(today.addDays(-30));
            to->setNullableDate(today);
        }
        for (NullableDateEdit *d : {from, to}) {
            // Each clear button is named from its date edit minus "dtp", so "dtpColFrom" gets
            // "btnClearColFrom".
            auto *clear = f->make<QToolButton>(("btnClear" + d->objectName().mid(3).toLatin1()).constData());
            clear->setText(QStringLiteral("清空"));
            clear->setToolTip(QStringLiteral("清空日期"));
            clear->setFocusPolicy(Qt::NoFocus);
            connect(clear, &QToolButton::clicked, d, &NullableDateEdit::clear);
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            row->addWidget(d, 1);
            row->addWidget(clear);
            g.add(d == from ? p.fromCaption : p.toCaption, row);
        }
        // The index in m_dates matches the index in datePairs, which is what fromDate, toDate and
        // input rely on.
        m_dates << qMakePair(from, to);
    }
    if (!m_def.radios.isEmpty()) {
        auto *row = new QHBoxLayout;
        for (const RegisterRadio &r : std::as_const(m_def.radios)) {
            auto *groupBox = new QGroupBox(box);
            groupBox->setObjectName(QStringLiteral("grp") + r.name.mid(2));
            auto *gl = new QHBoxLayout(groupBox);
            gl->setContentsMargins(6, 2, 6, 2);
            auto *group = new QButtonGroup(groupBox);
            group->setObjectName(r.name);
            for (int i = 0; i < r.choices.size(); ++i) {
                auto *b = new QRadioButton(r.choices.at(i).caption, groupBox);
                b->setObjectName(QStringLiteral("rb%1%2").arg(r.name.mid(2)).arg(i));
                // Button ids are the choice indexes, so checkedId yields the chosen index. It
                // yields -1 when defaultChoice matches no index and nothing has been picked.
                group->addButton(b, i);
                gl->addWidget(b);
                if (i == r.defaultChoice)
                    b->setChecked(true);
            }
            m_radios.insert(r.name, group);
            row->addWidget(groupBox);
        }
        row->addStretch(1);
        lay->addLayout(row);
    }
    return box;
}

// An unknown name, or a widget that is neither a line edit nor a combo box, gives an empty string.
// For a combo box it is the edited text, not necessarily a list item.
QString RegisterSearchScreen::criterionText(const QString &name) const
{
    QWidget *w = m_criteria.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return QString();
}

// Unknown names and other widget kinds are ignored silently.
void RegisterSearchScreen::setCriterionText(const QString &name, const QString &text)
{
    QWidget *w = m_criteria.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(text);
}

// Values are keyed by criterion name, radios by group name, and dates keep the definition's pair
// order with null for empty edits.
RegisterStore::SearchInput RegisterSearchScreen::input() const
{
    RegisterStore::SearchInput in;
    for (const RegisterCriterion &c : m_def.criteria)
        in.values.insert(c.name, criterionText(c.name));
    for (auto it = m_radios.constBegin(); it != m_radios.constEnd(); ++it)
        in.radios.insert(it.key(), it.value()->checkedId());
    for (const auto &pair : m_dates)
        in.dates << qMakePair(pair.first->nullableDate(), pair.second->nullableDate());
    return in;
}

bool RegisterSearchScreen::runSearch()
{
    // Only number fields are checked. An empty field passes and "12.5" passes, but "12a" shows the
    // caption with the message and no search runs.
    for (const RegisterCriterion &c : std::as_const(m_def.criteria)) {
        if (c.widget != RegisterCriterion::NumberField)
            continue;
        const QString t = criterionText(c.name).trimmed();
        bool ok = false;
        t.toDouble(&ok);
        if (!t.isEmpty() && !ok) {
            Messages::info(QStringLiteral("%1请输入数字！").arg(plainCaption(c.caption)));
            return false;
        }
    }
    RegisterStore::search(m_results, m_def, input());
    // After any search, an empty grid means no match rather than no search yet.
    m_grid->setEmptyText(QStringLiteral("没有符合条件的记录。"));
    m_grid->fitColumnsToContents(260);
    return true;
}

bool RegisterSearchScreen::openCurrent()
{
    // This returns false when there are no results, no current row or an empty code. It also
    // returns false if the opened tab is not an edit screen or that screen refuses the code, for
    // example while it is editing.
    if (!m_results->isOpen() || m_results->currentRow() < 0)
        return false;
    const QString code = m_results->fieldValue(m_def.codeColumn).toString();
    if (code.isEmpty())
        return false;
    auto *edit = qobject_cast<RegisterEditScreen *>(ScreenRegistry::openTab(m_def.editClass));
    return edit && edit->showDocument(code);
}

bool RegisterSearchScreen::dropRow()
{
    // Only the list loses the row; nothing is written.
    if (!m_results->isOpen() || m_results->currentRow() < 0)
        return false;
    m_results->remove();
    return true;
}
