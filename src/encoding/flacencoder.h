#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <memory>

#include "encoding/encoder.h"

// Writer for 16-bit FLAC through libFLAC, in the owner's process. By default each frame (at most
// 4096 sample frames, well under a second) goes to the file as libFLAC finishes it, so a writer
// killed mid-file leaves a file that plays up to its last frame; a writer given a buffer holds
// that much back (a one-off copy, which a kill leaves incomplete anyway). close() rewrites
// STREAMINFO with the total length and the MD5 of the audio. No file is created when libFLAC
// refuses the format. In a build without the library open() only says so. Thread: the owner's;
// the writer owns its libFLAC state and its file.
class FlacEncoder : public Encoder
{
    Q_DECLARE_TR_FUNCTIONS(FlacEncoder)

public:
    // libFLAC's levels 0 (fastest) to 8 (smallest); the same audio at each. Recordings use 5;
    // a one-off copy that is handed over soon may take a faster one.
    static constexpr int kDefaultLevel = 5;

    struct Options
    {
        int compressionLevel = kDefaultLevel;
        // Encoded bytes gathered before they go to the file; 0: each frame at once.
        qint64 bufferBytes = 0;
    };

    explicit FlacEncoder(int compressionLevel = kDefaultLevel);
    explicit FlacEncoder(const Options &options);
    ~FlacEncoder() override;

    // True when this build has the library.
    static bool isSupported();

    bool open(const QString &path, const AudioFormat &format) override;
    bool write(const QByteArray &pcm) override;
    void close() override;
    bool isOpen() const override { return m_file.isOpen(); }
    QString fileExtension() const override { return QStringLiteral("flac"); }

private:
    struct State;

    bool writeOut(const unsigned char *data, qint64 size);
    bool flush();
    bool encode(const char *pcm, qint64 frames);

    int m_level;
    qint64 m_bufferBytes = 0;
    QByteArray m_buffer; // encoded, not yet in the file
    AudioFormat m_format;
    QFile m_file;
    std::unique_ptr<State> m_state;
};
