#pragma once
// Options of the account set, one SysConfig row per code.

#include <QMap>
#include <QString>
#include <QStringList>

QString GetConfigText(const QString &code);
bool SetConfigText(const QString &code, const QString &text);
int GetConfigInt(const QString &code);
bool SetConfigInt(const QString &code, int number);
bool GetConfigValue(const QString &code);
bool SetConfigValue(const QString &code, bool checked);

// Several options stored together (帐套属性): switches, texts and numbers by
// code, as one transaction. Either every one is stored or none is; a
// failure throws DbError whose message says that nothing was stored and
// gives the database's reason.
struct ConfigChanges {
    QMap<QString, bool> values;
    QMap<QString, QString> texts;
    QMap<QString, int> ints;
    // The versions read with the options (ConfigVersions): an option changed
    // by another workstation since then refuses the whole save with
    // StaleRecord, saying who changed it and when. Options without one are
    // written whatever is stored.
    QMap<QString, int> versions;
};
void SetConfigs(const ConfigChanges &changes);
// The stored versions of the options `codes` (those that have a row).
QMap<QString, int> ConfigVersions(const QStringList &codes);
