#pragma once
// A failed database operation, with the driver's own reason or a message of
// the program's. Screens catch it (through the screen frame) and show it.

#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &nativeCode = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_code(nativeCode) {}
    // An error the database engine reported, in its own (usually English)
    // words: shown to a person under a sentence of the program's saying
    // what failed (see userMessage()).
    static DbError fromEngine(const QString &engineText, const QString &nativeCode = QString());
    QString message() const { return m_message; }
    // The engine's own error code ("23505" on PostgreSQL, "19" on SQLite...).
    QString nativeCode() const { return m_code; }
    // True when the engine, not the program, wrote the message.
    bool isEngineError() const { return m_engine; }
    // True when a unique index refused the row.
    bool isUniqueViolation() const;
    // What a message box shows: the program's own messages as they are; an
    // engine's error as a Chinese sentence saying what failed, with the
    // engine's text on the following line.
    QString userMessage() const;
private:
    QString m_message;
    QString m_code;
    bool m_engine = false;
};
