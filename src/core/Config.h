#pragma once
// Options of the account set, one SysConfig row per code.

#include <QString>

QString GetConfigText(const QString &code);
bool SetConfigText(const QString &code, const QString &text);
int GetConfigInt(const QString &code);
bool SetConfigInt(const QString &code, int number);
bool GetConfigValue(const QString &code);
bool SetConfigValue(const QString &code, bool checked);
