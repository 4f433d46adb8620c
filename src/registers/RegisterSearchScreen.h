#pragma once
// The search screen of every register, built from its definition: the
// criteria panel (text fields, choice lists, the counterpart picker, radio
// groups, and a from/to pair of dates per date column, each with a button
// that empties it), the result grid and, where the register says so, the
// lines of the current result. Tool bar: "查询 &F", "显示 &V" (the current
// result in the edit screen), "删行 &I" with the row navigation where the
// register drops rows, "导出 &E", "打印 &P" and "关闭 &C".

#include "core/RegisterStore.h"
#include "ui/ModuleScreen.h"

#include <QHash>

class ConfiguredGrid;
class NullableDateEdit;
class QButtonGroup;
class RecordSet;
struct RegisterHooks;

class RegisterSearchScreen : public ModuleScreen {
    Q_OBJECT
public:
    RegisterSearchScreen(const RegisterDef &def, const RegisterHooks &hooks, QWidget *parent = nullptr);

    const RegisterDef &definition() const { return m_def; }
    RecordSet *results() const { return m_results; }
    RecordSet *lines() const { return m_lines; }
    ConfiguredGrid *resultGrid() const { return m_grid; }
    ConfiguredGrid *linesGrid() const { return m_linesGrid; }
    // The field of a criterion, by its name.
    QWidget *criterion(const QString &name) const { return m_criteria.value(name); }
    NullableDateEdit *fromDate(int pair) const { return m_dates.value(pair).first; }
    NullableDateEdit *toDate(int pair) const { return m_dates.value(pair).second; }
    QButtonGroup *radioGroup(const QString &name) const { return m_radios.value(name); }
    // What the criteria hold now.
    RegisterStore::SearchInput input() const;
    // The text of a criterion field (a line edit or a drop-down).
    QString criterionText(const QString &name) const;
    void setCriterionText(const QString &name, const QString &text);

    // The commands.
    bool runSearch();
    bool openCurrent();
    bool dropRow();

private:
    QWidget *buildCriteria();

    RegisterDef m_def;
    RecordSet *m_results;
    RecordSet *m_lines = nullptr;
    ConfiguredGrid *m_grid;
    ConfiguredGrid *m_linesGrid = nullptr;
    QHash<QString, QWidget *> m_criteria;
    QHash<QString, QButtonGroup *> m_radios;
    QList<QPair<NullableDateEdit *, NullableDateEdit *>> m_dates;
};
