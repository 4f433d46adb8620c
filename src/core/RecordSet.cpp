/*
 * Holds the rows of one SQL statement in memory for editing and writes the changes back. open()
 * runs the statement through execute() and reads the first packet with readRows(). fetchMore()
 * reads further packets; once the cursor is spent, it can ask m_next for a follow-on statement
 * that continues after the last row read. Each row keeps its current and original values, sparse
 * per column. Edits, inserts and removals change only rows and status; applyUpdates() turns them
 * into delete, update and insert statements keyed by the original values.
 */
#include "RecordSet.h"
#include "core/Database.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

// cols is kept ascending with one entry per non-null column, so a binary search finds it, and a
// column without an entry reads as null. For example, with cols {0, 3}, at(2) lands on 3, which
// differs, so it returns an invalid value.
QVariant RecordSet::Values::at(int c) const
{
    const auto it = std::lower_bound(cols.cbegin(), cols.cend(), c);
    if (it == cols.cend() || *it != c)
        return QVariant();
    return vals.at(int(it - cols.cbegin()));
}

void RecordSet::Values::set(int c, const QVariant &v)
{
    const auto it = std::lower_bound(cols.begin(), cols.end(), c);
    const int i = int(it - cols.begin());
    const bool present = it != cols.end() && *it == c;
    // A null or invalid value removes the entry instead of being stored, so "no entry" is the only
    // form of null. Inserting at the lower_bound position keeps cols sorted.
    if (v.isNull() || !v.isValid()) {
        if (present) {
            cols.removeAt(i);
            vals.removeAt(i);
        }
        return;
    }
    if (present) {
        vals[i] = v;
    } else {
        cols.insert(i, c);
        vals.insert(i, v);
    }
}

// Uses the shared connection; open() takes it again if it has since become invalid.
RecordSet::RecordSet(QObject *parent) : QObject(parent), m_db(Db::shared()) {}

RecordSet::~RecordSet() = default;

void RecordSet::setQuery(const QString &sql, const QVariantList &binds)
{
    m_sql = sql;
    m_binds = binds;
}

void RecordSet::setPacketRec(int rows)
{
    // Zero or a negative count falls back to 60 rows.
    m_packet = rows > 0 ? rows : 60;
}

// accept() applies the filter on the client as rows are read; the column is looked up again at
// each open().
void RecordSet::setPrefixFilter(const QString &field, const QString &prefix)
{
    m_filterField = field;
    m_filterPrefix = prefix;
}

void RecordSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void RecordSet::execute(const QString &sql, const QVariantList &binds)
{
    // The finished statement goes first: a PostgreSQL result released after
    // the next statement has run would take that statement's rows with it.
    m_query.reset();
    const int kind = Db::kind(m_db);
    auto q = std::make_unique<QSqlQuery>(m_db);
    // PostgreSQL streams a forward-only result and drops the unread rows as
    // soon as another statement runs on the connection (a rights check, a
    // look-up), which would cut a list short without a word. There the whole
    // result is taken at once and handed out in packets; a statement that
    // continues by its own next-packet statements reads one bounded packet
    // each and may stream.
    q->setForwardOnly(kind != DbKindPostgres || bool(m_next));
    // Cleared before running, so a throwing statement leaves no stale result flag or row count.
    m_returnedResult = false;
    m_rowsAffected = -1;
    // With no binds and m_unprepared set, the text runs as is; otherwise it is prepared and each
    // bind is normalised for the engine.
    if (m_unprepared && binds.isEmpty()) {
        if (!q->exec(sql))
            throw DbError::fromEngine(q->lastError().text(), q->lastError().nativeErrorCode());
    } else {
        if (!q->prepare(sql))
            throw DbError::fromEngine(q->lastError().text(), q->lastError().nativeErrorCode());
        for (const QVariant &b : binds)
            q->addBindValue(Db::normalise(b, kind));
        if (!q->exec())
            throw DbError::fromEngine(q->lastError().text(), q->lastError().nativeErrorCode());
    }
    m_returnedResult = q->isSelect();
    m_rowsAffected = q->numRowsAffected();
    m_query = std::move(q);
    m_cursorOpen = true;
    m_more = false;
    // Counts every row this statement yields, whether filtered out or not; readRows() uses the
    // count to decide whether a follow-on statement may come.
    m_statementRows = 0;
}

