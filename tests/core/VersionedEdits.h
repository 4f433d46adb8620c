/*
 * Creates, reads, saves and deletes one record of each kind named in kinds(), picking the gateway
 * module from the kind string. A caller stores a record with store(), reads its version with
 * readVersion(), and passes that version back to save(). When the store refuses a stale version,
 * save() reports it in an Outcome with saved false and does not throw. storedText() and
 * storedLines() read back the fields that save() writes, so a test can see which edit won. The
 * only shared state is the serial counter in store(), one per process, which keeps the keys that
 * process makes distinct.
 */
#pragma once
// One edit of each kind of record a window edits, made through the same
// gateway calls as its window: read (the version with it), change one text
// (and, for documents, the lines: every line changed, one line added), save
// with the version read. Shared by tst_recordversions and the worker
// processes it starts (record_editor), so that the workstations of a test
// run the same code in different processes.
#include "core/Clients.h"
#include "core/Config.h"
#include "core/Database.h"
#include "core/DocumentKind.h"
#include "core/Documents.h"
#include "core/GoodsCatalogue.h"
#include "core/Operators.h"
#include "core/RecordSet.h"
#include "core/RecordVersion.h"
#include "core/RegisterDefinition.h"
#include "core/RegisterStore.h"
#include "core/RowValues.h"
#include "core/Session.h"

#include <QDate>
#include <QStringList>

