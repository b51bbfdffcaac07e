#pragma once

#include <QFile>
#include <QIODevice>
#include <QObject>
#include <QPointer>

#include <memory>

class QHttpServerResponder;
class QAbstractSocket;
class QTcpSocket;

// A byte range of a file as a device of its own: size() is the range's length, reads stop at
// its end. What a responder streams when it takes a device (it sets Content-Length from size()).
// Owned by whoever streams it; the thread that reads it.
class RangeDevice : public QIODevice
{
public:
    RangeDevice(const QString &path, qint64 first, qint64 length, QObject *parent = nullptr);
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile m_file;
    qint64 m_first;
    qint64 m_length;
};

// Sends a byte range of a file on a connection whose headers are written, 64 KiB at a time as
// the socket drains, so memory stays flat whatever the file's size. Ends itself (deleteLater)
// when the range is sent, the file fails or the connection goes. GUI thread; owns the responder
// and the file, not the socket.
class FilePump : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kChunk = 64 * 1024;

    // The socket is the responder's. False when the file cannot be read from first.
    FilePump(std::unique_ptr<QHttpServerResponder> responder, QTcpSocket *socket,
             const QString &path, qint64 first, qint64 length, QObject *parent = nullptr);
    ~FilePump() override;

    bool start();

signals:
    void finished();

private:
    void pump();
    void finish();

    std::unique_ptr<QHttpServerResponder> m_responder;
    // As the base class: the socket's own destructor emits disconnected, when it is no longer
    // a QTcpSocket.
    QPointer<QAbstractSocket> m_socket;
    QFile m_file;
    qint64 m_first;
    qint64 m_left;
    bool m_done = false;
};