// Discards the rows, pending deletes and errors, then runs the statement. m_state is set without a
// signal so that readRows() announces nothing, since reset covers it. If the statement throws,
// reset is still emitted so views show the empty set, and the state stays Inactive.
void RecordSet::open()
{
    emit aboutToReset();
    m_query.reset();
    m_cursorOpen = false;
    m_more = false;
    m_rows.clear();
    m_deleted.clear();
    m_errors.clear();
    m_current = -1;
    m_state = State::Inactive;
    if (!m_db.isValid())
        m_db = Db::shared();
    try {
        execute(m_sql, m_binds);
    } catch (const DbError &) {
        emit reset();
        throw;
    }
    m_record = m_query->record();
    // An unknown field gives -1, which turns the filter off.
    m_filterColumn = m_filterField.isEmpty() ? -1 : fieldIndex(m_filterField);
    readRows(m_packet);
    m_current = m_rows.isEmpty() ? -1 : 0;
    emit reset();
    setState(State::Browse);
    emit currentChanged(m_current);
}

// Reads enough packets to reach the old current row again, then clamps to the last row. For
// example, with current row 150 and packets of 60: open() reads 60, two fetchMore() calls reach
// 180, and current stays 150. If only 100 rows come back, current becomes 99.
void RecordSet::reopen()
{
    const int keep = m_current;
    open();
    while (keep >= m_rows.size() && canFetchMore())
        fetchMore();
    if (keep >= 0 && !m_rows.isEmpty())
        setCurrentRow(qMin(keep, m_rows.size() - 1));
}

void RecordSet::close()
{
    emit aboutToReset();
    m_query.reset();
    m_cursorOpen = false;
    m_more = false;
    m_rows.clear();
    m_deleted.clear();
    m_current = -1;
    m_record = QSqlRecord();
    emit reset();
    setState(State::Inactive);
    emit currentChanged(-1);
}

bool RecordSet::accept(const Values &values) const
{
    if (m_filterColumn < 0)
        return true;
    // A case-insensitive prefix test. An empty prefix passes every row; a null value passes only
    // then.
    return values.at(m_filterColumn).toString().startsWith(m_filterPrefix, Qt::CaseInsensitive);
}

int RecordSet::readRows(int limit)
{
    // Reads into a local buffer first so the signals can announce the exact range.
    QVector<Row> fresh;
    const int n = m_record.count();
    // Rows the filter rejects do not count towards limit, so one call may read past many of them.
    while (m_cursorOpen && fresh.size() < limit) {
        if (!m_query->next()) {
            m_cursorOpen = false;
            m_query->finish();
            // A follow-on statement is due only when m_next exists and this statement gave at
            // least a full packet, counted before filtering. With a packet of 60, 60 rows mean
            // more may follow, while 45 mean the list is complete.
            m_more = m_next && m_statementRows >= m_packet;
            break;
        }
        ++m_statementRows;
        Row r;
        for (int i = 0; i < n; ++i) {
            // Nulls are never stored, in step with Values::set().
            if (m_query->isNull(i))
                continue;
            QVariant v = m_query->value(i);
            if (!v.isNull()) {
                r.values.cols.append(i);
                r.values.vals.append(std::move(v));
            }
        }
        if (!accept(r.values))
            continue;
        // applyUpdates() compares against this original copy and takes its keys from it.
        r.original = r.values;
        fresh.append(std::move(r));
    }
    if (fresh.isEmpty())
        return 0;
    const int first = m_rows.size();
    // During open() the reset signals cover the change.
    const bool announce = m_state != State::Inactive;
    if (announce)
        emit rowsAboutToBeInserted(first, first + fresh.size() - 1);
    m_rows.append(fresh);
    if (announce)
        emit rowsInserted(first, first + fresh.size() - 1);
    return fresh.size();
}

