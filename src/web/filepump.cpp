/*
 * Offers two ways to send a byte range of a file: RangeDevice presents it as a device for others
 * to read, while FilePump writes it to a socket itself. FilePump's start sends the first chunks,
 * then the socket's bytesWritten signal drives pump until the range is done or something fails,
 * and each such end goes through finish.
 */
#include "web/filepump.h"

#include <QHttpServerResponder>
#include <QTcpSocket>

#include <algorithm>

RangeDevice::RangeDevice(const QString &path, qint64 first, qint64 length, QObject *parent)
    : QIODevice(parent), m_file(path), m_first(first), m_length(length)
{
}

bool RangeDevice::open(OpenMode mode)
{
    if ((mode & WriteOnly) || !m_file.open(QIODevice::ReadOnly) || !m_file.seek(m_first))
        return false;
    return QIODevice::open(mode);
}

void RangeDevice::close()
{
    m_file.close();
    QIODevice::close();
}

bool RangeDevice::seek(qint64 pos)
{
    // The file moves along with the device, because readData works out what is left from the
    // file's position.
    if (pos < 0 || pos > m_length || !m_file.seek(m_first + pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 RangeDevice::readData(char *data, qint64 maxSize)
{
    const qint64 left = m_length - (m_file.pos() - m_first);
    if (left <= 0)
        return -1;
    return m_file.read(data, std::min(maxSize, left));
}

FilePump::FilePump(std::unique_ptr<QHttpServerResponder> responder, QTcpSocket *socket,
                   const QString &path, qint64 first, qint64 length, QObject *parent)
    : QObject(parent), m_responder(std::move(responder)), m_socket(socket), m_file(path),
      m_first(first), m_left(length)
{
}

FilePump::~FilePump() = default;

bool FilePump::start()
{
    if (!m_socket || !m_file.open(QIODevice::ReadOnly) || !m_file.seek(m_first))
        return false;
    connect(m_socket, &QIODevice::bytesWritten, this, &FilePump::pump);
    connect(m_socket, &QAbstractSocket::disconnected, this, &FilePump::finish);
    connect(m_socket, &QObject::destroyed, this, &FilePump::finish);
    // Needed to set off the first bytesWritten. A short range can finish in this call, so connect
    // to finished before start.
    pump();
    return true;
}

void FilePump::pump()
{
    if (m_done)
        return;
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        finish();
        return;
    }
    // One chunk in the socket's buffer at a time; the next when it has drained below that.
    while (m_left > 0 && m_socket->bytesToWrite() < kChunk) {
        const QByteArray chunk = m_file.read(std::min(kChunk, m_left));
        if (chunk.isEmpty()) {
            // The file shrank or failed: the promised length cannot be kept.
            m_socket->abort();
            finish();
            return;
        }
        m_left -= chunk.size();
        m_socket->write(chunk);
    }
    if (m_left == 0)
        finish();
}

void FilePump::finish()
{
    // The abort in pump can emit disconnected and arrive here before pump's own call; only the
    // first pass acts.
    if (m_done)
        return;
    m_done = true;
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
    }
    m_file.close();
    emit finished();
    // Deferred, as pump or a socket signal may still be on the stack.
    deleteLater();
}
