#pragma once

#include <QString>

#include <memory>

// The system's store for secrets (Secret Service on Linux, Credential Manager on Windows),
// seen as a map from key to secret text under one service name. Calls are synchronous and
// bounded: a store that does not answer in time counts as unreachable.
//
// GUI thread only. The system implementation waits for each request in a local event loop
// (user input excluded), so timers and socket events of the caller may run during a call.
class CredentialStore
{
public:
    enum class Result {
        Done,       // read found a secret, or write/remove took effect
        NotFound,   // read only: nothing stored under the key
        Unreachable // no store, no answer in time, or the store refused
    };

    virtual ~CredentialStore() = default;

    virtual Result read(const QString &key, QString *secret) = 0;
    virtual Result write(const QString &key, const QString &secret) = 0;
    // Removing a key that holds nothing is Done.
    virtual Result remove(const QString &key) = 0;

    // The operating system's store, secrets filed under service. timeoutMs bounds each call.
    static std::unique_ptr<CredentialStore> createSystem(const QString &service,
                                                         int timeoutMs = 3000);
};
