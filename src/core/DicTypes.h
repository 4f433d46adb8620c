#pragma once
// The category trees (DicType): one tree per TypeGroup ("商品", "客户",
// "供应商", "壳体"), codes of two digits per level, so that a node's code is
// the prefix of every code below it. Here are the rows of a group, the writes
// of the type editor and the code scheme (next code at the same level and
// one level below).

#include <QList>
#include <QString>
#include <QStringList>

struct TypeRow {
    QString code;
    QString name;
};

// A proposed code; `limit` when the level already holds its 99th node.
struct NextTypeCode {
    bool limit = false;
    QString code;
};

// The next code beside `selected` among `codes` (one group, any order):
// the highest sibling's last two digits plus one. An empty group gives "01".
// Works on the text of the codes, so trees of any depth are fine.
NextTypeCode SameLevelTypeCode(const QStringList &codes, const QString &selected);
// The next code one level below `selected`: `selected` + "01" for the first child.
NextTypeCode LowerLevelTypeCode(const QStringList &codes, const QString &selected);
// Why a code typed by hand cannot be stored in a group holding `codes`
// (not two digits "01".."99" per level, or its parent is missing); empty when it can.
QString TypeCodeProblem(const QStringList &codes, const QString &code);

namespace DicTypes {
// The rows of a group in TypeCode order (the tree's pre-order).
QList<TypeRow> rows(const QString &group);
bool exists(const QString &group, const QString &code);
// Adds a category unless its code is taken in the group, also when several
// workstations add at once. False when the code was taken.
bool insert(const QString &group, const QString &code, const QString &name);
// Renames every row of the group with that code; returns how many.
int rename(const QString &group, const QString &code, const QString &name);
bool hasChildren(const QString &group, const QString &code);
// What still uses the code ("商品资料", "客户资料", "供应商资料", "壳体资料"), or empty.
QString usedBy(const QString &group, const QString &code);

enum class RemoveResult { Removed, HasChildren, InUse, Missing };
// Deletes the category (group, code, name) unless it has children or is used
// (checked again inside the deletion); `what` receives usedBy() when in use.
RemoveResult remove(const QString &group, const QString &code, const QString &name, QString *what = nullptr);
}
