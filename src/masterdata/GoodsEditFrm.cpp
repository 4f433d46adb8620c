/*
 * Builds and runs the goods editing window over the paged list's record set: commands, bound
 * fields on four pages and a picture page, with their browse/edit states declared to the frame.
 * Two configuration values read first set the picture mode. With G01QP002 on, both pictures are
 * held as bytes in m_pictures, loaded by article code and handed to GoodsCatalogue on save. With
 * it off, each picture is a file path in GImagePath01/02 that is read from disk for display.
 * GoodsCatalogue also supplies the next codes, duplicate checks, insert, versioned update and
 * deletion, and refreshPictures redraws both boxes after every change of row, state or picture.
 */
#include "GoodsEditFrm.h"
#include "PagedListFrm.h"
#include "ui/RecordFields.h"

#include "core/AppHome.h"
#include "core/Config.h"
#include "core/RecordSet.h"
#include "report/RecordSetDataset.h"
#include "ui/FieldGrid.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/PictureView.h"
#include "ui/PictureFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;

QString pathColumn(int n)
{
    // Only single digits give the two-digit form: 1 gives "GImagePath01", 2 gives "GImagePath02".
    return QStringLiteral("GImagePath0%1").arg(n);
}

// What 复制 carries over to the new row.
QStringList copiedColumns()
{
    // GoodsCode, GoodsBarcode, GRichView, the picture paths and the attachments are left out, so a
    // copy starts without them.
    QStringList c{QStringLiteral("GoodsName"),    QStringLiteral("TypeName"),      QStringLiteral("GoodsType"),    QStringLiteral("GoodsSpec"),
                  QStringLiteral("GoodsModel"),   QStringLiteral("GoodsUnits"),    QStringLiteral("GoodsSafety"),  QStringLiteral("DefaultDepot"),
                  QStringLiteral("GoodsPacking"), QStringLiteral("GoodsProperty"), QStringLiteral("GoodsClientCode"), QStringLiteral("GoodsSupplier"),
                  QStringLiteral("GoodsProduct"), QStringLiteral("GoodsMemo"),     QStringLiteral("GoodsWeight"),  QStringLiteral("GoodsQLPrice"),
                  QStringLiteral("GoodsQDPrice"), QStringLiteral("GoodsQHPrice"),  QStringLiteral("GoodsInPrice"), QStringLiteral("GoodsOutPrice"),
                  QStringLiteral("GoodsAvePrice"), QStringLiteral("GoodsUpLimit"), QStringLiteral("GoodsLowLimit"), QStringLiteral("GoodsTax")};
    // The number is padded to two digits: 1 becomes "GoodsText01" and 12 becomes "GoodsText12".
    for (int i = 1; i <= 12; ++i)
        c << QStringLiteral("GoodsText%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 9; ++i)
        c << QStringLiteral("GoodsNumber%1").arg(i, 2, 10, QLatin1Char('0'));
    return c;
}
} // namespace

