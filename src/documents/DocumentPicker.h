#pragma once
// What the document pickers share: a window that drops down under a field or
// grid cell with a search line (" 查询 &S" or Enter searches), a read-only
// grid of candidates, and a choice by "确定", a double-click or Enter in the
// grid (Esc closes without one). Enter chooses nowhere else: no button of the
// window takes it, so that a search never chooses by itself. A choice with no
// candidate says how to get some. Each picker says how it searches and what
// it hands back.

#include "ui/DropDownWindow.h"

#include <QVariantMap>

class ConfiguredGrid;
class QLineEdit;
class RecordSet;

class DocumentPicker : public DropDownWindow {
    Q_OBJECT
public:
    struct Layout {
        const char *className;
        QString caption;
        const char *keyName;         // objectName of the search field
        QString keyHint;             // its placeholder
        const char *recordSetName;
        const char *gridName;
        int gridId;                  // -1: columns set by the picker
        QString emptyMessage;        // a choice without candidates
        QString notFoundText;        // the grid after a search that found none
    };
    DocumentPicker(const Layout &layout, QWidget *parent);

    // Searches for the text of the search field.
    void search();
    // Hands back the current candidate and closes (with a choice).
    void chooseCurrent();
    QVariantMap chosen() const { return m_result; }
    ConfiguredGrid *grid() const { return m_grid; }
    QLineEdit *key() const { return m_key; }

protected:
    RecordSet *rows() const { return m_rs; }
    bool hasRows() const;
    QString lastSearch() const { return m_lastKey; }
    // Reads the candidates for `text` into rows().
    virtual void runSearch(const QString &text) = 0;
    // The values of the current candidate under the names the caller takes.
    virtual QVariantMap handBack() const = 0;
    // Before dropping down: clears the last choice.
    void forgetChoice() { m_result.clear(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    QLineEdit *m_key;
    QString m_empty;
    QString m_notFound;
    QString m_lastKey;
    QVariantMap m_result;
};
