#pragma once
// The object inspector of the report designer: the properties of the
// current object, of the current band, or (nothing selected) of the report,
// each in an editor named "prop" + the template key ("propleft",
// "proptext", "propdataset"). An edit is one undoable change; an edit the
// template reader would refuse is not made.

#include "DesignDocument.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QFormLayout;
class QLabel;

class DesignInspector : public QWidget {
    Q_OBJECT
public:
    explicit DesignInspector(DesignDocument *doc, QWidget *parent = nullptr);
    // Opens the expression editor for an expression property ("text",
    // "hideIf", "condition", "printIf"); returns the edited text or a null
    // string when cancelled. Set by the designer.
    using ExpressionEditor = std::function<QString(const QString &title, const QString &text, bool inBrackets)>;
    void setExpressionEditor(ExpressionEditor editor) { m_editExpression = std::move(editor); }
    // Dataset names offered for a band's dataset and master.
    void setDatasetNames(const QStringList &names);

    QWidget *editor(const QString &key) const { return m_editors.value(key); }

private:
    enum Kind { Number, Text, Expression, Bool, Choice, Color, Dataset };
    struct Prop {
        QString key;
        QString label;
        Kind kind;
        QStringList values = {};       // Choice: stored values
        QStringList captions = {};     // Choice: shown captions
        double min = -1000, max = 1000;
    };
    void rebuild();
    void refresh();
    QList<Prop> propsFor(const DesignRef &ref) const;
    QVariant read(const DesignRef &ref, const QString &key) const;
    void write(const QString &key, const QVariant &value);
    QWidget *makeEditor(const Prop &prop);

    DesignDocument *m_doc;
    QWidget *m_body = nullptr;
    QFormLayout *m_form = nullptr;
    QLabel *m_title;
    QHash<QString, QWidget *> m_editors;
    QList<Prop> m_props;
    DesignRef m_shown{-2, -2};
    int m_shownType = -1;
    QStringList m_datasets;
    ExpressionEditor m_editExpression;
    bool m_refreshing = false;
};
