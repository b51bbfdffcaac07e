#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QHttpServerResponder;
class QTcpSocket;

// The live levels as Server-Sent Events: every follower gets the latest levels ten times a
// second (not every block the recorder analyses), one event built for all. A follower is dropped
// as soon as its connection goes. The timer runs only while someone follows. GUI thread; owns
// the followers' responders, not their sockets.
class LevelStream : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        int intervalMs = 100;
    };
    // What an event says: levels in dBFS, the recording state and its elapsed seconds.
    struct Snapshot
    {
        double left = -120.0;
        double right = -120.0;
        bool recording = false;
        qint64 elapsedSeconds = 0;
    };
    using Source = std::function<Snapshot()>;

    explicit LevelStream(Source source, QObject *parent = nullptr)
        : LevelStream(std::move(source), Options(), parent)
    {
    }
    LevelStream(Source source, Options options, QObject *parent = nullptr);
    ~LevelStream() override;

    // Takes a request's responder: writes the stream's headers and the first event now.
    void follow(QHttpServerResponder &responder);
    int followers() const { return int(m_followers.size()); }
    // Drops every follower (the server stops).
    void clear();

    static QByteArray event(const Snapshot &snapshot);

private:
    struct Follower;
    void tick();
    void dropGone();

    Source m_source;
    Options m_options;
    QTimer m_timer;
    std::vector<std::unique_ptr<Follower>> m_followers;
};
