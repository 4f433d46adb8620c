#pragma once
// The quotation and contract searches: documents of one kind filtered by
// their header, their counterpart, the goods on their lines and their date,
// one row per line (line item or component) joined with its header,
// counterpart and goods; a document without lines gives one row with empty
// line columns (after the lines). Rows come in the order of the line
// identities, read packet by packet, each packet a statement of its own that
// continues after the last row read, so the first rows show at once however
// many documents match.
//
// Every text is matched literally inside its column ("%" and "_" match
// themselves; case is ignored on both engines); both dates are included;
// an empty criterion is left out.

#include "ContractRecords.h"
#include "BackgroundCount.h"
#include "DocumentKind.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class RecordSet;

struct DocumentSearchCriteria {
    // Column -> text, for the columns of DocumentSearch::textColumns().
    QList<QPair<QString, QString>> texts;
    QDate from, to;
    DocumentScope scope = DocumentScope::All;
    QString operatorName;     // Own: the documents this operator made
    QString department;       // Department: made by an operator of this department
};

namespace DocumentSearch {
// The columns a text criterion may name, in the order they are applied.
const QStringList &textColumns();
// Opens `rs` on the first packet of the result rows; with `count`, the
// statements of countStatements(…, atMost) come with it, the criteria
// worked out once.
void open(RecordSet *rs, const DocumentKind &kind, const DocumentSearchCriteria &criteria, int packet = 60,
          QList<CountStatement> *count = nullptr, int atMost = 0);
// The number of result rows; with `atMost` > 0, counting stops past it
// (atMost + 1: more than that).
int count(const DocumentKind &kind, const DocumentSearchCriteria &criteria, int atMost = 0);
// The statements of that count, for a BackgroundCount to run off the window's
// thread (their counts summed, stopping past `atMost`).
QList<CountStatement> countStatements(const DocumentKind &kind, const DocumentSearchCriteria &criteria, int atMost = 0);
}
