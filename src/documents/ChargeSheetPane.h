#pragma once
// The sub-page "附加费用" of a quotation's "项目参数": the additional-charge
// sheet of the current line item, eleven rows under the heads "项目",
// "来源", "金额", "备注", with its own tool bar (新建, 编辑, 删除, 保存,
// 费率, 汇算) and browse/edit states. Rates show as "0.000", amounts as
// "0.00"; a row's check box is its switch (on: computed by its formula,
// off: typed). Row (4) takes a casing from the casing catalogue.
//
// The sheet is stored by "保存 &S", "费率 &Y" and "汇算 &S"; "汇算" runs in
// one transaction (ChargeSheets::recalc). While the sheet is edited its line
// item stays put (editingChanged).

#include "StatePane.h"

#include <QVariant>
#include <QWidget>

class DocumentEditor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class RecordSet;

class ChargeSheetPane : public StatePane {
    Q_OBJECT
public:
    ChargeSheetPane(DocumentEditor *editor, QWidget *parent);

    RecordSet *sheet() const { return m_rs; }

    void SetDefault() override;
    void SetEdit() override;
    // Reads the sheet of the editor's current line item.
    void load();
    // Row names and source texts from the settings row.
    void showCaptions();

    void newSheet();
    void editSheet();
    void deleteSheet();
    bool saveSheet();
    void cancel();
    void chooseRates();
    void recalc();
    void chooseCasing();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QVariant pcId() const;
    QVariant lineId() const;

    DocumentEditor *m_editor;
    RecordSet *m_rs;
    QLabel *m_names[12] = {};
    QLabel *m_sources[12] = {};
    QLineEdit *m_casing = nullptr;
    QToolButton *m_casingButton = nullptr;
};
