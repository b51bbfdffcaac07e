/*
 * Keeps secrets in the system's store by turning the library's asynchronous jobs into blocking
 * calls. read(), write() and remove() each build a job, configure it through prepare() and hand it
 * to run(), which spins a local event loop until the job or the timer ends it; they then translate
 * the job's error into a Result. A timed-out job lives on by itself, and until it finishes m_stuck
 * makes further calls fail at once.
 */
#include "app/credentialstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

class KeychainStore final : public CredentialStore
{
public:
    KeychainStore(const QString &service, int timeoutMs)
        : m_service(service), m_timeoutMs(timeoutMs)
    {
    }

    Result read(const QString &key, QString *secret) override
    {
        auto job = prepare(std::make_unique<QKeychain::ReadPasswordJob>(m_service), key);
        if (!run(job))
            return Result::Unreachable;
        if (job->error() == QKeychain::EntryNotFound)
            return Result::NotFound;
        if (job->error() != QKeychain::NoError)
            return Result::Unreachable;
        if (secret)
            *secret = job->textData();
        return Result::Done;
    }

    Result write(const QString &key, const QString &secret) override
    {
        auto writer = std::make_unique<QKeychain::WritePasswordJob>(m_service);
        writer->setTextData(secret);
        auto job = prepare(std::move(writer), key);
        // run() is tested first because after a timeout it has released the job, leaving a null
        // pointer to ask for an error.
        if (!run(job) || job->error() != QKeychain::NoError)
            return Result::Unreachable;
        return Result::Done;
    }

    Result remove(const QString &key) override
    {
        auto job = prepare(std::make_unique<QKeychain::DeletePasswordJob>(m_service), key);
        if (!run(job))
            return Result::Unreachable;
        const QKeychain::Error error = job->error();
        return error == QKeychain::NoError || error == QKeychain::EntryNotFound
                   ? Result::Done
                   : Result::Unreachable;
    }

private:
    template <class JobType>
    static std::unique_ptr<JobType> prepare(std::unique_ptr<JobType> job, const QString &key)
    {
        // Owned here while it runs; a job that outlives its wait deletes itself.
        job->setAutoDelete(false);
        // With no system store to be had, the job fails rather than keep the secret in plain text.
        job->setInsecureFallback(false);
        job->setKey(key);
        return job;
    }

    // Waits for the job to end; false if it did not end in time.
    template <class JobType> bool run(std::unique_ptr<JobType> &job)
    {
        // The library runs one job at a time: behind one that hangs, every other would hang too.
        if (m_stuck || !QCoreApplication::instance())
            return false;

        bool ended = false;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&] {
            ended = true;
            loop.quit();
        });
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        job->start();
        timer.start(m_timeoutMs);
        // If the job has already finished inside start(), its quit() reached a loop not yet
        // running and had no effect; exec() would then sit out the whole timeout.
        if (!ended)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (ended)
            return true;

        // The library may still be using the job, so it must not be destroyed here; from now on it
        // belongs to itself and the caller's pointer is null.
        QKeychain::Job *left = job.release();
        m_stuck = true;
        QObject::connect(left, &QKeychain::Job::finished, &m_context, [this] { m_stuck = false; });
        left->setAutoDelete(true);
        return false;
    }

    const QString m_service;
    const int m_timeoutMs;
    bool m_stuck = false;
    QObject m_context; // ends the connection to a left job together with this store
};

} // namespace

std::unique_ptr<CredentialStore> CredentialStore::createSystem(const QString &service,
                                                               int timeoutMs)
{
    return std::make_unique<KeychainStore>(service, timeoutMs);
}
