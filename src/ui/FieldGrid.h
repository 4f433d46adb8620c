#pragma once
// Edit and search fields laid out as the program's screens show them: rows of
// "caption：" + field pairs, captions right-aligned, fields stretching. A
// field may span several pairs; newRow() starts the next row early.

#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLayout;
class QWidget;

class FieldGrid {
public:
    // Adds the grid to `into`; `pairsPerRow` caption/field pairs per row.
    FieldGrid(QBoxLayout *into, int pairsPerRow);
    // Places a caption and its field; `span` pairs wide. Returns the caption label.
    QLabel *add(const QString &caption, QWidget *field, int span = 1);
    // A layout (a field with its buttons) in place of a single field.
    QLabel *add(const QString &caption, QLayout *field, int span = 1);
    void newRow();
    QGridLayout *layout() const { return m_grid; }

private:
    QLabel *place(const QString &caption, int span, QWidget *w, QLayout *l);
    QGridLayout *m_grid;
    int m_pairs;
    int m_row = 0;
    int m_pair = 0;
};