// Reads from the open cursor first. Only when that yields nothing, the cursor is spent and m_more
// is set does it ask m_next for the next statement, passing the index of the last row read from
// the database.
int RecordSet::fetchMore(int rows)
{
    const int want = rows > 0 ? rows : m_packet;
    int got = m_cursorOpen ? readRows(want) : 0;
    if (got == 0 && !m_cursorOpen && m_more) {
        QString sql;
        QVariantList binds;
        // Cleared before asking, so a refusal or a throwing statement ends the list instead of
        // repeating.
        m_more = false;
        // The next statement follows the last row read, not a row added here.
        int last = m_rows.size() - 1;
        // For example, with rows 0..59 read and one row inserted here at 60, last is 59.
        while (last >= 0 && m_rows.at(last).status == RowStatus::Inserted)
            --last;
        if (m_next(last, &sql, &binds)) {
            execute(sql, binds);
            got = readRows(want);
        }
    }
    return got;
}

void RecordSet::fetchAll()
{
    // Reads in packets of at least 1000 rows and stops when a call reads nothing and nothing more
    // can come.
    while (canFetchMore())
        if (fetchMore(qMax(m_packet, 1000)) == 0 && !canFetchMore())
            break;
}

QMetaType RecordSet::fieldType(int column) const
{
    return column >= 0 && column < m_record.count() ? m_record.field(column).metaType() : QMetaType();
}

// Case-insensitive; the first matching column wins, and -1 means none matched.
int RecordSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_record.count(); ++i)
        if (m_record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RecordSet::value(int row, int column) const
{
    // An out-of-range row or column reads as an invalid value, the same as a null.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_record.count())
        return {};
    return m_rows.at(row).values.at(column);
}

bool RecordSet::setValue(int row, int column, const QVariant &v)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_record.count())
        return false;
    Row &r = m_rows[row];
    const QVariant old = r.values.at(column);
    // Same value and same nullness: nothing changes, no signal is sent, and it still returns true.
    // Only an Unchanged row becomes Modified; an Inserted row stays Inserted.
    if (old == v && old.isNull() == v.isNull())
        return true;
    r.values.set(column, v);
    if (r.status == RowStatus::Unchanged)
        r.status = RowStatus::Modified;
    emit rowChanged(row);
    return true;
}

void RecordSet::setCurrentRow(int row)
{
    // -1 is allowed and clears the current row. Moving away first posts a pending edit or insert.
    if (row < -1 || row >= m_rows.size() || row == m_current)
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    m_current = row;
    emit currentChanged(row);
}

QVariant RecordSet::fieldValue(const QString &field) const
{
    return value(m_current, field);
}

bool RecordSet::setFieldValue(const QString &field, const QVariant &v)
{
    if (m_current < 0)
        return false;
    // Writing a field in Browse starts an edit, so the copy that cancel() restores is taken before
    // the change.
    if (m_state == State::Browse)
        edit();
    return setValue(m_current, field, v);
}

void RecordSet::edit()
{
    if (m_state != State::Browse || m_current < 0)
        return;
    m_editCopy = m_rows.at(m_current);
    setState(State::Edit);
}

// Ignored while Inactive. Otherwise it posts a pending edit, appends an empty Inserted row at the
// end and makes it current.
void RecordSet::insert()
{
    if (m_state == State::Inactive)
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    Row r;
    r.status = RowStatus::Inserted;
    const int at = m_rows.size();
    emit rowsAboutToBeInserted(at, at);
    m_rows.append(r);
    emit rowsInserted(at, at);
    m_current = at;
    setState(State::Insert);
    emit currentChanged(at);
}

// Only ends the edit: the values are already in the row, and nothing reaches the database until
// applyUpdates().
void RecordSet::post()
{
    if (m_state == State::Edit || m_state == State::Insert)
        setState(State::Browse);
}

// In Edit, it restores the copy taken by edit(). In Insert, it removes the new row and keeps the
// same index, clamped to the last row, or -1 when no rows are left. In Browse and Inactive it does
// nothing.
void RecordSet::cancel()
{
    if (m_state == State::Edit) {
        m_rows[m_current] = m_editCopy;
        setState(State::Browse);
        emit rowChanged(m_current);
    } else if (m_state == State::Insert) {
        const int at = m_current;
        emit rowsAboutToBeRemoved(at, at);
        m_rows.removeAt(at);
        emit rowsRemoved(at, at);
        m_current = qMin(at, m_rows.size() - 1);
        setState(State::Browse);
        emit currentChanged(m_current);
    }
}

