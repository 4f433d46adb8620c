#pragma once
// 企业资料 (TfrmCompany): the company profile every report can print, with the
// Chinese and English logos (double-click a logo page to choose a picture,
// its context menu deletes it).

#include "ui/RecordWindow.h"

#include <QHash>
#include <QVariant>

class PictureView;
class QLineEdit;

class TfrmCompany : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmCompany(QWidget *parent = nullptr);

    // The field of a DicComp text column ("CoCnName").
    QLineEdit *field(const QString &column) const { return m_fields.value(column); }
    // The picture of a logo column ("CnCnLogo", "CnEnLogo").
    PictureView *logo(const QString &column) const { return m_logos.value(column); }

    // 确定 &O: writes every field and closes.
    void saveProfile();
    // Chooses a picture file for the logo and stores it at once.
    void chooseLogo(const QString &column);
    // Asks, then clears the logo.
    void deleteLogo(const QString &column);

    // What the picture choice offers: the bitmap filter first, then JPEG and PNG.
    static QStringList logoFilters();

private:
    void load();
    void showLogos();
    void reloadLogos();
    PictureView *addLogoPage(class QTabWidget *pages, const char *page, const QString &title, const QString &column, const char *view,
                             const char *menuItem, const QString &deleteText);

    QVariant m_compId;
    QVariantMap m_row;
    QHash<QString, QLineEdit *> m_fields;
    QHash<QString, PictureView *> m_logos;
};
