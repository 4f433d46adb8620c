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
    // Width a column needs to show its footer text whole (0: no text).
    int neededWidth(int column) const;
    // The text as painted in the column's present width: the whole text, or
    // when a person narrowed the column below it, its start and "…" (a sum
    // never loses its leading digits without a sign).
    QString shownText(int column) const;
    void setColour(const QColor &c);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont cellFont() const;
    QTableView *m_view;
    QHash<int, QString> m_texts;
    int m_label = -1;
    QColor m_colour;
};
