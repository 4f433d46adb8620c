#pragma once
// The record window of one article (TfrmGoodsEdit, "编辑商品"), working on the
// goods list's current row: new (with an automatic code under the category),
// copy, edit, delete, save, cancel, moving through the list, printing, and
// the two pictures — stored in the table (database mode, G01QP002 on) or
// as paths to picture files (path mode), relative to the application home
// unless G01QP003 asks for the path as chosen.

#include "MasterRecordWindow.h"
#include "core/GoodsCatalogue.h"

class PictureView;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;

class TfrmGoodsEdit : public MasterRecordWindow {
    Q_OBJECT
public:
    TfrmGoodsEdit(PagedListScreen *list, int mode, QWidget *parent = nullptr);

    // The commands' work (reached through the actions, which ask the rights).
    void newRow();
    void copyRow();
    void editRow();
    void save();
    void cancel();
    void deleteRow();
    // Pictures: n is 1 or 2.
    void choosePicture(int n);
    void clearPicture(int n);
    void choosePicturePath(int n);
    void clearPicturePath(int n);
    void refreshPictures();

    bool databasePictures() const { return m_dbPictures; }
    GoodsPictures pictures() const { return m_pictures; }
    PictureView *pictureBox(int n) const { return m_box[n - 1]; }
    // What the path column `stored` means as a file.
    static QString picturePath(const QString &stored);
    // What is stored for the chosen file: relative to the application home
    // when it lies inside it (unless `asChosen`), else the full path.
    static QString storedPicturePath(const QString &chosen, bool asChosen);
    void SetEdit() override;

protected:
    void typePicked(const QString &code, const QString &name) override;
    void updateCaption() override;

private:
    QWidget *buildPicturePage();
    void loadPictures();
    // A picture file chosen by the user and read (false, with the message
    // shown, when none was chosen or it is not a picture).
    bool askPicture(const QString &title, QString *file, QByteArray *bytes);
    QByteArray &picture(int n) { return n == 1 ? m_pictures.first : m_pictures.second; }

    QTabWidget *m_pages;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QCheckBox *m_auto;
    bool m_dbPictures = true;
    bool m_absolutePaths = false;
    GoodsPictures m_pictures;
    PictureView *m_box[2] = {nullptr, nullptr};
    QGroupBox *m_panel[2] = {nullptr, nullptr};
    QToolButton *m_clearPath[2] = {nullptr, nullptr};
    QMenu *m_boxMenu[2] = {nullptr, nullptr};
};
