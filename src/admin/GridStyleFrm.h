#pragma once
// 网格风格: the options and columns of one grid layout (DicGrid / DicGrids),
// with a preview of the grid as every screen builds it, hidden columns
// included. Changes go to the shared layout rows and take effect the next
// time a screen builds its grid.

#include "core/GridDefinition.h"
#include "ui/ModuleScreen.h"

#include <QHash>

class ConfiguredGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class RecordSet;
class TfrmChooseGridID;

class TfrmGridStyle : public ModuleScreen {
    Q_OBJECT
public:
    explicit TfrmGridStyle(QWidget *parent = nullptr);

    static QString editingMarker() { return QStringLiteral("[编辑中...]"); }
    static QString protectedMarker() { return QStringLiteral("[数据被保护，请关闭本窗体并重新加载后再试！]"); }

    int gridId() const { return m_gridId; }
    TDicGrid definition() const { return m_def; }
    RecordSet *columns() const { return m_columns; }
    ConfiguredGrid *columnGrid() const { return m_columnGrid; }
    ConfiguredGrid *preview() const { return m_preview; }
    TfrmChooseGridID *chooser() const { return m_chooser; }
    bool adminView() const { return m_allLayouts; }

    void SetDefault() override;
    void SetEdit() override;

    // Positions the editor on a layout and loads it (as accepting the chooser does).
    void chooseLayout(int gridId);
    void editLayout();
    // True when both tables were written.
    bool saveLayout();
    // Opens the column visibility/order or the sum dialog.
    void showFields();
    void sumFields();
    // "统一": the footer colour shown goes to every listed layout at the next save.
    void unifyColour();
    // "保存列宽 &S": the preview's column widths into the column rows.
    void saveWidths();
    // The colour picker's choice.
    void setFooterColour(const QColor &colour);
    // F12 and "后台 &A".
    void toggleAdminView();
    void showAllLayouts();

private:
    void loadLayout();
    void fillControls();
    void storeControls();
    void rebuildPreview();
    void pickColour();
    void markCaption(const QString &marker);
    QCheckBox *flag(const char *column, const QString &caption);
    bool layoutChosen();

    int m_gridId = -1;
    TDicGrid m_def;
    bool m_allLayouts = false;
    QString m_unifyColour;
    RecordSet *m_layouts;
    RecordSet *m_columns;
    ConfiguredGrid *m_columnGrid;
    ConfiguredGrid *m_preview;
    TfrmChooseGridID *m_chooser;
    QLineEdit *m_showText;
    QToolButton *m_choose;
    QLineEdit *m_tableName;
    QLineEdit *m_gridName;
    QLineEdit *m_formName;
    QLineEdit *m_footText;
    QSpinBox *m_sumList;
    QCheckBox *m_sumOn;
    QToolButton *m_colour;
    QLineEdit *m_colourText;
    QSpinBox *m_frozen;
    QPlainTextEdit *m_formula;
    QLabel *m_marker;
    QHash<QString, QCheckBox *> m_flags;
    QList<QAction *> m_previewMenu;
};
