#pragma once
// Edit and search fields laid out as the program's screens show them: rows of
// "caption：" + field pairs, captions right-aligned, fields stretching. A
// field may span several pairs; newRow() starts the next row early.

#include <QList>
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

    // From now on the fields take fewer pairs per row whenever `room` (the
    // viewport of the scroll area that shows them) is narrower than they
    // need with the full count, and go back to it when it widens: a field is
    // never cut off on the right of a small screen. `content` is the widget
    // the scroll area shows. The fields added so far take part.
    void reflowWithin(QWidget *room, QWidget *content);

    struct Entry {
        QLabel *label = nullptr;
        QWidget *widget = nullptr;
        QLayout *layout = nullptr;
        int span = 1;
        bool rowBefore = false;
    };

private:
    QLabel *place(const QString &caption, int span, QWidget *w, QLayout *l);
    void put(const Entry &e);
    QGridLayout *m_grid;
    int m_pairs;
    int m_row = 0;
    int m_pair = 0;
    bool m_rowPending = false;
    QList<Entry> m_entries;
};
