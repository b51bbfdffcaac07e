#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A connected pair of pseudo terminals made by socat, for one test: the code under test opens
// nearPort() like a serial port, and the test writes into the far end. Only the socat this
// fixture started is ever stopped, by its process id. A pty has no modem-status lines.
class SerialFixture
{
public:
    SerialFixture();
    ~SerialFixture();

    bool start(QString *error = nullptr);
    // Ends socat: both ends disappear, as an unplugged device would.
    void stop();
    bool isRunning() const;

    QString nearPort() const { return m_near; }
    QString farPort() const { return m_far; }

    // Writes all bytes into the far end at once; they arrive at the near end.
    bool write(const QByteArray &bytes);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_socat;
    QString m_near;
    QString m_far;
    int m_farFd = -1;
};
