#pragma once
// The grid chooser of the style editor: a list of the layouts that drops
// down under "表名[中文]：", filtered while typing in its search line; a
// double-click (or Enter) takes the row.

#include <QFrame>

class ConfiguredGrid;
class QLineEdit;
class RecordSet;

class TfrmChooseGridID : public QFrame {
    Q_OBJECT
public:
    explicit TfrmChooseGridID(QWidget *parent = nullptr);

    // Reloads the list (every layout when `all`, else ShowFlag = 1) and shows
    // it under `anchor`.
    void dropDown(QWidget *anchor, bool all);
    void reload();
    RecordSet *layouts() const { return m_rs; }
    QLineEdit *searchLine() const { return m_search; }
    // Takes the current row: emits chosen() and closes.
    void acceptCurrent();

signals:
    void chosen(int gridId, const QString &showText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    QLineEdit *m_search;
    bool m_all = false;
};
