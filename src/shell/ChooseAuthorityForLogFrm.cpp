/*
 * Lets the user pick one right from the rights catalogue, which is shown as a tree, and keeps that
 * right's code and name for the caller. Catalogue rows of id and name are placed into tree nodes
 * and drawn through a TypeTreeHelper. choose() maps the current item back to its catalogue entry.
 */
#include "ChooseAuthorityForLogFrm.h"
#include "OkCancelRow.h"
#include "core/Lookups.h"
#include "core/RightsCatalogue.h"
#include "ui/TypeTreeHelper.h"
#include "ui/WidgetFills.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmChooseAuthorityForLog::TfrmChooseAuthorityForLog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmChooseAuthorityForLog"));
    setWindowTitle(QStringLiteral("选择权限"));
    resize(360, 420);
    auto *lay = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvAuthority"));
    lay->addWidget(m_tree);
    const OkCancelRow row = MakeOkCancelRow(this, true);
    QPushButton *ok = row.ok;
    lay->addLayout(row.layout);

    // The catalogue is a code tree like the category trees: AuthorityID
    // carries two characters per level.
    QList<QPair<QString, QString>> rows;
    for (const RightEntry &e : RightsCatalogue::entries())
        rows.append({e.id, e.name});
    m_helper = new TypeTreeHelper(this);
    FillTreeNodes(m_helper, m_tree, PlaceTreeNodes(rows));

    // OK closes the dialog only when choose() found an entry, so with nothing usable selected the
    // dialog stays open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (choose())
            accept();
    });
    connect(row.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Only a leaf accepts on a double click, so a double click on a branch is left to the
        // tree.
        if (item && item->childCount() == 0 && choose())
            accept();
    });
}

bool TfrmChooseAuthorityForLog::choose()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return false;
    // TypeNodeCode turns the shown item text back into the id that byId looks up.
    const QString id = TypeNodeCode(item->text(0));
    const std::optional<RightEntry> e = RightsCatalogue::byId(id);
    // An id that is not in the catalogue returns false and keeps the code and name of any earlier
    // choice.
    if (!e)
        return false;
    m_code = e->code;
    m_name = e->name;
    return true;
}
