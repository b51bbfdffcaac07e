#pragma once

#include <QCoreApplication>
#include <QFile>

#include "encoding/encoder.h"

// Writer for MP3 through the LAME library. This build has no such library, so it only says so.
// Thread: the owner's.
class LameEncoder : public Encoder
{
    Q_DECLARE_TR_FUNCTIONS(LameEncoder)

public:
    explicit LameEncoder(int bitrateKbps);

    static bool isSupported() { return false; }

    bool open(const QString &path, const AudioFormat &format) override;
    bool write(const QByteArray &pcm) override;
    void close() override {}
    bool isOpen() const override { return false; }
    QString fileExtension() const override { return QStringLiteral("mp3"); }

    int bitrateKbps() const { return m_bitrateKbps; }

private:
    int m_bitrateKbps;
    AudioFormat m_format;
    QFile m_file;
};