namespace VersionedEdits {

// The kinds, and the record of each that fixtures() stores.
inline QStringList kinds()
{
    // readVersion(), storedText(), save() and remove() treat any kind not matched earlier as a
    // setting. store() returns an empty key for a kind it does not know.
    return {QStringLiteral("quote"), QStringLiteral("contract"), QStringLiteral("register"), QStringLiteral("goods"),
            QStringLiteral("client"), QStringLiteral("supplier"), QStringLiteral("operator"), QStringLiteral("role"),
            QStringLiteral("setting")};
}

// Every register branch works on the TPayAndRec definition that this returns.
inline const RegisterDef &payments()
{
    return *RegisterDefs::byTable(QStringLiteral("TPayAndRec"));
}

inline const DocumentKind &documentKind(const QString &kind)
{
    // Any kind other than "contract" maps to the quotation kind, so callers reach this only after
    // isDocument() has said yes.
    return kind == QLatin1String("contract") ? DocumentKind::contract() : DocumentKind::quotation();
}

inline bool isDocument(const QString &kind)
{
    // Quotes and contracts share the same Quo header fields and Quos line fields; only the
    // DocumentKind passed to the gateway differs.
    return kind == QLatin1String("quote") || kind == QLatin1String("contract");
}

inline QString operatorType(const QString &kind)
{
    // Operators and roles share one store (DicOperator, as storedText reads it) and differ only by
    // this type, so every operator branch also serves roles.
    return kind == QLatin1String("role") ? Operators::TypeRole : Operators::TypeOperator;
}

// The name a record of `kind` keeps through its edits.
inline QString nameOf(const QString &kind, const QString &key)
{
    // For example nameOf("goods", "VG-3") is the goods prefix followed by "VG-3". Any kind that is
    // not role, goods, supplier or client gets the operator prefix. save() sends this same name
    // again for goods and operators, so an edit leaves the name unchanged.
    return (kind == QLatin1String("role") ? QStringLiteral("版本角色") : kind == QLatin1String("goods") ? QStringLiteral("版本商品")
            : kind == QLatin1String("supplier")                           ? QStringLiteral("版本供应商")
            : kind == QLatin1String("client")                             ? QStringLiteral("版本客户")
                                                                          : QStringLiteral("版本操作员"))
           + key;
}

// Stores a new record of `kind` with two lines where it has lines; returns its key.
inline QString store(const QString &kind)
{
    // One counter serves all kinds and advances on every call, including the nested
    // store("client") that a document makes. store("quote") as the first call takes n = "1", and
    // its client then takes 2 and becomes "VC-2".
    static int serial = 0;
    const QString n = QString::number(++serial);
    const QDate today = QDate::currentDate();
    if (kind == QLatin1String("client") || kind == QLatin1String("supplier")) {
        const bool client = kind == QLatin1String("client");
        // A key is the prefix plus the serial, so a supplier stored on the third call gets "VS-3".
        const QString code = (client ? QStringLiteral("VC-") : QStringLiteral("VS-")) + n;
        Clients::insert(client ? QStringLiteral("客户") : QStringLiteral("供应商"),
                        {{QStringLiteral("ClientCode"), code}, {QStringLiteral("ClientName"), nameOf(kind, code)}});
        return code;
    }
    // The key returned is the one GoodsCatalogue::insert reports, not the code built here.
    if (kind == QLatin1String("goods"))
        return GoodsCatalogue::insert({{QStringLiteral("GoodsCode"), QStringLiteral("VG-") + n}, {QStringLiteral("GoodsName"), nameOf(kind, QStringLiteral("VG-") + n)}},
                                      false, QString(), nullptr);
    if (kind == QLatin1String("setting")) {
        // An option of its own, as the delivered ones are stored.
        const QString code = QStringLiteral("V01QP") + n;
        // ConfigID is 9000 plus the serial and the code ends in the serial, so serial 5 gives ID
        // 9005 and code "V01QP5". The value starts as false and the text starts empty.
        Db::exec(QStringLiteral("insert into SysConfig (ConfigID, ConfigType, ConfigCode, ConfigName, ConfigInt, ConfigValue, ConfigText)"
                                " values (?, '系统', ?, '版本设置', 0, ?, '')"),
                 {9000 + serial, code, false});
        return code;
    }
    if (isDocument(kind)) {
        // Each document gets a client of its own, stored first so that BillClientCode names a
        // stored client.
        const QString client = store(QStringLiteral("client"));
        DocumentSave s;
        s.kind = &documentKind(kind);
        s.isNew = true;
        s.date = today;
        s.header = {{QStringLiteral("QuoType"), QStringLiteral("设备报价")}, {QStringLiteral("QuoTitle"), QStringLiteral("版本单据")},
                    {QStringLiteral("BillClientCode"), client}, {QStringLiteral("QuoDate"), today},
                    {QStringLiteral("QuoMaker"), QStringLiteral("Admin")}};
        // Two lines to start; every save() then rewrites both and adds one more.
        for (int i = 0; i < 2; ++i)
            s.lines << Documents::newLine({{QStringLiteral("QuosGoodsName"), QStringLiteral("原有行%1").arg(i)}, {QStringLiteral("QuosNumber"), 1.0}});
        // The document code that the save assigns is the key for every later call.
        return Documents::save(s).code;
    }
    if (kind == QLatin1String("register")) {
        const RegisterDef &d = payments();
        RecordSet header, lines;
        RegisterStore::openList(&header, d, QStringLiteral("\x01none"));
        // The header is a fresh row in a list opened on a fixed key; its code comes from the
        // register's numbering for today.
        header.insert();
        header.setFieldValue(d.codeColumn, RegisterStore::nextNumber(d, today));
        header.setFieldValue(d.dateColumn, today);
        header.setFieldValue(d.makerColumn, QStringLiteral("Admin"));
        // Of these three fields, save() overwrites only PrComp and storedText() reads only PrComp.
        for (const char *c : {"PrComp", "PrType", "PrResponsiDept"})
            header.setFieldValue(QLatin1String(c), QStringLiteral("原值"));
        RegisterStore::openLines(&lines, d, QString());
        for (int i = 0; i < 2; ++i) {
            lines.insert();
            lines.setFieldValue(QStringLiteral("PrsSummary"), QStringLiteral("原有行%1").arg(i));
        }
        // The true flag stores the header and both lines as a new document; its assigned code is
        // the key.
        return RegisterStore::save(d, &header, &lines, true, today).code;
    }
    if (kind == QLatin1String("operator") || kind == QLatin1String("role")) {
        OperatorSave s;
        s.isNew = true;
        s.record.type = operatorType(kind);
        s.record.code = (kind == QLatin1String("role") ? QStringLiteral("R9") : QStringLiteral("9")) + n;
        s.record.name = nameOf(kind, s.record.code);
        const OperatorOutcome o = Operators::save(s);
        // A failed status turns into a DbError that carries the numeric status, so fixture setup
        // stops there.
        if (!o.ok())
            throw DbError(QStringLiteral("operator not stored: %1").arg(int(o.status)));
        // The code is the prefix plus the serial, so n = 4 gives "R94" for a role and "94" for an
        // operator.
        return s.record.code;
    }
    return QString();
}

// The version a window reads with the record; -1 when there is none.
inline int readVersion(const QString &kind, const QString &key)
{
    // Each branch reads the record through the same gateway call a window uses and takes the
    // version from the row under that kind's identity column.
    if (isDocument(kind))
        return RecordVersion::in(Documents::readHeader(key), RecordVersion::forIdentity(QStringLiteral("QuoID")));
    if (kind == QLatin1String("register"))
        return RecordVersion::in(RegisterStore::read(payments(), key), RecordVersion::forIdentity(payments().idColumn));
    if (kind == QLatin1String("goods"))
        return RecordVersion::in(GoodsCatalogue::read(key), RecordVersion::forIdentity(QStringLiteral("GoodsID")));
    if (kind == QLatin1String("client") || kind == QLatin1String("supplier"))
        return RecordVersion::in(Clients::read(key), RecordVersion::forIdentity(QStringLiteral("ClientID")));
    if (kind == QLatin1String("operator") || kind == QLatin1String("role")) {
        RecordSet rs;
        // Operators are found by scanning the whole list of that type for the first row whose code
        // matches.
        Operators::openList(&rs, operatorType(kind), QString());
        for (int r = 0; r < rs.rowCount(); ++r)
            if (rs.value(r, QStringLiteral("OperatorCode")).toString() == key)
                return RecordVersion::of(rs.value(r, Operators::versionColumn()));
        // No row matched, as happens after remove().
        return -1;
    }
    // A setting that does not exist has no entry in the map, so the default -1 applies.
    return ConfigVersions({key}).value(key, -1);
}

// The text an edit writes, as stored (empty when the record is gone).
inline QString storedText(const QString &kind, const QString &key)
{
    if (isDocument(kind))
        return RowValue(Documents::readHeader(key), QStringLiteral("QuoBriefNote")).toString();
    if (kind == QLatin1String("register"))
        return RowValue(RegisterStore::read(payments(), key), QStringLiteral("PrComp")).toString();
    if (kind == QLatin1String("goods"))
        return RowValue(GoodsCatalogue::read(key), QStringLiteral("GoodsMemo")).toString();
    if (kind == QLatin1String("client") || kind == QLatin1String("supplier"))
        return RowValue(Clients::read(key), QStringLiteral("ClientMemo")).toString();
    if (kind == QLatin1String("operator") || kind == QLatin1String("role"))
        return Db::scalar(QStringLiteral("select OperatorRemark from DicOperator where OperatorCode = ?"), {key}).toString();
    return GetConfigText(key);
}

// The lines stored under the record, with the text of each (documents and
// the register; none for the others).
inline QStringList storedLines(const QString &kind, const QString &key)
{
    QStringList out;
    if (isDocument(kind)) {
        // After a save every line holds the edit's text, so a two-line document saved once lists
        // that text three times.
        for (const QVariantMap &l : Documents::load(documentKind(kind), key).lineItems)
            out << RowValue(l, QStringLiteral("QuosMemo")).toString();
    } else if (kind == QLatin1String("register")) {
        // Lines are read by register code in PrsID order, which puts the line save() adds last.
        for (const QVariantMap &l : Db::rows(QStringLiteral("select PrsSummary from TPayAndRecs where PrCode = ? order by PrsID"), {key}))
            out << RowValue(l, QStringLiteral("PrsSummary")).toString();
    }
    return out;
}

// When a save is refused, saved stays false, version stays -1, and deleted and message describe
// the refusal.
struct Outcome {
    bool saved = false;
    bool deleted = false;   // refused: the record is gone
    int version = -1;       // stored by a save
    QString message;        // of a refusal
};

// Writes `text` into the record (and its lines) as a window does, with the
// version it read. A refusal is an outcome; any other failure throws.
inline Outcome save(const QString &kind, const QString &key, const QString &text, int version)
{
    Outcome out;
    try {
        if (isDocument(kind)) {
            DocumentSave s;
            s.kind = &documentKind(kind);
            s.code = key;
            // This is the version the caller read, not a fresh one, so a save by a workstation
            // whose read is stale meets a refusal.
            s.version = version;
            // The lines come from load() and the header from readHeader(), so every stored header
            // column is sent back with only QuoBriefNote replaced.
            const DocumentData data = Documents::load(documentKind(kind), key);
            s.header = Documents::readHeader(key);
            s.header.insert(QStringLiteral("QuoBriefNote"), text);
            for (const QVariantMap &row : data.lineItems) {
                QVariantMap changed = row;
                changed.insert(QStringLiteral("QuosMemo"), text);
                DocumentLine l = Documents::newLine(changed);
                // Each rewritten line carries the id and position it was loaded with.
                l.id = RowValue(row, QStringLiteral("QuosItemID"));
                l.storedPosition = RowValue(row, QStringLiteral("QuosShowID")).toInt();
                s.lines << l;
            }
            // Each save adds one line, so after k saves a document stored with two lines has 2 +
            // k.
            s.lines << Documents::newLine({{QStringLiteral("QuosMemo"), text}, {QStringLiteral("QuosNumber"), 1.0}});
            out.version = Documents::save(s).version;
        } else if (kind == QLatin1String("register")) {
            const RegisterDef &d = payments();
            RecordSet header, lines;
            RegisterStore::openList(&header, d, key);
            // No row under the key means the document was deleted after it was read.
            if (header.rowCount() == 0) {
                // A window still holding the row it read: the deleted document
                // as it was, under its own identity.
                RegisterStore::openList(&header, d, QStringLiteral("\x01none"));
                header.insert();
                header.setFieldValue(d.idColumn, -1);
                header.setFieldValue(d.codeColumn, key);
                // The built row is marked stored, so the save below receives an existing row, as
                // the false flag to save() also says.
                header.markStored(header.currentRow());
            }
            // Row 0 is either the header that was found or the row built above.
            header.setCurrentRow(0);
            // The register save receives the version read through this column of the header.
            header.setFieldValue(RegisterStore::versionColumn(d), version);
            header.setFieldValue(QStringLiteral("PrComp"), text);
            RegisterStore::openLines(&lines, d, key);
            // Every stored line gets the new text; then one new line under the same code is added.
            for (int r = 0; r < lines.rowCount(); ++r)
                lines.setValue(r, QStringLiteral("PrsSummary"), text);
            lines.insert();
            lines.setFieldValue(d.lines.codeColumn, key);
            lines.setFieldValue(QStringLiteral("PrsSummary"), text);
            // The pending line and header edits are posted into their sets before the sets go to
            // the save.
            lines.post();
            header.post();
            out.version = RegisterStore::save(d, &header, &lines, false, QDate::currentDate()).version;
        } else if (kind == QLatin1String("goods")) {
            // The stored values go back with the code, the name and the memo overwritten, and
            // update() returns the new version.
            QVariantMap values = GoodsCatalogue::read(key);
            values.insert(QStringLiteral("GoodsCode"), key);
            values.insert(QStringLiteral("GoodsName"), nameOf(kind, key));
            values.insert(QStringLiteral("GoodsMemo"), text);
            out.version = GoodsCatalogue::update(values, nullptr, version);
        } else if (kind == QLatin1String("client") || kind == QLatin1String("supplier")) {
            QVariantMap values = Clients::read(key);
            values.insert(QStringLiteral("ClientCode"), key);
            values.insert(QStringLiteral("ClientMemo"), text);
            // Clients and suppliers go through the same update, told apart by the type text, as in
            // store().
            out.version = Clients::update(kind == QLatin1String("client") ? QStringLiteral("客户") : QStringLiteral("供应商"), values, version);
        } else if (kind == QLatin1String("operator") || kind == QLatin1String("role")) {
            OperatorSave s;
            s.record.type = operatorType(kind);
            s.record.code = key;
            s.record.name = nameOf(kind, key);
            s.record.remark = text;
            s.version = version;
            const OperatorOutcome o = Operators::save(s);
            // Changed and Missing are refusals and come back as an Outcome; any other status that
            // is not ok throws. Missing uses the shared deleted message, so it reads the same as
            // the refusals that arrive as StaleRecord.
            if (o.status == OperatorOutcome::Changed || o.status == OperatorOutcome::Missing) {
                out.deleted = o.status == OperatorOutcome::Missing;
                out.message = o.status == OperatorOutcome::Missing ? StaleRecord::deletedMessage() : o.text;
                return out;
            }
            if (!o.ok())
                throw DbError(QStringLiteral("operator refused: %1").arg(int(o.status)));
            out.version = o.version;
        } else {
            ConfigChanges c;
            c.texts.insert(key, text);
            c.versions.insert(key, version);
            // Settings carry the text and the version read under the same key.
            SetConfigs(c);
            // The version is read again after the write; it is -1 if the setting is gone.
            out.version = ConfigVersions({key}).value(key, -1);
        }
        out.saved = true;
    } catch (const StaleRecord &e) {
        out.deleted = e.deleted();
        out.message = e.message();
    }
    return out;
}

// Deletes the record as its window's 删除 does (settings have no delete there).
inline void remove(const QString &kind, const QString &key)
{
    // A register delete needs the identity of the stored header, read first by code. Settings are
    // deleted directly from SysConfig.
    if (isDocument(kind))
        Documents::remove(documentKind(kind), key);
    else if (kind == QLatin1String("register"))
        RegisterStore::remove(payments(), RowValue(RegisterStore::read(payments(), key), payments().idColumn), key);
    else if (kind == QLatin1String("goods"))
        GoodsCatalogue::remove(key);
    else if (kind == QLatin1String("client") || kind == QLatin1String("supplier"))
        Clients::remove(key);
    else if (kind == QLatin1String("operator") || kind == QLatin1String("role"))
        Operators::remove(operatorType(kind), key);
    else
        Db::exec(QStringLiteral("delete from SysConfig where ConfigCode = ?"), {key});
}
}
