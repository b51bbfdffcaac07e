#pragma once

#include <QCoreApplication>
#include <QFile>

#include <memory>

#include "encoding/encoder.h"

// Writer for Ogg Vorbis through libvorbis and libogg, in variable bit rate at the configured
// quality. Pages are flushed to the file at least every half second of audio, so that a killed
// writer's file plays up to then; close() ends the stream, whose last granule position is the
// number of frames written. Builds without the libraries compile vorbisencoder_none.cpp, whose
// writer only says so. Thread: the owner's; the object owns its file and codec state.
class VorbisEncoder : public Encoder
{
    Q_DECLARE_TR_FUNCTIONS(VorbisEncoder)

public:
    // Audio between two forced page flushes, in milliseconds.
    static constexpr int kFlushMs = 500;

    // `quality` as in the settings, -1 to 10 (clamped).
    explicit VorbisEncoder(int quality);
    ~VorbisEncoder() override;

    // The libraries are compiled in.
    static bool isSupported();

    bool open(const QString &path, const AudioFormat &format) override;
    bool write(const QByteArray &pcm) override;
    void close() override;
    bool isOpen() const override;
    QString fileExtension() const override { return QStringLiteral("ogg"); }

    int quality() const { return m_quality; }

private:
    struct State;

    bool writePages(bool flush);
    bool encode();
    bool fail(const QString &error);

    int m_quality;
    AudioFormat m_format;
    QFile m_file;
    QByteArray m_pending; // the start of a sample frame cut by the last block
    std::unique_ptr<State> m_state;
};
