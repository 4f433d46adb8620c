/*
 * Runs the report designer window, with a design tab and a preview tab. The menus join the
 * window's own file commands with the designer's actions, fetched by name. A template comes from a
 * blank start or a file. It is saved to a file through QSaveFile, or handed back through the
 * callback that setWriteBack installs. Each time the preview tab is entered, a new preview is
 * built from the current template and the common and given datasets. The designer's modified flag
 * drives the status line and the prompts before work is discarded.
 */
#include "RPDesignerFrm.h"

#include "core/AppHome.h"
#include "core/Config.h"
#include "core/ReportData.h"
#include "report/DesignSurface.h"
#include "report/ReportDesigner.h"
#include "report/ReportFunctions.h"
#include "report/ReportPreview.h"
#include "report/ThemeIcon.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

TfrmRPDesigner::TfrmRPDesigner(QWidget *parent) : RecordWindow("TfrmRPDesigner", QStringLiteral("报表设计器"), parent)
{
    // The window's one report object declares the functions templates may call.
    RegisterReportFunctions(m_report);
    m_designer = new ReportDesigner(this);
    // The functions are registered on m_report first, so the list handed to the designer includes
    // them.
    m_designer->setFunctions(m_report.functionInfos());
    m_pages = frame()->make<QTabWidget>("pgcDesigner");
    m_pages->addTab(m_designer, QStringLiteral("报表设计"));
    m_designer->setObjectName(QStringLiteral("tsDesign"));
    // The preview page holds the error label. A new preview widget is added below it each time the
    // preview is prepared.
    m_previewPage = new QWidget;
    m_previewPage->setObjectName(QStringLiteral("tsPreview"));
    auto *pl = new QVBoxLayout(m_previewPage);
    pl->setContentsMargins(0, 0, 0, 0);
    m_previewError = new QLabel(m_previewPage);
    m_previewError->setObjectName(QStringLiteral("lblPreviewError"));
    m_previewError->setWordWrap(true);
    m_previewError->setAlignment(Qt::AlignCenter);
    m_previewError->hide();
    pl->addWidget(m_previewError, 1);
    m_pages->addTab(m_previewPage, QStringLiteral("报表预览"));
    // The two tabs sit at the bottom of the window.
    m_pages->setTabPosition(QTabWidget::South);
    m_pages->setDocumentMode(true);
    frame()->content()->setContentsMargins(0, 0, 0, 0);
    frame()->content()->addWidget(m_pages, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    frame()->statusBar()->addWidget(m_status, 1);

    buildMenus();
    // Index 1 is the preview tab, and entering it always rebuilds the preview from the current
    // design.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            preparePreview();
    });
    connect(m_designer, &ReportDesigner::notice, this, [](const QString &text) { Messages::info(text); });
    // Shows or drops "（已修改）" in the status line as the designer's modified flag changes.
    connect(m_designer, &ReportDesigner::modifiedChanged, this, &TfrmRPDesigner::showStatus);

    // The common datasets must be read before setDatasets, which adds them to the designer's list.
    TryDb([this] { m_common = ReportData::common(); });
    setDatasets({});
    m_designer->setTemplate(blankTemplate());
    showStatus();
    resize(1200, 800);
    // The resize gives the size the window keeps when it is no longer maximized.
    setWindowState(Qt::WindowMaximized);
    m_designer->surface()->setFocus();
}

TfrmRPDesigner::~TfrmRPDesigner() = default;

ReportTemplate TfrmRPDesigner::blankTemplate()
{
    // A portrait page, 210 wide and 297 high, with a margin of 10 on every side.
    ReportTemplate t;
    t.pageWidth = 210;
    t.pageHeight = 297;
    t.landscape = false;
    t.marginLeft = t.marginTop = t.marginRight = t.marginBottom = 10;
    return t;
}

