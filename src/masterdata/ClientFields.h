#pragma once
// The fields of one client or supplier as the record windows and the
// duplicate search lay them out: a first page with the category, code, name
// and contact fields, and the page "自定义字段" with the twelve free texts
// and six free numbers, each bound by name to a row of a record set.

#include <QHash>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QWidget;
class RecordSet;
class ScreenFrame;

class ClientFields {
public:
    // The labels that differ between the windows (with their "⊕：" / "：").
    struct Labels {
        QString type, code, name, abbr, grade;
        QString gradeList;   // DicOther list of the grade drop-down
    };
    static Labels clientLabels();
    static Labels supplierLabels();
    static Labels mergeLabels();

    // `category` is the category field (with its button) the window made.
    ClientFields(ScreenFrame *frame, RecordSet *rs, const Labels &labels, QWidget *category, QToolButton *categoryButton);

    QTabWidget *pages() const { return m_pages; }
    QLineEdit *code() const { return m_code; }
    QLineEdit *name() const { return m_name; }
    // Every field the user types into or chooses from (not the category).
    QList<QWidget *> inputs() const { return m_inputs; }
    // The label of a column's field.
    QLabel *label(const QString &column) const { return m_labels.value(column); }
    // Labels follow the system default captions of grid layout `gridId`.
    void useGridCaptions(int gridId, const QStringList &columns);

private:
    QTabWidget *m_pages;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QList<QWidget *> m_inputs;
    QHash<QString, QLabel *> m_labels;
};
