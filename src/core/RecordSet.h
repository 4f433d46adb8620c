#pragma once
// The rows of one SELECT (values bound, never pasted), fetched in packets from
// a forward-only cursor as the view asks for more. Holds a current row and an
// edit state (browse / edit / insert), keeps changed, inserted and deleted
// rows until applyUpdates() writes them to one table by its key columns.
// A row that fails to write keeps its change and its error for another try.

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class RecordSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class RowStatus { Unchanged, Modified, Inserted };
    struct ApplyError {
        int row = -1;          // row index, or -1 for a deleted row
        QVariantList keys;     // key values of the row
        QString message;       // the driver's reason
    };

    explicit RecordSet(QObject *parent = nullptr);
    ~RecordSet() override;

    // Statement and its bound values; takes effect at the next open().
    void setQuery(const QString &sql, const QVariantList &binds = {});
    void setDatabase(const QSqlDatabase &db) { m_db = db; }
    QString sql() const { return m_sql; }
    QVariantList binds() const { return m_binds; }
    // Rows read per packet; 0 or less means 60.
    void setPacketRec(int rows);
    int packetRec() const { return m_packet; }
    // Keeps only rows whose `field` starts with `prefix` (like 'prefix%');
    // an empty field switches the filter off. Takes effect at the next open().
    void setPrefixFilter(const QString &field, const QString &prefix);

    // Rows read by statements of their own after the first one: when the
    // last statement gave a full packet, `next` is asked for the statement
    // of the rows after row `lastRow` (false: there are none). Used where a
    // cursor cannot stay open between packets (a PostgreSQL connection
    // drops the unread rows of a query as soon as it runs another one).
    using NextPacket = std::function<bool(int lastRow, QString *sql, QVariantList *binds)>;
    void setNextPacket(NextPacket next) { m_next = std::move(next); }

    // Runs the statement as written instead of preparing it (statements an
    // administrator types, which may use what preparing refuses).
    void setUnprepared(bool on) { m_unprepared = on; }
    // Runs the statement and reads the first packet. Throws DbError.
    void open();
    // After open(): whether the statement gave a result (a select, even an
    // empty one), and how many rows a change touched (-1 when unknown).
    bool returnedResult() const { return m_returnedResult; }
    int rowsAffected() const { return m_rowsAffected; }
    // Same statement again; the current row stays at the same index when it can.
    void reopen();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    bool canFetchMore() const { return m_cursorOpen || m_more; }
    // Reads the next packet (or `rows` rows); returns how many were added.
    int fetchMore(int rows = 0);
    void fetchAll();

    int rowCount() const { return m_rows.size(); }
    int fieldCount() const { return m_record.count(); }
    QSqlRecord record() const { return m_record; }
    QString fieldName(int column) const { return m_record.fieldName(column); }
    // The type the engine gives the column.
    QMetaType fieldType(int column) const;
    // Case-insensitive; -1 when absent.
    int fieldIndex(const QString &name) const;

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const { return value(row, fieldIndex(field)); }
    // Changes one value; a row in browse state is marked modified.
    bool setValue(int row, int column, const QVariant &v);
    bool setValue(int row, const QString &field, const QVariant &v) { return setValue(row, fieldIndex(field), v); }
    RowStatus rowStatus(int row) const { return m_rows.at(row).status; }
    QString rowError(int row) const { return m_rows.at(row).error; }

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    QVariant fieldValue(const QString &field) const;
    bool setFieldValue(const QString &field, const QVariant &v);

    // Editing the current row: edit() keeps a copy that cancel() restores;
    // insert() adds an empty row after the last loaded one and makes it current.
    void edit();
    void insert();
    void post();
    void cancel();
    // Deletes the current row (kept for applyUpdates unless it was never written).
    void remove();
    bool hasPendingUpdates() const;
    int pendingDeletes() const { return m_deleted.size(); }

    // Writes the pending rows to `table` (a plain name) identified by `keyFields`.
    // Returns the number of failing rows; their details are in lastErrors().
    int applyUpdates(const QString &table, const QStringList &keyFields);
    QList<ApplyError> lastErrors() const { return m_errors; }
    // After a gateway wrote the row with statements of its own: its values
    // are what the database holds now (nothing pending for applyUpdates).
    void markStored(int row);
    // A value the database already holds (written outside this record set):
    // set without counting as a change of the row.
    void setStoredValue(int row, const QString &field, const QVariant &v);
    // Rows `a` and `b` trade places; the current row follows its record.
    // Only the two rows are redrawn.
    void swapRows(int a, int b);

    // The rows as they stand now, to tell later whether the user really
    // changed anything since (a value typed and typed back is no change).
    // Cheap: the copy shares the rows until one side changes them.
    class Snapshot;
    Snapshot snapshot() const;
    bool differsFrom(const Snapshot &before) const;

signals:
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void aboutToReset();
    void reset();
    void rowChanged(int row);
    void currentChanged(int row);
    void stateChanged(RecordSet::State state);

private:
    // Only non-null values are kept: wide tables are mostly empty columns.
    struct Values {
        QVector<int> cols;       // ascending column numbers
        QVector<QVariant> vals;
        QVariant at(int c) const;
        QVariant value(int c) const { return at(c); }
        void set(int c, const QVariant &v);
    };
    struct Row {
        Values values;
        Values original;         // values as read (for keys and cancel)
        RowStatus status = RowStatus::Unchanged;
        QString error;
    };
    bool accept(const Values &values) const;
    int readRows(int limit);
    void execute(const QString &sql, const QVariantList &binds);
    void setState(State s);
    QVariant bindValue(const QString &table, const QSqlRecord &tableRecord, const QString &field, const QVariant &v) const;

    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_binds;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_cursorOpen = false;
    NextPacket m_next;
    bool m_more = false;        // a next statement may find further rows
    int m_statementRows = 0;    // rows the current statement gave so far
    QSqlRecord m_record;
    QVector<Row> m_rows;
    QVector<Row> m_deleted;
    Row m_editCopy;
    int m_packet = 60;
    int m_current = -1;
    State m_state = State::Inactive;
    QString m_filterField;
    QString m_filterPrefix;
    int m_filterColumn = -1;
    QList<ApplyError> m_errors;
    bool m_unprepared = false;
    bool m_returnedResult = false;
    int m_rowsAffected = -1;
};

class RecordSet::Snapshot {
    friend class RecordSet;
    QVector<RecordSet::Row> rows;
    QSqlRecord record;
    int deleted = 0;
    bool taken = false;
};

// `v` as column `field` of `tableRecord` takes it when bound (a boolean, an
// integer or a number of that type; an empty text is no number).
QVariant TypedValue(const QSqlRecord &tableRecord, const QString &field, const QVariant &v);