TfrmGoodsEdit::TfrmGoodsEdit(PagedListScreen *list, int mode, QWidget *parent)
    : MasterRecordWindow("TfrmGoodsEdit", QStringLiteral("编辑商品"), list, mode, parent)
{
    // The mode is read before buildPicturePage runs, because the panel titles, placeholders and
    // clear buttons depend on it.
    TryDb([this] {
        m_dbPictures = GetConfigValue(QStringLiteral("G01QP002"));
        m_absolutePaths = GetConfigValue(QStringLiteral("G01QP003"));
    });
    ScreenFrame *f = frame();
    // 编辑 and 复制 need an open set with a current row; 删除 is not gated this way.
    const auto hasRow = [this] { return rows()->isOpen() && rows()->currentRow() >= 0; };
    f->addCommand({"btnNew", QStringLiteral("新建 &N"), QStringLiteral("S03B01B02"), Guard::Logged, "document-new"}, [this] { newRow(); });
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QStringLiteral("S03B01B03"), Guard::Logged, "document-edit", hasRow}, [this] { editRow(); });
    f->addCommand({"btnCopy", QStringLiteral("复制 &C"), QStringLiteral("S03B01B04"), Guard::Logged, "edit-copy", hasRow}, [this] { copyRow(); });
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QStringLiteral("S03B01B05"), Guard::Logged, "edit-delete"}, [this] { deleteRow(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { save(); });
    f->addCommand({"btnCancel", QStringLiteral("取消 &C"), QString(), Guard::Logged, "edit-undo"}, [this] { cancel(); });
    f->addSeparator();
    addNavigation();
    f->addSeparator();
    // 打印 passes the report one dataset, named 商品明细表, that is built from rows().
    f->addPrintCommand({"btnPrint", QStringLiteral("打印 &P"), QStringLiteral("S03B01B06"), Guard::Enable, "document-print"}, 0,
                       [this]() -> QList<ReportDataset> { return {DatasetFromRecordSet(QStringLiteral("商品明细表"), rows())}; });
    f->addCommand({"btnClose", QStringLiteral("关闭 &Q"), QString(), Guard::Logged, "window-close"}, [this] { reject(); });

    // make creates each field bound to its column of rows() and records it, so make.inputs() later
    // returns the fields of the first three pages.
    RecordFields make(f, rows());
    auto text = [&](const char *column) { return make.text(QLatin1String(column)); };
    auto number = [&](const char *column) { return make.number(QLatin1String(column)); };

    m_pages = f->make<QTabWidget>("pgcGoods");
    auto *basic = new QWidget;
    basic->setObjectName(QStringLiteral("tsBasic"));
    auto *bl = new QVBoxLayout(basic);
    FieldGrid g(bl, 3);
    m_code = text("GoodsCode");
    m_auto = f->make<QCheckBox>("chkAuto");
    m_auto->setText(QStringLiteral("自动"));
    // 自动 starts checked, so new and copied rows get a generated code unless the user unticks it.
    m_auto->setChecked(true);
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(4);
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_auto);
    g.add(QStringLiteral("商品编号⊕"), codeRow);
    m_name = text("GoodsName");
    g.add(QStringLiteral("商品名称⊕"), m_name, 2);
    QToolButton *typeButton = nullptr;
    // Bound to TypeName; a choice from the category button reaches typePicked, which also sets
    // GoodsType.
    QLineEdit *typeField = makeCategoryField("edtTypeName", "btnGoodsType", QStringLiteral("商品"), &typeButton, false);
    f->bind(typeField, rows(), QStringLiteral("TypeName"));
    auto *typeRow = new QHBoxLayout;
    typeRow->setSpacing(2);
    typeRow->addWidget(typeField, 1);
    typeRow->addWidget(typeButton);
    g.add(QStringLiteral("商品类别⊕"), typeRow);
    g.add(QStringLiteral("商品规格："), text("GoodsSpec"));
    g.add(QStringLiteral("商品型号："), text("GoodsModel"));
    g.add(QStringLiteral("商品单位："), make.other(QStringLiteral("GoodsUnits"), QStringLiteral("商品单位")));
    g.add(QStringLiteral("条形码："), text("GoodsBarcode"));
    g.add(QStringLiteral("安全规范："), make.other(QStringLiteral("GoodsSafety"), QStringLiteral("安全规范")));
    g.add(QStringLiteral("默认仓库："), make.other(QStringLiteral("DefaultDepot"), QStringLiteral("仓库资料")));
    g.add(QStringLiteral("商品重量："), text("GoodsWeight"));
    g.add(QStringLiteral("包装尺寸："), text("GoodsPacking"));
    g.add(QStringLiteral("商品属性："), make.other(QStringLiteral("GoodsProperty"), QStringLiteral("商品属性")));
    g.add(QStringLiteral("客方编号："), text("GoodsClientCode"));
    g.add(QStringLiteral("供应商："), text("GoodsSupplier"));
    g.add(QStringLiteral("生产厂家："), text("GoodsProduct"), 2);
    g.add(QStringLiteral("税率："), number("GoodsTax"));
    g.add(QStringLiteral("最低报价："), number("GoodsQLPrice"));
    g.add(QStringLiteral("默认报价："), number("GoodsQDPrice"));
    g.add(QStringLiteral("最高报价："), number("GoodsQHPrice"));
    g.add(QStringLiteral("入库价："), number("GoodsInPrice"));
    g.add(QStringLiteral("出库价："), number("GoodsOutPrice"));
    g.add(QStringLiteral("平均价："), number("GoodsAvePrice"));
    g.add(QStringLiteral("库存上限："), number("GoodsUpLimit"));
    g.add(QStringLiteral("库存下限："), number("GoodsLowLimit"));
    make.memoBelow(bl, QStringLiteral("GoodsMemo"));
    m_pages->addTab(basic, QStringLiteral("基本信息"));
    // The custom page carries 18 text and 9 number fields.
    m_pages->addTab(make.customPage(QStringLiteral("GoodsText"), 18, QStringLiteral("GoodsNumber"), 9), QStringLiteral("自定义字段"));

    auto *detail = new QWidget;
    detail->setObjectName(QStringLiteral("tsDetail"));
    auto *dl = new QVBoxLayout(detail);
    dl->addWidget(make.memo(QStringLiteral("GRichView")));
    m_pages->addTab(detail, QStringLiteral("详细说明"));

    // The inputs are taken before the picture page is built, so the picture path fields stay
    // read-only in edit and change only through "..."; the attachment fields are added after.
    QList<QWidget *> inputs = make.inputs();
    m_pages->addTab(buildPicturePage(), QStringLiteral("图片"));

    // Attachments keep their texts; picking and opening files is not offered.
    auto *files = new QWidget;
    files->setObjectName(QStringLiteral("tsFiles"));
    auto *fl = new QVBoxLayout(files);
    FieldGrid a(fl, 1);
    RecordFields attach(f, rows());
    a.add(QStringLiteral("数据附件1："), attach.text(QStringLiteral("GFileName01")));
    a.add(QStringLiteral("数据附件2："), attach.text(QStringLiteral("GFileName02")));
    a.add(QStringLiteral("本地附件1："), attach.text(QStringLiteral("GFilePath01")));
    a.add(QStringLiteral("本地附件2："), attach.text(QStringLiteral("GFilePath02")));
    fl->addStretch(1);
    inputs += attach.inputs();
    m_pages->addTab(files, QStringLiteral("附件"));

    f->content()->addWidget(m_pages, 1);
    f->addTipLine(QStringLiteral("GoodsEdit"));
    f->setTipInterval(8000);

    // The category button works only in edit; 关闭 works in both states.
    f->declareStates({{"btnNew", true, false},   {"btnEdit", true, false},  {"btnCopy", true, false},   {"btnDelete", true, false},
                      {"btnSave", false, true},  {"btnCancel", false, true}, {"btnFirst", true, false}, {"btnPrior", true, false},
                      {"btnNext", true, false},  {"btnLast", true, false},  {"btnPrint", true, false},  {"btnClose", true, true},
                      {typeButton, false, true}});
    f->declareInputs(inputs);
    // Toggling 自动 changes the code field only while a new row is being edited; SetEdit sets its
    // state when editing starts.
    connect(m_auto, &QCheckBox::toggled, this, [this](bool on) {
        if (editing() && isNewRow())
            m_code->setReadOnly(on);
    });
    // Pictures follow the list's current row.
    connect(rows(), &RecordSet::currentChanged, this, [this] {
        if (!editing()) {
            TryDb([this] { loadPictures(); });
            refreshPictures();
        }
    });
    resize(900, 620);
    SetDefault();
    TryDb([this] { loadPictures(); });
    refreshPictures();
}

