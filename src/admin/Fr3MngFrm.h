#pragma once
// 报表配置: the print menus (DicPrint, grid 2) beside the items of the current
// menu (DicPrints, grid 3), with a panel for the item's caption, hotkey,
// template file and note, moves with F7/F8 and a test preview of each item.

#include "ui/DicGrid.h"

#include <QWidget>

class ConfiguredGrid;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class RecordSet;
class TMPonChick;

class TfrmFr3Mng : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFr3Mng(QWidget *parent = nullptr);
    ~TfrmFr3Mng() override;

    bool editing() const { return m_editing; }
    RecordSet *menus() const { return m_menus; }
    RecordSet *items() const { return m_items; }
    QMenu *testMenu() const { return m_testMenu; }

    void SetDefault();
    void SetEdit();
    // The commands of the toolbar (also reachable through their actions).
    void newItem();
    void editItem();
    bool saveItem();
    void deleteItem();
    void moveUp();
    void moveDown();
    void loadTemplateFile();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadMenus();
    void loadItems(int keepPrintsId = -1);
    void rebuildTestMenu();
    void showItem();
    void storePanel();
    bool apply();
    int currentPrintID() const;
    void swapWith(int offset);

    RecordSet *m_menus;
    RecordSet *m_items;
    ConfiguredGrid *m_menuGrid;
    ConfiguredGrid *m_itemGrid;
    TDicGrid m_menuDef, m_itemDef;
    QLineEdit *m_caption;
    QComboBox *m_hotKey;
    QLineEdit *m_fileName;
    QToolButton *m_addFile;
    QPlainTextEdit *m_memo;
    QAction *m_design, *m_new, *m_edit, *m_up, *m_down, *m_delete, *m_save, *m_reload, *m_test, *m_close;
    QMenu *m_testMenu;
    TMPonChick *m_testParam;
    bool m_editing = false;
    bool m_filling = false;
};
