#pragma once

#include <QByteArray>

#include <memory>

// Incremental SHA-256. The archive hashes whole days of audio, so it takes the CPU's hash
// instructions where the build has a library that uses them (OpenSSL's libcrypto), and Qt's
// portable code otherwise: one source file per backend, chosen by CMake. Not thread-safe; one
// instance per file, any thread.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void addData(const char *data, qint64 size);
    // The 32-byte digest; the instance is finished after it.
    QByteArray result();
    // Which backend the build uses, for the benchmark's and the log's sake.
    static const char *backend();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
