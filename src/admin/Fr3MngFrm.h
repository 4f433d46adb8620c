#pragma once
// 报表配置: the print menus (DicPrint, grid 2) beside the items of the current
// menu (DicPrints, grid 3), with a panel for the item's caption, hotkey,
// template file and note, moves with F7/F8 and a test preview of each item.

#include "ui/ModuleScreen.h"

class ConfiguredGrid;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class RecordSet;
class TMPonChick;

class TfrmFr3Mng : public ModuleScreen {
    Q_OBJECT
public:
    explicit TfrmFr3Mng(QWidget *parent = nullptr);

    RecordSet *menus() const { return m_menus; }
    RecordSet *items() const { return m_items; }
    QMenu *testMenu() const { return m_testMenu; }

    void SetDefault() override;
    void SetEdit() override;
    // The commands of the toolbar (also reachable through their actions).
    void newItem();
    void editItem();
    bool saveItem();
    void deleteItem();
    void moveUp();
    void moveDown();
    void loadTemplateFile();
    // 设计 &M: the designer on the current item's template with the menu's datasets.
    void designItem();
    // Writes template bytes (and the file name, when given) into the current
    // item at once; false when the item could not be written.
    bool storeTemplate(const QString &fileName, const QByteArray &bytes);

private:
    void loadMenus();
    void loadItems(int keepPrintsId = -1);
    void rebuildTestMenu();
    void storePanel();
    // Writes the pending item rows; the current one must have a name and a template.
    bool apply();
    int currentPrintID() const;
    void swapWith(int offset);

    RecordSet *m_menus;
    RecordSet *m_items;
    ConfiguredGrid *m_menuGrid;
    ConfiguredGrid *m_itemGrid;
    QLineEdit *m_caption;
    QComboBox *m_hotKey;
    QLineEdit *m_fileName;
    QToolButton *m_addFile;
    QPlainTextEdit *m_memo;
    QMenu *m_testMenu;
    TMPonChick *m_testParam;
};
