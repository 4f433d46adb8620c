/*
 * Lists the visual styles from VisualStyles() by caption, keeping each style's name in
 * Qt::UserRole, beside a tab of sample controls preset to visible values. Clicking an item passes
 * its row to applyRow(). applyRow() makes that item current, hands the stored name to
 * AppStyle::apply() and returns that call's result. The sample controls are only created and laid
 * out; nothing reads them back.
 */
#include "FormStyleFrm.h"

#include "core/GridDefinition.h"
#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmFormStyle::TfrmFormStyle(QWidget *parent) : RecordWindow("TfrmFormStyle", QStringLiteral("设置皮肤"), parent)
{
    resize(560, 360);
    ScreenFrame *f = frame();
    auto *row = new QHBoxLayout;
    auto *listBox = new QVBoxLayout;
    listBox->addWidget(new QLabel(QStringLiteral("皮肤列表"), this));
    m_list = f->make<QListWidget>("lstStyle");
    m_list->setMinimumWidth(160);
    listBox->addWidget(m_list, 1);
    row->addLayout(listBox);

    // Sample controls to judge a style by.
    auto *samples = f->make<QTabWidget>("pgcSample");
    // Each sample gets its own object name through make(), and is set to a checked or mid-range
    // value so the style's look for those states is visible.
    auto *page = new QWidget(samples);
    auto *sl = new QVBoxLayout(page);
    auto *combo = f->make<QComboBox>("cbbSample");
    combo->addItems({QStringLiteral("组合框"), QStringLiteral("选项二"), QStringLiteral("选项三")});
    auto *edit = f->make<QLineEdit>("edtSample");
    edit->setText(QStringLiteral("文本框"));
    auto *check = f->make<QCheckBox>("chkSample");
    check->setText(QStringLiteral("多选按钮"));
    check->setChecked(true);
    auto *button = f->make<QPushButton>("btnSample");
    button->setText(QStringLiteral("按钮"));
    auto *radio = f->make<QRadioButton>("rbSample");
    radio->setText(QStringLiteral("单选按钮"));
    radio->setChecked(true);
    auto *track = f->make<QSlider>("tbSample");
    track->setOrientation(Qt::Horizontal);
    track->setRange(0, 100);
    track->setValue(40);
    auto *bar = f->make<QProgressBar>("pbSample");
    bar->setRange(0, 100);
    bar->setValue(60);
    for (QWidget *w : std::initializer_list<QWidget *>{combo, edit, check, button, radio, track, bar})
        sl->addWidget(w);
    sl->addStretch(1);
    samples->addTab(page, QStringLiteral("分页"));
    row->addWidget(samples, 1);
    f->content()->addLayout(row, 1);

    // The list is filled once here; nothing in this window refreshes it later.
    TryDb([this] {
        for (const StyleEntry &s : VisualStyles()) {
            auto *item = new QListWidgetItem(s.caption, m_list);
            item->setData(Qt::UserRole, s.name);
        }
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { applyRow(m_list->row(item)); });
}

QString TfrmFormStyle::applyRow(int row)
{
    QListWidgetItem *item = m_list->item(row);
    // A row out of range gives no item, so nothing is applied and an empty string is returned.
    if (!item)
        return {};
    // The item is made current, so a call from code also moves the selection, not only a click.
    m_list->setCurrentItem(item);
    return AppStyle::apply(item->data(Qt::UserRole).toString());
}
