#pragma once
// 报价管理 (TfrmQuote): the document editor for quotations, plus what only
// quotations have: the page "项目参数" beside the line items, with the
// current line item's details, its pictures, its additional-charge sheet
// (ChargeSheetPane) and the price roll-up from its components ("汇算 &S").

#include "DocumentEditor.h"

class ChargeSheetPane;
class PictureView;
class QTabWidget;

class TfrmQuote : public DocumentEditor {
    Q_OBJECT
public:
    explicit TfrmQuote(QWidget *parent = nullptr);

    // The sub-pages of "项目参数" (项目细节, 项目图片, 附加费用).
    QTabWidget *detailPages() const { return m_detailPages; }
    ChargeSheetPane *chargeSheet() const { return m_charges; }
    ScreenFrame *detailFrame() const { return m_detailFrame; }

    void SetDefault() override;
    void SetEdit() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetails(QWidget *page);
    void buildPictures(QWidget *page);
    void showPictures();
    void choosePicture(int n);
    void clearPicture(int n);
    void chargeSheetEditing(bool on);

    QWidget *m_params = nullptr;
    ScreenFrame *m_detailFrame = nullptr;
    QTabWidget *m_detailPages = nullptr;
    PictureView *m_pictures[2] = {nullptr, nullptr};
    ChargeSheetPane *m_charges = nullptr;
};
