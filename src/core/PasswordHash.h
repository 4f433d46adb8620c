#pragma once
// Operator passwords are stored as Argon2id hashes. An empty stored value
// means "no password". A value in the old enciphered hexadecimal form is
// accepted once and then replaced by a hash (the caller stores the rehash).

#include "Database.h"
#include <QString>

// Hashing could not be done (Argon2id did not get its memory). Nothing may be
// stored then: an empty value would mean "no password". Derived from DbError
// so that the commands that store passwords show it like their other failures.
class PasswordHashError : public DbError {
public:
    PasswordHashError();
};

namespace Passwords {
// Hash of a new password; the empty password stays empty. Throws
// PasswordHashError when the hash cannot be computed.
QString hash(const QString &plain);
bool isHash(const QString &stored);
// Checks `typed` against `stored`. `legacyKey` is the DES key setting used for
// values of the old form; `needsRehash` is set when such a value matched.
bool verify(const QString &stored, const QString &typed, const QString &legacyKey, bool *needsRehash = nullptr);
}
