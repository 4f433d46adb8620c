#pragma once
// Values of the logged-in operator, set by a successful login and read
// everywhere (user-interface thread only).

#include <QDate>
#include <QString>
#include <QVariantMap>

struct Session {
    QString operatorName;
    QString operatorCode;
    QString department;
    QString roleCode;
    int dbKind = 1;
    // Link values of the chosen link (the link password itself is never kept).
    QString linkCode;
    QString linkDatabase;
    QString linkServer;
    QString linkUser;
    QString linkPassword;
    QString databaseDisplay;
    QDate businessDate;
    // Rows of the shared report datasets "操作员资料" and "企业资料".
    QVariantMap operatorRow;
    QVariantMap companyRow;

    static Session &current();
    // The business day of the status line, or the calendar's today before
    // one is set: the date every new record, audit mark and default takes.
    static QDate businessDay();
    bool loggedIn() const { return !operatorName.isEmpty(); }
};
