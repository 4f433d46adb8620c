#pragma once
// The business date of the status line as screens follow it: the session
// holds the date; set() changes it and tells every screen that listens, so a
// page that shows figures "as of today" computes them again for the new day.

#include <QDate>
#include <QObject>

class BusinessDate : public QObject {
    Q_OBJECT
public:
    static BusinessDate *instance();
    // Stores `date` as the session's business date; changed() follows when
    // it differs from the one stored.
    static void set(const QDate &date);
    static QDate current();

signals:
    void changed(const QDate &date);

private:
    BusinessDate() = default;
};
