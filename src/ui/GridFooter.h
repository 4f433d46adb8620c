#pragma once
// The footer row of a configured grid: one cell under each column, aligned
// with the titles as they scroll, move and resize.

#include <QHash>
#include <QWidget>

class QTableView;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(QTableView *view);
    void setTexts(const QHash<int, QString> &texts, int labelColumn);
    QString text(int column) const { return m_texts.value(column); }
    void setColour(const QColor &c);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_view;
    QHash<int, QString> m_texts;
    int m_label = -1;
    QColor m_colour;
};
