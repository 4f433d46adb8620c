#pragma once
// 壳体资料管理 (TfrmKeTi): the casing catalogue. The category tree of the
// group "壳体" on the left filters the casings (grid definition 34, with a
// quick search) on the right; the fields of the current casing below it.
// Opened from a charge sheet's casing button it offers "选择 &C", whose items
// hand back a description made of the casing's name, number, specification
// or model, with its price.

#include "ui/RecordWindow.h"

#include <QVariant>

class ConfiguredGrid;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RecordSet;
class TypeTreeHelper;

class TfrmKeTi : public RecordWindow {
    Q_OBJECT
public:
    // What "选择 &C" offers: the columns joined by "/" into the casing text.
    enum class Choice { Spec, Code, Name, Model, NameSpec, NameCode, NameModel, All };

    explicit TfrmKeTi(QWidget *parent = nullptr, bool choosing = false);

    RecordSet *casings() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    QString chosenText() const { return m_text; }
    QVariant chosenPrice() const { return m_price; }

    void SetDefault() override;
    void SetEdit() override;

    void newCasing();
    void editCasing();
    void deleteCasing();
    bool saveCasing();
    void choose(Choice choice);
    void pickCategory();
    void showCount();
    // Closing drops what was not saved.
    void reject() override;

private:
    void filterBy(QTreeWidgetItem *item);

    bool m_choosing;
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    QTreeWidget *m_tree;
    TypeTreeHelper *m_helper;
    QLineEdit *m_typeName = nullptr;
    QToolButton *m_typeButton = nullptr;
    QLabel *m_count = nullptr;
    QString m_text;
    QVariant m_price;
};