// A row read from the database goes to m_deleted for applyUpdates(); a row inserted here simply
// disappears. An edit in progress is cancelled first, so the removed row drops it.
void RecordSet::remove()
{
    if (m_current < 0 || m_state == State::Inactive)
        return;
    if (m_state == State::Edit)
        cancel();
    const int at = m_current;
    Row r = m_rows.at(at);
    emit rowsAboutToBeRemoved(at, at);
    m_rows.removeAt(at);
    emit rowsRemoved(at, at);
    if (r.status != RowStatus::Inserted)
        m_deleted.append(r);
    setState(State::Browse);
    m_current = qMin(at, m_rows.size() - 1);
    emit currentChanged(m_current);
}

bool RecordSet::hasPendingUpdates() const
{
    if (!m_deleted.isEmpty())
        return true;
    for (const Row &r : m_rows)
        if (r.status != RowStatus::Unchanged)
            return true;
    return false;
}

// Converts a value to the table column's type before binding. A null on a known column gives a
// typed null; an unknown column passes v unchanged. For a boolean column, the texts "true", "1"
// and "t" (any case, trimmed) are true and other text is false. Empty text on a number column
// becomes a typed null, so "" is stored as null rather than 0.
QVariant TypedValue(const QSqlRecord &tableRecord, const QString &field, const QVariant &v)
{
    // Bind with the column's own type: PostgreSQL will not take 0/1 for a
    // boolean column nor text for a number.
    const int i = tableRecord.indexOf(field);
    if (i < 0 || v.isNull())
        return v.isNull() && i >= 0 ? QVariant(tableRecord.field(i).metaType()) : v;
    const QMetaType t = tableRecord.field(i).metaType();
    switch (t.id()) {
    case QMetaType::Bool:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            return QVariant(s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("t"));
        }
        return QVariant(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return QVariant(t);
        return QVariant(v.toLongLong());
    case QMetaType::Double:
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return QVariant(t);
        return QVariant(v.toDouble());
    default:
        return v;
    }
}

QVariant RecordSet::bindValue(const QString &, const QSqlRecord &tableRecord, const QString &field, const QVariant &v) const
{
    return TypedValue(tableRecord, field, v);
}

