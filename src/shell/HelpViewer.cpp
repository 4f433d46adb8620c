/*
 * Shows one local HTML guide in its own top-level window, with a close button and Escape to close
 * it. showFile keeps at most one such window through a static guarded pointer. It reuses that
 * window for the same file and replaces it for a different one.
 */
#include "HelpViewer.h"
#include "ShellStyles.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer::HelpViewer(const QString &file, QWidget *parent) : QWidget(parent, Qt::Window), m_file(file)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("帮助文件"));
    setWindowIcon(ShellStyles::icon(QStringLiteral("help-contents")));
    // Deleting on close also nulls the QPointer in showFile, so the next call builds a fresh
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("txtHelp"));
    // Links inside the guide are followed here; nothing is handed to other programs.
    m_text->setOpenExternalLinks(false);
    m_text->setSource(QUrl::fromLocalFile(file));
    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    box->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭 &C"));
    connect(box, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_text, 1);
    v->addWidget(box);
    resize(900, 720);
}

HelpViewer *HelpViewer::showFile(const QString &file)
{
    static QPointer<HelpViewer> open;
    // A different file does not load into the open window; that window closes and, because it
    // deletes on close, goes away.
    if (!open || open->file() != file) {
        if (open)
            open->close();
        // It has no parent: the window stands alone and lives until it is closed.
        open = new HelpViewer(file);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}
