#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "core/audioformat.h"
#include "encoding/codec.h"

struct EncoderOptions
{
    Codec codec = Codec::Mp3;
    qint32 bitrate = 64;
    qint32 vorbisQuality = 3;
};

// Turns the common 16-bit PCM stream into one audio file. Owned and used by one thread
// (the recorder's, the GUI thread).
class Encoder
{
public:
    virtual ~Encoder() = default;

    virtual bool open(const QString &path, const AudioFormat &format) = 0;
    virtual bool write(const QByteArray &pcm) = 0;
    // Finishes the file and returns when it is complete.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    qint64 bytesWritten() const { return m_bytesWritten; }

    // Finishes the file without holding up the caller: `done` runs on the owner's thread once
    // the file is complete and bytesWritten() holds its final size. Writers that finish at once
    // call `done` before returning. The writer must stay alive until `done` has run.
    virtual void closeInBackground(std::function<void()> done)
    {
        close();
        if (done)
            done();
    }

    // Extension (without the dot) of the files this writer produces; empty when it cannot tell.
    virtual QString fileExtension() const { return QString(); }
    // True when writing `moreBytes` of PCM would take the file past what its format can hold.
    virtual bool wouldExceedLimit(qint64 moreBytes) const
    {
        Q_UNUSED(moreBytes);
        return false;
    }

    QString errorString() const { return m_errorString; }
    QString path() const { return m_path; }

    // Never null; falls back to WAV when the codec needs ffmpeg and none is found.
    static Encoder *create(const EncoderOptions &options);
    // As above with the ffmpeg program given (empty: none).
    static Encoder *create(const EncoderOptions &options, const QString &ffmpegProgram);
    // The codec is written by ffmpeg, so without it the factory falls back to WAV.
    static bool needsFfmpeg(Codec codec) { return codecInfo(codec).needsFfmpeg; }
    // Whether this build writes `codec` in-process (the factory then prefers it to ffmpeg).
    static bool hasBuiltInWriter(Codec codec);

protected:
    QString m_path;
    QString m_errorString;
    qint64 m_bytesWritten = 0;
};