void TfrmRPDesigner::buildMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("mnuDesigner"));
    // The menu bar goes on the window's layout, above the frame's content.
    layout()->setMenuBar(m_menuBar);
    auto d = [this](const char *name) { return m_designer->action(QLatin1String(name)); };
    // The designer's actions by name; an empty name is a separator.
    auto fill = [&d](QMenu *menu, std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (*n)
                menu->addAction(d(n));
            else
                menu->addSeparator();
        }
    };
    // Makes a silent command that calls the given member function and drops its bool result. The
    // shortcut is set only when one is given. Adding the action to the window makes the shortcut
    // work without opening the menu.
    auto own = [this](const char *name, const QString &text, const char *icon, const QKeySequence &key, auto slot) {
        QAction *a = frame()->makeCommand({name, text, QString(), ScreenFrame::Guard::Silent, icon}, [this, slot] { (this->*slot)(); });
        if (!key.isEmpty())
            a->setShortcut(key);
        addAction(a);
        return a;
    };
    QMenu *file = m_menuBar->addMenu(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction *newAct = own("actNew", QStringLiteral("新建"), "document-new", QKeySequence::New, &TfrmRPDesigner::newReport);
    QAction *openAct = own("actOpen", QStringLiteral("打开..."), "document-open", QKeySequence::Open, &TfrmRPDesigner::openFile);
    QAction *saveAct = own("actSave", QStringLiteral("保存"), "document-save", QKeySequence::Save, &TfrmRPDesigner::save);
    own("actSaveAs", QStringLiteral("另存为..."), "document-save-as", QKeySequence::SaveAs, &TfrmRPDesigner::saveAs);
    QAction *toItem = own("actSaveToItem", QStringLiteral("保存到报表配置"), "document-send", {}, &TfrmRPDesigner::saveToItem);
    // Save to report configuration stays hidden until setWriteBack installs a store callback.
    toItem->setVisible(false);
    QAction *previewAct = frame()->makeCommand({"actPreview", QStringLiteral("预览"), QString(), ScreenFrame::Guard::Silent, "document-print-preview"},
                                               [this] { m_pages->setCurrentIndex(1); });
    previewAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(previewAct);
    QAction *exitAct = frame()->makeCommand({"actExit", QStringLiteral("退出"), QString(), ScreenFrame::Guard::Silent, "application-exit"},
                                            [this] { reject(); });
    // Save As is fetched back by its command name, since its action was not kept above.
    file->addActions({newAct, openAct, saveAct, frame()->command(QStringLiteral("actSaveAs")), toItem});
    file->addSeparator();
    file->addAction(previewAct);
    file->addAction(d("actPageSettings"));
    file->addSeparator();
    file->addAction(exitAct);

    QMenu *edit = m_menuBar->addMenu(QStringLiteral("编辑"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    fill(edit, {"actUndo", "actRedo", "", "actCut", "actCopy", "actPaste", "actDelete", "actSelectAll", "", "actGroup", "actUngroup", "",
                "actEdit", "actFind", "actReplace", "actFindNext", "", "actBringToFront", "actSendToBack"});

    QMenu *report = m_menuBar->addMenu(QStringLiteral("报表"));
    report->setObjectName(QStringLiteral("mnuReport"));
    QMenu *bands = report->addMenu(QStringLiteral("插入数据带"));
    bands->setObjectName(QStringLiteral("mnuInsertBand"));
    bands->addActions(m_designer->bandActions());
    report->addAction(d("actBandUp"));
    report->addAction(d("actBandDown"));
    report->addSeparator();
    report->addAction(d("actData"));
    report->addAction(d("actVariables"));

    QMenu *view = m_menuBar->addMenu(QStringLiteral("查看"));
    view->setObjectName(QStringLiteral("mnuView"));
    view->addMenu(m_designer->toolbarsMenu());
    fill(view, {"actInspector", "actDataTree", "actReportTree", "", "actRulers", "actGuides", "actDeleteGuides", "", "actZoomIn", "actZoomOut", "",
                "actOptions"});

    QMenu *help = m_menuBar->addMenu(QStringLiteral("帮助"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction *about = frame()->makeCommand({"actAbout", QStringLiteral("关于..."), QString(), ScreenFrame::Guard::Silent, "help-about"},
                                          [this] { ScreenRegistry::runDialog(QStringLiteral("TfrmAboutUs"), this); });
    // The about entry is on only when an about dialog is registered.
    about->setEnabled(ScreenRegistry::hasDialog(QStringLiteral("TfrmAboutUs")));
    help->addAction(about);

    // The file commands lead the designer's standard tool bar.
    if (auto *standard = m_designer->findChild<QToolBar *>(QStringLiteral("tlbStandard"))) {
        QAction *first = standard->actions().value(0);
        // When the tool bar has no actions, first is null and the commands are appended instead.
        standard->insertActions(first, {newAct, openAct, saveAct, previewAct});
        standard->insertSeparator(first);
    }
}

void TfrmRPDesigner::setDatasets(const QList<ReportDataset> &datasets)
{
    // m_datasets keeps only the given datasets for the preview. The designer gets them plus each
    // common dataset whose name is not among them. For example, given Orders and common Orders and
    // Company, the designer gets the given Orders and the common Company.
    m_datasets = datasets;
    QList<ReportDataset> all = datasets;
    for (const ReportDataset &c : m_common) {
        bool given = false;
        for (const ReportDataset &ds : datasets)
            given = given || ds.name() == c.name();
        if (!given)
            all << c;
    }
    m_designer->setDatasets(all);
}

void TfrmRPDesigner::openTemplate(const ReportTemplate &t, const QString &fileName)
{
    // Shows the template on the design tab. An empty file name marks it as never saved, so Save
    // falls back to Save As.
    m_designer->setTemplate(t);
    m_fileName = fileName;
    m_pages->setCurrentIndex(0);
    showStatus();
}

void TfrmRPDesigner::setWriteBack(const QString &caption, std::function<bool(const QString &, const QByteArray &)> store)
{
    // The caption appears in the status line. The save-to-configuration command is visible exactly
    // when the callback is set.
    m_itemCaption = caption;
    m_store = std::move(store);
    frame()->command(QStringLiteral("actSaveToItem"))->setVisible(bool(m_store));
    showStatus();
}

void TfrmRPDesigner::showStatus()
{
    QString s = m_fileName.isEmpty() ? QStringLiteral("未保存的报表") : QStringLiteral("报表文件：") + m_fileName;
    if (!m_itemCaption.isEmpty())
        s += QStringLiteral("　报表配置：") + m_itemCaption;
    if (m_designer->isModified())
        s += QStringLiteral("　（已修改）");
    m_status->setText(s);
}

bool TfrmRPDesigner::askDiscard(const QString &question)
{
    // The question is asked only when there are unsaved changes.
    return !m_designer->isModified() || Messages::ask(question);
}

bool TfrmRPDesigner::newReport()
{
    if (!askDiscard(QStringLiteral("当前报表已修改，确定放弃修改并新建报表吗？")))
        return false;
    openTemplate(blankTemplate());
    return true;
}

bool TfrmRPDesigner::openFile()
{
    if (!askDiscard(QStringLiteral("当前报表已修改，确定放弃修改并打开其他报表吗？")))
        return false;
    QString name;
    QByteArray bytes;
    if (!FileDialogs::openAndRead(this, QStringLiteral("打开报表模板"), QString(), {ReportTemplate::fileFilter()}, &name, &bytes))
        return false;
    // Only what the engine's reader accepts is shown; a refused file changes nothing.
    ReportTemplate t;
    try {
        t = ReportTemplate::fromJson(bytes);
    } catch (const ReportError &e) {
        Messages::error(QStringLiteral("报表文件“%1”无法打开：%2").arg(QFileInfo(name).fileName(), e.message()));
        return false;
    }
    openTemplate(t, name);
    return true;
}

bool TfrmRPDesigner::writeFile(const QString &fileName)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was. The file name and clean state change only after success.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(m_designer->reportTemplate().toJson()) < 0 || !f.commit()) {
        Messages::error(QStringLiteral("报表文件“%1”无法写入：%2").arg(fileName, f.errorString()));
        return false;
    }
    m_fileName = fileName;
    m_designer->setClean();
    showStatus();
    return true;
}

bool TfrmRPDesigner::save()
{
    // A missing or relative file name sends the user to Save As.
    if (m_fileName.isEmpty() || !QFileInfo(m_fileName).isAbsolute())
        return saveAs();
    return writeFile(m_fileName);
}

bool TfrmRPDesigner::saveAs()
{
    const QString suffix = QLatin1String(ReportTemplate::FileSuffix);
    // The suggested name is the current file's base name, else the template's name, else 报表.
    QString base = QFileInfo(m_fileName).completeBaseName();
    if (base.isEmpty())
        base = m_designer->reportTemplate().name.isEmpty() ? QStringLiteral("报表") : m_designer->reportTemplate().name;
    const FileDialogs::Choice c = FileDialogs::save(this, QStringLiteral("保存报表模板"), QString(), {ReportTemplate::fileFilter()},
                                                    base + QLatin1Char('.') + suffix, suffix);
    if (!c.accepted)
        return false;
    QString name = c.fileName;
    // The suffix is added when the chosen name lacks it, compared ignoring case. For example, "a"
    // gets the suffix, while a name already ending in it in capitals is kept.
    if (QFileInfo(name).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        name += QLatin1Char('.') + suffix;
    return writeFile(name);
}

bool TfrmRPDesigner::saveToItem()
{
    if (!m_store)
        return false;
    if (!Messages::ask(QStringLiteral("确定要把当前设计的报表保存到报表配置的“%1”中吗？原有的报表模板将被替换。").arg(m_itemCaption)))
        return false;
    // The callback gets only the file name without its folder, or an empty name when the report
    // was never saved to a file.
    const QString name = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).fileName();
    // If the callback refuses, the report stays marked as modified.
    if (!m_store(name, m_designer->reportTemplate().toJson()))
        return false;
    // Storing counts as saved, so the modified mark goes although no file was written.
    m_designer->setClean();
    showStatus();
    return true;
}

bool TfrmRPDesigner::preparePreview()
{
    // The previous preview is deleted through the event loop and forgotten at once, so its
    // finished handler no longer shows it.
    if (m_preview) {
        m_preview->deleteLater();
        m_preview = nullptr;
    }
    try {
        m_report.setTemplate(m_designer->reportTemplate());
        // The report gets the common datasets first and the given ones after them.
        m_report.clearDatasets();
        for (const ReportDataset &ds : m_common)
            m_report.addDataset(ds);
        for (const ReportDataset &ds : m_datasets)
            m_report.addDataset(ds);
        m_report.setImagesFolder(AppHome::imagesFolder());
        // The two configuration values are read under TryDb and passed as the script limits.
        TryDb([this] { m_report.setScriptLimits(GetConfigInt(QStringLiteral("S01QP102")), GetConfigInt(QStringLiteral("S01QP103"))); });
        const ReportDocument doc = m_report.prepare();
        m_preview = new ReportPreview(doc, m_previewPage);
        m_preview->setObjectName(QStringLiteral("ReportPreview"));
        // Clearing the window flags makes the preview dialog sit inside the preview page instead
        // of opening its own window.
        m_preview->setWindowFlags(Qt::Widget);
        // Its 关闭 goes back to designing.
        connect(m_preview, &QDialog::finished, this, [this] {
            m_pages->setCurrentIndex(0);
            // Finishing the dialog hides it, so it is shown again while it is still the current
            // preview.
            if (m_preview)
                m_preview->show();
        });
        m_previewPage->layout()->addWidget(m_preview);
        m_previewError->hide();
        m_preview->show();
        m_preview->setFit(ReportPreview::FitWidth);
        return true;
    } catch (const ReportError &e) {
        // The error shows both on the preview page and in a message box. The old preview is
        // already gone, so the page shows only the error.
        m_previewError->setText(QStringLiteral("报表无法预览：") + e.message());
        m_previewError->show();
        Messages::error(e.message());
    }
    return false;
}

void TfrmRPDesigner::reject()
{
    // Closing goes ahead only with no unsaved changes or after the user agrees to drop them.
    if (!askDiscard(QStringLiteral("当前报表已修改，确定不保存就退出报表设计器吗？")))
        return;
    RecordWindow::reject();
}
