#pragma once
// A failed database operation, with the driver's own reason or a message of
// the program's. Screens catch it (through the screen frame) and show it.

#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &nativeCode = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_code(nativeCode) {}
    QString message() const { return m_message; }
    // The engine's own error code ("23505" on PostgreSQL, "19" on SQLite...).
    QString nativeCode() const { return m_code; }
    // True when a unique index refused the row.
    bool isUniqueViolation() const;
private:
    QString m_message;
    QString m_code;
};
