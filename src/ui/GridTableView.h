#pragma once
// The table view inside a configured grid: it keeps a filter bar under the
// titles and a footer above the scroll bar, shows the text a screen sets
// for an empty grid, and overlays a second view for frozen columns.

#include <QTableView>

class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);
    void setTopBar(QWidget *bar, int height);
    void setTopBarVisible(bool on);
    void setBottomBar(QWidget *bar, int height);
    void setBottomBarVisible(bool on);
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }
    void setFrozenColumns(int n);
    int frozenColumns() const { return m_frozenCount; }
    QTableView *frozenView() const { return m_frozen; }
    // Re-applies model, delegate and column state to the frozen view.
    void syncFrozen();
    // The frozen view's own painter and editor maker. A delegate serves one
    // view: every view it is set on takes its commitData and closeEditor, so a
    // shared one would hand each editor to a view that does not own it.
    void setFrozenDelegate(QAbstractItemDelegate *delegate);
    void setModel(QAbstractItemModel *model) override;
    // Width covered by frozen columns (0 when none).
    int frozenWidth() const;
    bool isFrozenColumn(int logical) const;
    // Left edge of a column in viewport coordinates as the user sees it:
    // frozen columns never scroll. `clipLeft` is where scrolled columns start.
    int columnX(int logical, int *clipLeft = nullptr) const;
    int headerHeight() const;
    // Writes the value of a cell editor still open into the model and
    // closes it (a tool-bar command does not take the focus from it).
    void commitOpenEditor();

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void placeBars();
    void placeFrozen();
    QWidget *m_top = nullptr;
    QWidget *m_bottom = nullptr;
    int m_topH = 0, m_bottomH = 0;
    bool m_topOn = false, m_bottomOn = false;
    QString m_emptyText;
    QTableView *m_frozen = nullptr;
    QAbstractItemDelegate *m_frozenDelegate = nullptr;
    int m_frozenCount = 0;
};
