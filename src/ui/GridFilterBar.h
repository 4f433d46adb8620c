#pragma once
// The filter row under the titles: a value list per column, filled with the
// values of the column among the loaded rows when it is opened.

#include <QList>
#include <QWidget>
#include <functional>

class QComboBox;
class QTableView;

class GridFilterBar : public QWidget {
    Q_OBJECT
public:
    static QString allText() { return QStringLiteral("(全部)"); }
    explicit GridFilterBar(QTableView *view);
    // Rebuilds one list per column; `values` gives a column's current values.
    void rebuild(int columns, std::function<QStringList(int)> values);
    QComboBox *combo(int column) const { return m_combos.value(column); }
    void place();
signals:
    // A null value clears the column's filter.
    void filterChosen(int column, const QString &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refill(int column);
    QTableView *m_view;
    QList<QComboBox *> m_combos;
    std::function<QStringList(int)> m_values;
};
