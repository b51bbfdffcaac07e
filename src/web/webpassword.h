#pragma once

#include <QByteArray>
#include <QString>

// The web interface's password as it is stored: a salted PBKDF2-HMAC-SHA256 hash, never the
// password itself. The stored form is one line of text,
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// so the cost can be raised later without making older hashes unreadable.
//
// Plain reentrant functions; callable from any thread.
namespace webpassword {

// Iterations of a new hash: a few tens of milliseconds on one core, once per sign-in.
constexpr int kIterations = 120000;

// A new stored form of password with a fresh random 16-byte salt. An empty password gives an
// empty text (no password set).
QString hash(const QString &password, int iterations = kIterations);

// Whether password matches the stored form. The comparison takes the same time wherever the
// hashes differ; a malformed or empty stored form matches nothing.
bool verify(const QString &password, const QString &stored);

// Compares in a time that depends on the lengths only, not on where the bytes differ.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace webpassword