// Posts a pending edit, then writes pending deletes, updates and inserts, in that order. A failed
// row keeps its status and error and gets an entry in m_errors, with row -1 for a delete. The
// return value is the count of these entries, 0 when all were written. A failing column probe
// throws instead.
int RecordSet::applyUpdates(const QString &table, const QStringList &keyFields)
{
    m_errors.clear();
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    const QString t = Db::ident(table);
    QStringList keys;
    for (const QString &k : keyFields)
        keys << Db::ident(k);
    const int kind = Db::kind(m_db);
    // The table's columns and types from an empty select: the same on both
    // engines, whatever case the catalogue keeps the names in.
    QSqlRecord tableRecord;
    {
        QSqlQuery probe(m_db);
        if (!probe.exec(QStringLiteral("select * from %1 where 1=0").arg(t)))
            throw DbError::fromEngine(probe.lastError().text(), probe.lastError().nativeErrorCode());
        tableRecord = probe.record();
    }

    // Only result columns that exist in the table are written.
    QList<int> writable;
    for (int c = 0; c < m_record.count(); ++c)
        if (tableRecord.indexOf(m_record.fieldName(c)) >= 0)
            writable << c;
    // A key missing from the result gets -1 and is bound as null in the where clause.
    QList<int> keyCols;
    for (const QString &k : keys)
        keyCols << fieldIndex(k);

    // Runs one statement. Only an insert asks for newId, and only an insert may affect zero rows;
    // an update or delete that touches nothing is reported as changed by another user.
    // PostgreSQL's returning row supplies the id; otherwise it comes from lastInsertId().
    auto run = [&](const QString &sql, const QVariantList &binds, QString *error, QVariant *newId) {
        QSqlQuery q(m_db);
        if (!q.prepare(sql)) {
            *error = q.lastError().text();
            return false;
        }
        for (const QVariant &b : binds)
            q.addBindValue(Db::normalise(b, kind));
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        if (newId) {
            if (q.isSelect() && q.next())
                *newId = q.value(0);
            else
                *newId = q.lastInsertId();
        }
        if (!newId && q.numRowsAffected() == 0) {
            *error = QStringLiteral("该记录已被其他用户修改或删除。");
            return false;
        }
        return true;
    };
    // Binds the original key values, so a row whose key was edited still finds its stored version.
    auto whereKeys = [&](const Row &r, QVariantList *binds) {
        QStringList parts;
        for (int i = 0; i < keys.size(); ++i) {
            const int c = keyCols.at(i);
            const QVariant v = c >= 0 ? r.original.at(c) : QVariant();
            parts << keys.at(i) + QStringLiteral(" = ?");
            binds->append(bindValue(t, tableRecord, keys.at(i), v));
        }
        return parts.join(QStringLiteral(" and "));
    };
    auto keyValues = [&](const Row &r) -> QVariantList {
        QVariantList out;
        for (int c : keyCols)
            out << (c >= 0 ? r.original.value(c) : QVariant());
        return out;
    };

    // Deletes first, so a key freed by a delete can be inserted again.
    QVector<Row> stillDeleted;
    // A failed delete stays pending with its error and is reported with row -1.
    for (const Row &r : std::as_const(m_deleted)) {
        QVariantList binds;
        const QString sql = QStringLiteral("delete from %1 where %2").arg(t, whereKeys(r, &binds));
        QString err;
        if (!run(sql, binds, &err, nullptr)) {
            Row kept = r;
            kept.error = err;
            stillDeleted.append(kept);
            m_errors.append({-1, keyValues(r), err});
        }
    }
    m_deleted = stillDeleted;

    for (int i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        if (r.status == RowStatus::Unchanged)
            continue;
        QString err;
        bool ok = false;
        if (r.status == RowStatus::Modified) {
            QStringList sets;
            QVariantList binds;
            // Sets only the columns whose value or nullness changed; when none did, the row counts
            // as written without running a statement.
            for (int c : writable) {
                if (r.values.at(c) == r.original.at(c) && r.values.at(c).isNull() == r.original.at(c).isNull())
                    continue;
                sets << Db::ident(m_record.fieldName(c)) + QStringLiteral(" = ?");
                binds << bindValue(t, tableRecord, m_record.fieldName(c), r.values.at(c));
            }
            if (sets.isEmpty()) {
                ok = true;
            } else {
                const QString sql = QStringLiteral("update %1 set %2 where %3").arg(t, sets.join(QStringLiteral(", ")), whereKeys(r, &binds));
                ok = run(sql, binds, &err, nullptr);
            }
        } else {
            QStringList cols, marks;
            QVariantList binds;
            for (int c : writable) {
                if (r.values.at(c).isNull())
                    continue;   // leaves defaults and identities to the database
                cols << Db::ident(m_record.fieldName(c));
                marks << QStringLiteral("?");
                binds << bindValue(t, tableRecord, m_record.fieldName(c), r.values.at(c));
            }
            // A single empty key is an identity: read back the value the database gave.
            const bool identity = keyCols.size() == 1 && keyCols.first() >= 0 && r.values.at(keyCols.first()).isNull();
            // With every value null, the database fills the whole row from its defaults.
            QString sql = cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(t)
                                         : QStringLiteral("insert into %1 (%2) values (%3)").arg(t, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            if (identity && kind == DbKindPostgres)
                sql += QStringLiteral(" returning ") + keys.first();
            QVariant newId;
            ok = run(sql, binds, &err, &newId);
            // The new key goes into the values before they become the original, so a later update
            // can find the row.
            if (ok && identity && newId.isValid())
                r.values.set(keyCols.first(), newId);
        }
        if (ok) {
            r.original = r.values;
            r.status = RowStatus::Unchanged;
            r.error.clear();
        } else {
            r.error = err;
            m_errors.append({i, keyValues(r), err});
        }
        // Signalled for every changed row, whether written or not, so views show its status and
        // error.
        emit rowChanged(i);
    }
    return m_errors.size();
}

// Sets both the current and the original value, so the change is not pending and applyUpdates()
// will not write that column.
void RecordSet::setStoredValue(int row, const QString &field, const QVariant &v)
{
    const int column = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || column < 0)
        return;
    m_rows[row].values.set(column, v);
    m_rows[row].original.set(column, v);
    emit rowChanged(row);
}

