/*
 * Feeds data through one libcrypto digest context that lives from constructor to destructor.
 */
#include "archive/sha256.h"

#include <openssl/evp.h>

struct Sha256::State
{
    EVP_MD_CTX *ctx = nullptr;
};

Sha256::Sha256() : m_state(std::make_unique<State>())
{
    m_state->ctx = EVP_MD_CTX_new();
    if (m_state->ctx)
        EVP_DigestInit_ex(m_state->ctx, EVP_sha256(), nullptr);
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_state->ctx);
}

void Sha256::addData(const char *data, qint64 size)
{
    // Zero and negative sizes stop here; cast to size_t, -1 would become an enormous length.
    if (m_state->ctx && size > 0)
        EVP_DigestUpdate(m_state->ctx, data, size_t(size));
}

QByteArray Sha256::result()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Without a context addData() drops its input silently, so the failure surfaces here as an
    // empty array.
    if (!m_state->ctx || EVP_DigestFinal_ex(m_state->ctx, digest, &length) != 1 || length != 32)
        return {};
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

const char *Sha256::backend()
{
    return "libcrypto";
}
