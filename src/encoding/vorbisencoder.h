#pragma once

#include <QCoreApplication>
#include <QFile>

#include "encoding/encoder.h"

// Writer for Ogg Vorbis through the native libraries. This build has no such library, so it only
// says so. Thread: the owner's.
class VorbisEncoder : public Encoder
{
    Q_DECLARE_TR_FUNCTIONS(VorbisEncoder)

public:
    explicit VorbisEncoder(int quality);

    static bool isSupported() { return false; }

    bool open(const QString &path, const AudioFormat &format) override;
    bool write(const QByteArray &pcm) override;
    void close() override {}
    bool isOpen() const override { return false; }
    QString fileExtension() const override { return QStringLiteral("ogg"); }

    int quality() const { return m_quality; }

private:
    int m_quality;
    AudioFormat m_format;
    QFile m_file;
};
