#pragma once
// The goods catalogue (TGoods): the paged list, the record window's reads
// and writes, automatic codes and the two pictures stored in the table.
// Lists never read the pictures; the record window reads them by code.

#include "PagedTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class RecordSet;

struct GoodsPictures {
    QByteArray first;    // GImage01; empty: no picture
    QByteArray second;   // GImage02
};

namespace GoodsCatalogue {
PagedSource source();
// The columns the record window writes, in insert order (no pictures).
const QStringList &columns();
bool isNumberColumn(const QString &column);

bool codeExists(const QString &code);
QVariantMap read(const QString &code);
GoodsPictures pictures(const QString &code);
// The next automatic code of a category: the category code and a serial of
// G01QP004 digits.
QString nextCode(const QString &typeCode);
// Writes a new row, and the pictures when given, as one unit. With
// `autoCode` a code taken meanwhile (also by another workstation) is
// replaced by the next code of `typeCode`; without it nothing is written.
// Returns the code saved, empty when the code was taken.
QString insert(const QVariantMap &values, bool autoCode, const QString &typeCode, const GoodsPictures *pictures,
               QVariant *newId = nullptr);
// Rewrites every column but the code (and the pictures when given), only
// while the row is stored at `version` (as read; -1: whatever is stored).
// Changed or deleted by another workstation meanwhile, nothing is written
// and StaleRecord says so. Returns the version stored.
int update(const QVariantMap &values, const GoodsPictures *pictures, int version = -1);
// The TGoods column of the row's version.
QString versionColumn();
// A quotation or contract line uses the code.
bool usedByDocuments(const QString &code);
// Deletes the row of `code` unless a line uses it; false when nothing was deleted.
bool remove(const QString &code);
// Goods whose code, name, specification or model contains `text`, with
// their category names, read `packet` at a time (the drop-down picker).
void openMatching(RecordSet *rs, const QString &text, int packet);
}