QWidget *TfrmGoodsEdit::buildPicturePage()
{
    ScreenFrame *f = frame();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsPicture"));
    auto *row = new QHBoxLayout(page);
    // The object names are indexed by i, the picture number minus one.
    static const char *boxes[] = {"imgGoods1", "imgGoods2"};
    static const char *menus[] = {"pmImage1", "pmImage2"};
    static const char *clears[] = {"mniClearImage1", "mniClearImage2"};
    static const char *paths[] = {"edtGImagePath01", "edtGImagePath02"};
    static const char *browse[] = {"btnGImagePath01", "btnGImagePath02"};
    static const char *clearPaths[] = {"btnClearGImagePath01", "btnClearGImagePath02"};
    for (int i = 0; i < 2; ++i) {
        const int n = i + 1;
        m_panel[i] = f->make<QGroupBox>(i == 0 ? "grpImage1" : "grpImage2");
        // The title tells the user how pictures are set in the current mode.
        m_panel[i]->setTitle(m_dbPictures ? QStringLiteral("数据库图片%1，单击添加，右键菜单进入清空！").arg(n)
                                          : QStringLiteral("本地图片%1，通过“...”选择图片路径后方可预览！").arg(n));
        auto *pl = new QVBoxLayout(m_panel[i]);
        m_box[i] = f->make<PictureView>(boxes[i]);
        m_box[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        m_box[i]->setPlaceholderText(m_dbPictures ? QStringLiteral("单击此处添加图片") : QStringLiteral("通过下方“...”选择图片文件"));
        pl->addWidget(m_box[i], 1);
        auto *pathRow = new QHBoxLayout;
        pathRow->addWidget(new QLabel(QStringLiteral("本地图片%1：").arg(n), m_panel[i]));
        auto *path = f->make<QLineEdit>(paths[i]);
        path->setReadOnly(true);   // set only through "..." from a chosen file
        f->bind(path, rows(), pathColumn(n));
        pathRow->addWidget(path, 1);
        auto *pick = f->make<QToolButton>(browse[i]);
        pick->setText(QStringLiteral("..."));
        pick->setToolTip(QStringLiteral("选择图片文件"));
        pathRow->addWidget(pick);
        m_clearPath[i] = f->make<QToolButton>(clearPaths[i]);
        m_clearPath[i]->setText(QStringLiteral("清空"));
        m_clearPath[i]->setToolTip(QStringLiteral("清空图片路径"));
        // 清空 for the path appears only in file mode; "..." and the path field stay in both modes,
        // and choosePicturePath warns in database mode.
        m_clearPath[i]->setVisible(!m_dbPictures);
        pathRow->addWidget(m_clearPath[i]);
        pl->addLayout(pathRow);
        row->addWidget(m_panel[i], 1);

        connect(pick, &QToolButton::clicked, this, [this, n] { TryDb([this, n] { choosePicturePath(n); }); });
        connect(m_clearPath[i], &QToolButton::clicked, this, [this, n] { clearPicturePath(n); });
        m_boxMenu[i] = f->make<QMenu>(menus[i]);
        QAction *clear = m_boxMenu[i]->addAction(QStringLiteral("清除图片%1").arg(n));
        clear->setObjectName(QLatin1String(clears[i]));
        connect(clear, &QAction::triggered, this, [this, n] { clearPicture(n); });
        // Clicking a box, and its context menu, act only in database mode; in file mode the box
        // only shows the file.
        connect(m_box[i], &PictureView::clicked, this, [this, n] {
            if (m_dbPictures)
                choosePicture(n);
        });
        // The menu lambda captures the index i, while the others capture the number n.
        connect(m_box[i], &QWidget::customContextMenuRequested, this, [this, i](const QPoint &pos) {
            if (m_dbPictures)
                m_boxMenu[i]->popup(m_box[i]->mapToGlobal(pos));
        });
    }
    return page;
}

void TfrmGoodsEdit::SetEdit()
{
    // The base class runs first, and then the read-only state of the code and name fields is set
    // on top of it.
    MasterRecordWindow::SetEdit();
    // The code is typed only for a new row without "自动"; the name of a
    // saved row changes only with G01QP001.
    m_code->setReadOnly(!isNewRow() || m_auto->isChecked());
    if (!isNewRow()) {
        bool renames = false;
        // G01QP001 is read again each time editing starts, so a change to it applies to the next
        // edit.
        TryDb([&] { renames = GetConfigValue(QStringLiteral("G01QP001")); });
        m_name->setReadOnly(!renames);
    }
}

void TfrmGoodsEdit::updateCaption()
{
    if (!editing())
        setWindowTitle(QStringLiteral("查看商品资料"));
    else
        setWindowTitle(isNewRow() ? QStringLiteral("新建商品资料") : QStringLiteral("编辑商品资料"));
}

void TfrmGoodsEdit::newRow()
{
    if (!rows()->isOpen())
        return;
    // The current row's category is read before the new row replaces it, so with 自动 the new
    // article inherits that category.
    const QString typeName = text(QStringLiteral("TypeName"));
    const QString typeCode = text(QStringLiteral("GoodsType"));
    // m_pictures is emptied so the new article starts without pictures; when beginNewRow reports
    // false, nothing else is changed.
    const bool started = beginNewRow([&] {
        m_pictures = {};
        if (m_auto->isChecked()) {
            // With no category code, the category is not carried over and nextCode receives an
            // empty code.
            if (!typeCode.isEmpty()) {
                setValue(QStringLiteral("TypeName"), typeName);
                setValue(QStringLiteral("GoodsType"), typeCode);
            }
            setValue(QStringLiteral("GoodsCode"), GoodsCatalogue::nextCode(typeCode));
        }
    });
    if (!started)
        return;
    m_pages->setCurrentIndex(0);
    m_name->setFocus();
    refreshPictures();
}

void TfrmGoodsEdit::copyRow()
{
    // The values are read before beginNewRow, because the new row replaces the current one.
    const QVariantMap values = currentValues(copiedColumns());
    const bool started = beginNewRow([&] {
        m_pictures = {};
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            setValue(it.key(), it.value());
        // The generated code follows the copied GoodsType.
        if (m_auto->isChecked())
            setValue(QStringLiteral("GoodsCode"), GoodsCatalogue::nextCode(text(QStringLiteral("GoodsType"))));
    });
    if (!started)
        return;
    m_pages->setCurrentIndex(0);
    refreshPictures();
}

void TfrmGoodsEdit::editRow()
{
    beginEdit();
}

void TfrmGoodsEdit::typePicked(const QString &code, const QString &name)
{
    setValue(QStringLiteral("TypeName"), name);
    setValue(QStringLiteral("GoodsType"), code);
    // Only a new row with 自动 gets a fresh code when its category changes; a saved article keeps
    // its code.
    if (isNewRow() && m_auto->isChecked())
        TryDb([&] { setValue(QStringLiteral("GoodsCode"), GoodsCatalogue::nextCode(code)); });
}

void TfrmGoodsEdit::save()
{
    saveRow([this] {
        // The trimmed code and name are written back before saving, so surrounding spaces are not
        // stored.
        const QString code = text(QStringLiteral("GoodsCode")).trimmed();
        const QString name = text(QStringLiteral("GoodsName")).trimmed();
        if (code.isEmpty() || name.isEmpty() || text(QStringLiteral("TypeName")).trimmed().isEmpty()) {
            Messages::info(QStringLiteral("编号、名称、类别为必填项目！"));
            return false;
        }
        const bool autoCode = m_auto->isChecked();
        // Only a typed code is checked up front; a generated code may be taken meanwhile, and
        // insert then returns another one.
        if (isNewRow() && !autoCode && GoodsCatalogue::codeExists(code)) {
            Messages::info(QStringLiteral("商品编号不能重复！"));
            return false;
        }
        if (isNewRow())
            setValue(QStringLiteral("GoodsCode"), code);
        setValue(QStringLiteral("GoodsName"), name);
        const QVariantMap values = currentValues(GoodsCatalogue::columns());
        // Pictures are passed only in database mode; in file mode the paths travel in values with
        // the other columns.
        const GoodsPictures *pictures = m_dbPictures ? &m_pictures : nullptr;
        if (isNewRow()) {
            QVariant id;
            const QString saved = GoodsCatalogue::insert(values, autoCode, text(QStringLiteral("GoodsType")), pictures, &id);
            // An empty result from insert means the code was refused as a duplicate.
            if (saved.isEmpty()) {
                Messages::info(QStringLiteral("商品编号不能重复！"));
                return false;
            }
            setValue(QStringLiteral("GoodsID"), id);
            // A freshly inserted article starts at version 0, which the next update compares
            // against.
            setValue(GoodsCatalogue::versionColumn(), 0);
            if (saved != code) {
                setValue(QStringLiteral("GoodsCode"), saved);
                Messages::info(QStringLiteral("商品编号“%1”已被其他用户使用，本商品已保存为“%2”。").arg(code, saved));
            }
        } else {
            // Refused with who changed it and when if another workstation saved
            // or deleted the article meanwhile; the edits stay on screen.
            const QString column = GoodsCatalogue::versionColumn();
            // update receives the version that was loaded and returns the new version, which is
            // stored for the next save.
            setValue(column, GoodsCatalogue::update(values, pictures, version(column)));
        }
        return true;
    });
}

void TfrmGoodsEdit::cancel()
{
    discard();
    // After discard the pictures are reloaded from the database, dropping any unsaved picture
    // changes.
    TryDb([this] { loadPictures(); });
    refreshPictures();
}

void TfrmGoodsEdit::deleteRow()
{
    // The row's GoodsCode is checked with usedByDocuments before GoodsCatalogue::remove runs; an
    // article in use is refused with the message.
    deleteCurrentRow(QStringLiteral("GoodsCode"), GoodsCatalogue::usedByDocuments, GoodsCatalogue::remove,
                     QStringLiteral("该商品在报价项目或项目构件中已经被引用，不允许删除。"));
}

void TfrmGoodsEdit::loadPictures()
{
    // Cleared first, so file mode, no current row or an empty code all leave both pictures empty.
    m_pictures = {};
    if (!m_dbPictures || rows()->currentRow() < 0)
        return;
    const QString code = text(QStringLiteral("GoodsCode"));
    if (!code.isEmpty())
        m_pictures = GoodsCatalogue::pictures(code);
}

QString TfrmGoodsEdit::picturePath(const QString &stored)
{
    // A blank path gives an empty result, which makes refreshPictures clear the box. A relative
    // path is resolved against the home: with home "/app", "images/a.jpg" becomes
    // "/app/images/a.jpg", and an absolute path stays as it is.
    if (stored.trimmed().isEmpty())
        return QString();
    return QDir::cleanPath(QDir(AppHome::current()).absoluteFilePath(stored.trimmed()));
}

QString TfrmGoodsEdit::storedPicturePath(const QString &chosen, bool asChosen)
{
    const QString full = QFileInfo(chosen).absoluteFilePath();
    // asChosen comes from G01QP003; without a home the full path is always kept.
    if (asChosen || AppHome::current().isEmpty())
        return full;
    // Inside the home the path is kept relative to it; a file elsewhere keeps
    // its full path, since cutting the home's length off would name nothing.
    const QString relative = QDir(AppHome::current()).relativeFilePath(full);
    // With home "/app", "/app/images/a.jpg" is stored as "images/a.jpg", while "/data/b.jpg" gives
    // "../data/b.jpg" and so keeps its full path.
    if (QDir::isRelativePath(relative) && !relative.startsWith(QLatin1String("..")))
        return relative;
    return full;
}

void TfrmGoodsEdit::refreshPictures()
{
    for (int n = 1; n <= 2; ++n) {
        PictureView *box = m_box[n - 1];
        // Whatever is stored is shown only when it is a JPEG, PNG or BMP picture.
        const auto show = [box](const QByteArray &bytes) {
            if (PictureView::imageFormat(bytes).isEmpty())
                box->clear();
            else
                box->setImageData(bytes);
        };
        if (m_dbPictures) {
            show(picture(n));
            continue;
        }
        // In file mode, having no current row, a blank path or an unreadable file all clear the
        // box, and the read's reason is not shown.
        const QString path = rows()->currentRow() >= 0 ? picturePath(text(pathColumn(n))) : QString();
        QByteArray bytes;
        QString reason;
        if (!path.isEmpty() && PictureFiles::read(path, &bytes, &reason))
            show(bytes);
        else
            box->clear();
    }
}

bool TfrmGoodsEdit::askPicture(const QString &title, QString *file, QByteArray *bytes)
{
    // The dialog opens in the application's images folder.
    const FileDialogs::Choice c = FileDialogs::open(this, title, AppHome::imagesFolder(), PictureFiles::filters(QStringLiteral("JPG 图片 (*.jpg)")));
    if (!c.accepted)
        return false;
    QString reason;
    // When the file cannot be read, its reason is shown and the caller leaves the picture or path
    // unchanged.
    if (!PictureFiles::read(c.fileName, bytes, &reason)) {
        Messages::info(reason);
        return false;
    }
    *file = c.fileName;
    return true;
}

void TfrmGoodsEdit::choosePicture(int n)
{
    if (!editing()) {
        Messages::info(QStringLiteral("进入编辑状态后方可上传图片！"));
        return;
    }
    QString file;
    QByteArray bytes;
    if (!askPicture(QStringLiteral("选择商品图片%1").arg(n), &file, &bytes))
        return;
    // Stored as JPEG, as report templates expect.
    picture(n) = PictureFiles::asJpeg(bytes);
    refreshPictures();
}

void TfrmGoodsEdit::clearPicture(int n)
{
    if (!editing()) {
        Messages::info(QStringLiteral("进入编辑状态后方可清空图片！"));
        return;
    }
    picture(n).clear();
    refreshPictures();
}

void TfrmGoodsEdit::choosePicturePath(int n)
{
    if (!editing()) {
        Messages::info(QStringLiteral("进入编辑状态后方可添加图片路径！"));
        return;
    }
    if (m_dbPictures)
        Messages::info(QStringLiteral("当前为数据库图片模式，修改本地图片路径下方方框不会更新显示。"));
    QString file;
    QByteArray bytes;
    if (!askPicture(QStringLiteral("选择本地图片%1").arg(n), &file, &bytes))
        return;
    // G01QP003 decides whether the full path or a path relative to the home is stored.
    setValue(pathColumn(n), storedPicturePath(file, m_absolutePaths));
    refreshPictures();
}

void TfrmGoodsEdit::clearPicturePath(int n)
{
    if (!editing()) {
        Messages::info(QStringLiteral("进入编辑状态后方可清空图片路径！"));
        return;
    }
    // An empty path makes refreshPictures clear the box.
    setValue(pathColumn(n), QString());
    refreshPictures();
}