// Whole rows swap, with their status and originals; the current index follows its row.
void RecordSet::swapRows(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= m_rows.size() || b >= m_rows.size())
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    m_rows.swapItemsAt(a, b);
    emit rowChanged(a);
    emit rowChanged(b);
    if (m_current == a || m_current == b) {
        m_current = m_current == a ? b : a;
        emit currentChanged(m_current);
    }
}

// Accepts the row's values as stored, for example after they were written by other means, and ends
// the edit if the row is current.
void RecordSet::markStored(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        setState(State::Browse);
    Row &r = m_rows[row];
    r.original = r.values;
    r.status = RowStatus::Unchanged;
    r.error.clear();
    emit rowChanged(row);
}

// Copies the rows and the record and counts the pending deletes; taken marks the snapshot as
// usable by differsFrom().
RecordSet::Snapshot RecordSet::snapshot() const
{
    Snapshot s;
    s.rows = m_rows;
    s.record = m_record;
    s.deleted = int(m_deleted.size());
    s.taken = true;
    return s;
}

namespace {
bool emptyValue(const QVariant &v)
{
    // Null, invalid and empty text all count as empty.
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool numeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A number, a flag or the text of one ("1", "true": a check box on a
// column that one engine reads as text, the other as a boolean).
double asNumber(const QVariant &v, bool *ok)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            *ok = true;
            // "true" has four characters, giving 1.0; "false" gives 0.0.
            return t.size() == 4 ? 1.0 : 0.0;
        }
    }
    return v.toDouble(ok);
}

// The text a value is stored as, the same on both engines: a date read
// from SQLite is text, one a date field writes is a QDate.
QString storedText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

// The same value for the user, whatever type the engine or the widget gave it.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool ea = emptyValue(a), eb = emptyValue(b);
    if (ea || eb)
        return ea && eb;
    if (a == b)
        return true;
    if (numeric(a) || numeric(b)) {
        bool oka = false, okb = false;
        const double da = asNumber(a, &oka), db = asNumber(b, &okb);
        // Comparing 1 + value lets qFuzzyCompare handle zero: 0 and 0.0 match, as do "1" and true.
        return oka && okb && qFuzzyCompare(1.0 + da, 1.0 + db);
    }
    return storedText(a) == storedText(b);
}
} // namespace

// Tells whether the rows differ, for the user, from the snapshot. No snapshot means no change. A
// different row count or delete count means a change. Otherwise rows are compared column by column
// with sameValue(), matched by column name.
bool RecordSet::differsFrom(const Snapshot &before) const
{
    if (!before.taken)
        return false;
    if (int(m_deleted.size()) != before.deleted || m_rows.size() != before.rows.size())
        return true;
    // Untouched rows are still shared with the snapshot.
    if (m_rows.constData() == before.rows.constData())
        return false;
    const int columns = m_record.count();
    for (int i = 0; i < m_rows.size(); ++i) {
        const Values &now = m_rows.at(i).values;
        const Values &then = before.rows.at(i).values;
        // Both vectors are still shared, so the row is untouched.
        if (now.cols.constData() == then.cols.constData() && now.vals.constData() == then.vals.constData())
            continue;
        for (int c = 0; c < columns; ++c) {
            // The statement may have been read again meanwhile: match by name.
            const int old = before.record.indexOf(m_record.fieldName(c));
            // A column absent from the old record counts as empty, so it differs only when it now
            // holds something.
            if (!sameValue(now.at(c), old >= 0 ? then.at(old) : QVariant()))
                return true;
        }
    }
    return false;
}
