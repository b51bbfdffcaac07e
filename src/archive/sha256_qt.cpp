/*
 * Hashes through a QCryptographicHash held in the state, set to SHA-256 when the object is built.
 */
#include "archive/sha256.h"

#include <QCryptographicHash>

struct Sha256::State
{
    QCryptographicHash hash{QCryptographicHash::Sha256};
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

void Sha256::addData(const char *data, qint64 size)
{
    // Keeps a negative size from reaching the view, which requires a length of at least zero.
    if (size > 0)
        m_state->hash.addData(QByteArrayView(data, size));
}

QByteArray Sha256::result()
{
    return m_state->hash.result();
}

const char *Sha256::backend()
{
    return "Qt";
}
