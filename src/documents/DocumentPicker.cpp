#include "DocumentPicker.h"

#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DocumentPicker::DocumentPicker(const Layout &layout, QWidget *parent)
    : DropDownWindow(layout.className, layout.caption, parent), m_empty(layout.emptyMessage), m_notFound(layout.notFoundText)
{
    ScreenFrame *f = frame();
    f->content()->setContentsMargins(6, 6, 6, 6);
    m_key = f->make<QLineEdit>(layout.keyName);
    m_key->setPlaceholderText(layout.keyHint);
    auto *searchButton = f->make<QPushButton>("btnSearch");
    searchButton->setText(QStringLiteral(" 查询 &S"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询内容："), this));
    top->addWidget(m_key, 1);
    top->addWidget(searchButton);
    f->content()->addLayout(top);

    m_rs = f->addRecordSet(layout.recordSetName);
    m_grid = f->addGrid(layout.gridName, layout.gridId, m_rs);
    m_grid->setEditing(false);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    f->content()->addWidget(m_grid, 1);

    connect(searchButton, &QPushButton::clicked, this, [this] { TryDb([this] { search(); }); });
    connect(m_key, &QLineEdit::returnPressed, this, [this] { TryDb([this] { search(); }); });
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, &DocumentPicker::chooseCurrent);
    m_grid->view()->installEventFilter(this);
    m_grid->view()->viewport()->installEventFilter(this);
}

void DocumentPicker::search()
{
    m_lastKey = m_key->text();
    runSearch(m_lastKey);
    m_grid->setRecordSet(m_rs);
    if (m_rs->rowCount() > 0) {
        m_grid->view()->setFocus();
    } else {
        // The grid tells that the search found nothing, not how to start one;
        // the text stays for the next search.
        if (!m_notFound.isEmpty())
            m_grid->setEmptyText(m_notFound);
        m_key->selectAll();
    }
}

bool DocumentPicker::hasRows() const
{
    return m_rs->isOpen() && m_rs->rowCount() > 0 && m_rs->currentRow() >= 0;
}

void DocumentPicker::chooseCurrent()
{
    if (!hasRows()) {
        Messages::info(m_empty);
        return;
    }
    m_result = handBack();
    accept();
}

bool DocumentPicker::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on an empty list says how to get candidates.
    if (watched == m_grid->view()->viewport() && event->type() == QEvent::MouseButtonDblClick && !hasRows()) {
        Messages::info(m_empty);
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

void DocumentPicker::showEvent(QShowEvent *event)
{
    DropDownWindow::showEvent(event);
    // The last search text stays, chosen whole: typing replaces it.
    m_key->selectAll();
    m_key->setFocus();
}

void DocumentPicker::keyPressEvent(QKeyEvent *event)
{
    // The dialog would click its default button on an Enter that the field
    // with the focus left over (the search field searches and passes it on):
    // a search would then choose its first row unseen.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    DropDownWindow::keyPressEvent(event);
}
