#pragma once

#include <QCoreApplication>
#include <QFile>

#include "encoding/encoder.h"

// Writes 16-bit PCM WAV files itself: a 44-byte RIFF header, rewritten with the sizes every
// few seconds of audio and with the final sizes when the file is closed, so that a file whose
// writer was killed reads as nearly its whole length. Thread: the owner's.
class WavEncoder : public Encoder
{
    Q_DECLARE_TR_FUNCTIONS(WavEncoder)

public:
    // Largest data chunk whose RIFF size (data + 36) still fits in 32 bits, kept a multiple of
    // 4 so that it ends on a frame boundary for mono and stereo.
    static constexpr qint64 kMaxDataBytes = ((0xFFFFFFFFLL - 36) / 4) * 4;

    // Seconds of audio between two header refreshes while recording.
    static constexpr int kHeaderRefreshSeconds = 10;

    // `maxDataBytes` caps the data chunk (at most kMaxDataBytes); writes beyond it are refused.
    // `refreshSeconds` 0 or less: the header is written at open and close only.
    explicit WavEncoder(qint64 maxDataBytes = kMaxDataBytes,
                        int refreshSeconds = kHeaderRefreshSeconds);
    ~WavEncoder() override;

    bool open(const QString &path, const AudioFormat &format) override;
    bool write(const QByteArray &pcm) override;
    void close() override;
    bool isOpen() const override { return m_file.isOpen(); }
    QString fileExtension() const override { return QStringLiteral("wav"); }
    bool wouldExceedLimit(qint64 moreBytes) const override;

    qint64 maxDataBytes() const { return m_maxDataBytes; }

    // The 44-byte header for `dataBytes` of PCM in `format`.
    static QByteArray header(const AudioFormat &format, qint64 dataBytes);

private:
    bool writeHeader(bool atOpen);
    bool refreshHeader();

    QFile m_file;
    AudioFormat m_format;
    qint64 m_dataBytes = 0;
    qint64 m_maxDataBytes;
    int m_refreshSeconds;
    qint64 m_refreshBytes = 0; // 0: no refreshes for this file
    qint64 m_nextRefresh = 0;  // data size at which the header is next rewritten
};
