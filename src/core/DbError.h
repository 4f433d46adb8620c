#pragma once
// A failed database operation, with the driver's own reason or a message of
// the program's. Screens catch it (through the screen frame) and show it.

#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }
private:
    QString m_message;
};
